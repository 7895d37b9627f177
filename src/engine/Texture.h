#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// The pixels behind one or more textures: a whole bitmap (a PNG file, a text line, an atlas page) or a
// render target. A picture of a file knows its size from the file's header and decodes its pixels when
// they are first needed (its first upload, or a filter reading them), so an atlas nobody draws costs
// nothing. After an upload the CPU copy of a file's pixels is dropped when the policy allows and
// nothing has read them back; pixels made in memory are always kept. The GPU copy is made lazily by the
// renderer that draws it. Pixels made from others (a filtered copy) are made the same way, when first
// needed, and dropped and made again like a file's. Straight (not premultiplied) RGBA, 4 bytes a pixel,
// rows without padding.
class TextureData {
public:
    TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string sourcePath = {});
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    std::uint64_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& sourcePath() const { return sourcePath_; }
    // Bumped whenever the pixels are replaced; the GPU copy and filtered copies follow it.
    std::uint64_t contentVersion() const { return contentVersion_; }
    bool isRenderTarget() const { return renderTarget_; }

    // CPU pixels, decoded from the source file when absent; empty when unavailable. Whoever asks here
    // reads them back (a filter), so they are kept from then on.
    std::span<const std::uint8_t> pixels();
    bool hasPixels() const { return size_ != 0; }
    // True when pixels are there or can be had (decoded, made).
    bool canGivePixels() const { return size_ != 0 || ((!sourcePath_.empty() || make_) && !decodeFailed_); }
    // A copy of a region (clipped to the data; empty when no pixels can be had). Pixels dropped after
    // an upload are read back from the GPU copy when it is current. Otherwise pixels decoded for it
    // alone, after an upload, are dropped again as the upload dropped them, at the next
    // releaseReadPixels: nothing is pinned, and the regions read in one frame's drawing share one
    // decode. A region of a big atlas file is read from the file row by row instead.
    std::vector<std::uint8_t> copyRegion(int x, int y, int w, int h);
    // Drops the pixels that copyRegion decoded since the last call (the renderer, after each frame).
    static void releaseReadPixels();
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba);

    // Renderer side (see detail/SdlGpu.h); opaque here.
    struct Gpu {
        void* texture = nullptr;
        std::uint64_t generation = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    Gpu& gpu() { return gpu_; }
    // The pixels to upload: decoded when absent, without marking them as read back.
    std::span<const std::uint8_t> pixelsForUpload();
    // After an upload: drop the CPU copy when it can be read again from its file and the policy allows.
    void uploaded();

    static std::shared_ptr<TextureData> makeRenderTarget(int width, int height);
    // Pixels of width x height that `make` gives when they are first needed (an empty or short answer
    // means none).
    static std::shared_ptr<TextureData> madeOnDemand(int width, int height,
                                                     std::function<std::vector<std::uint8_t>()> make);
    // When false (the default), CPU pixels are kept after upload. Windowed runs turn it on to save memory.
    static void setDropPixelsAfterUpload(bool drop);

private:
    bool decode();
    void adopt(std::vector<std::uint8_t> rgba);

    std::uint64_t id_;
    int width_, height_;
    // The pixels and what owns them: a vector made in memory, or the decoder's own buffer.
    std::shared_ptr<std::uint8_t> pixels_;
    std::size_t size_ = 0;
    std::string sourcePath_;
    std::function<std::vector<std::uint8_t>()> make_;
    std::uint64_t contentVersion_ = 1;
    bool renderTarget_ = false;
    bool keepPixels_ = false;     // set once something read them back
    bool decodeFailed_ = false;   // the file no longer gives this picture: not tried again
    bool readAfterUpload_ = false;  // decoded again by copyRegion, dropped at releaseReadPixels
    Gpu gpu_;
};

// A rectangular region of a TextureData, with an optional frame: the frame is the picture's full
// (untrimmed) size; the region sits at (-frame.x, -frame.y) inside it. Textures are immutable values
// shared by std::shared_ptr, except that a root texture can have its pixels replaced (text re-rendered).
class Texture {
public:
    Texture(std::shared_ptr<TextureData> data, Rect region, std::optional<Rect> frame = {});
    virtual ~Texture() = default;

    // A picture file (PNG; SDL2_image). A PNG is only measured here and decoded when first needed; a file
    // that cannot be read gives the empty texture.
    static std::shared_ptr<Texture> fromFile(const std::string& path);
    // A texture over an RGBA buffer of width * height * 4 bytes (a shorter buffer gives the empty texture).
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // A sub-texture: region in the parent's coordinates (its frame ignored), clipped to the parent.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, Rect region,
                                                std::optional<Rect> frame = {});
    // The one shared 0 x 0 texture that stands for a missing picture; an image of it is never hit.
    static const std::shared_ptr<Texture>& empty();

    // The picture's size: the frame's when there is one, else the region's.
    float width() const { return frame_ ? frame_->width : region_.width; }
    float height() const { return frame_ ? frame_->height : region_.height; }
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    const Rect& region() const { return region_; }
    const std::optional<Rect>& frame() const { return frame_; }
    const std::shared_ptr<TextureData>& data() const { return data_; }
    // u/v range of the region inside the data, each in [0, 1].
    float u0() const;
    float v0() const;
    float u1() const;
    float v1() const;

    // Replaces the pixels of a root texture (one that covers its whole data) and resizes the region to
    // them. Images showing it must call readjustSize() to take a new size. Returns false for a sub-texture.
    bool replacePixels(int width, int height, std::vector<std::uint8_t> rgba);

private:
    std::shared_ptr<TextureData> data_;
    Rect region_;
    std::optional<Rect> frame_;
    bool isRoot_ = false;
};

// Writes RGBA pixels (width * height * 4 bytes) as a PNG file.
bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
