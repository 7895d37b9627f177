/*
 * Keeps pictures as shared RGBA data, and textures as rectangles over that data. Pixels of a file
 * or a maker function are fetched late: at first only the size is known, and pixelsForUpload
 * decodes on demand. After an upload, uploaded may drop the CPU copy, to be decoded again if
 * needed, unless someone asked for it through pixels. Copying a region tries the GPU, then a
 * partial file read, then a whole decode, whose pixels can stay until releaseReadPixels. The drop
 * policy, the id counter and the list of data decoded that way are shared by all data objects.
 */
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/detail/SdlGpu.h"

namespace engine {

namespace {
std::uint64_t nextTextureId = 1;
bool dropPixelsAfterUpload = false;
// Data whose dropped pixels copyRegion decoded again, until releaseReadPixels.
std::vector<TextureData*> readAfterUpload;

// Pixels as a decoder left them, owned by whatever made them.
struct Decoded {
    std::shared_ptr<std::uint8_t> pixels;
    int width = 0, height = 0;
};

Decoded decodeFile(const std::string& path) {
    Decoded out;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return out;
    // An RGBA PNG decodes straight into the layout we keep: the decoder's buffer is adopted as it is.
    // Other layouts (palette, grey, RGB) are converted once.
    if (s->format->format != SDL_PIXELFORMAT_RGBA32 || s->pitch != s->w * 4 || SDL_MUSTLOCK(s)) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        s = c;
        if (!s) return out;
    }
    // From here every return frees the surface. The pointer made below shares this ownership while
    // pointing at the pixels, so the surface lives as long as the last user of its pixels.
    std::shared_ptr<SDL_Surface> owner(s, SDL_FreeSurface);
    if (s->w <= 0 || s->h <= 0 || s->pitch != s->w * 4 || SDL_MUSTLOCK(s)) return out;
    out.pixels = std::shared_ptr<std::uint8_t>(owner, static_cast<std::uint8_t*>(s->pixels));
    out.width = s->w;
    out.height = s->h;
    return out;
}

// Rows [y, y + h) of an 8-bit RGBA PNG that is not interlaced, columns [x, x + w), read row by row
// so that the whole picture is never held; false for any other file (decoded whole instead). Such
// a file's bytes are the decoder's RGBA as they are.
bool readPngRegion(const std::string& path, int x, int y, int w, int h, std::vector<std::uint8_t>& out,
                   std::vector<std::uint8_t>& row) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // With no handlers given, libpng reports an error by jumping back to the setjmp below, which
    // then yields non-zero and falls through to the clean-up. out and row belong to the caller, so
    // the jump skips no destructor.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Changed after setjmp and read after a possible jump, so it must be volatile to have a
    // defined value.
    volatile bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        const auto width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        if (png_get_bit_depth(png, info) == 8 && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA &&
            png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && x + w <= static_cast<int>(width) &&
            y + h <= static_cast<int>(height)) {
            row.resize(static_cast<std::size_t>(width) * 4);
            out.resize(static_cast<std::size_t>(w) * h * 4);
            // Rows come out of the stream in order from the top: for y = 100 and h = 20, 120 rows
            // are read and the last 20 kept; those below are never read.
            for (int r = 0; r < y + h; ++r) {
                png_read_row(png, row.data(), nullptr);
                if (r >= y)
                    std::copy_n(row.begin() + static_cast<std::ptrdiff_t>(x) * 4, static_cast<std::size_t>(w) * 4,
                                out.begin() + static_cast<std::ptrdiff_t>(r - y) * w * 4);
            }
            ok = true;
        }
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

// The size a PNG file states in its header, without decoding it; false for anything else.
bool pngSize(const std::string& path, int& w, int& h) {
    std::ifstream f(path, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of "IHDR", then the width at 16 and the height at
    // 20, highest byte first: 00 00 02 80 is 640.
    unsigned char b[24];
    if (!f.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    auto word = [&b](int i) {
        return std::uint32_t(b[i]) << 24 | std::uint32_t(b[i + 1]) << 16 | std::uint32_t(b[i + 2]) << 8 | b[i + 3];
    };
    // Larger than any texture a renderer takes; also keeps width * height * 4 well inside size_t.
    constexpr std::uint32_t kMaxSide = 1u << 15;
    const std::uint32_t pw = word(16), ph = word(20);
    if (pw == 0 || ph == 0 || pw > kMaxSide || ph > kMaxSide) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}
}  // namespace

TextureData::TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string sourcePath)
    : id_(nextTextureId++), width_(std::max(0, width)), height_(std::max(0, height)), sourcePath_(std::move(sourcePath)) {
    adopt(std::move(rgba));
}

TextureData::~TextureData() {
    // The list holds plain pointers, so data must leave it before it dies, or releaseReadPixels
    // would use a dead object.
    if (readAfterUpload_) std::erase(readAfterUpload, this);
    detail::releaseGpu(gpu_);
}

void TextureData::adopt(std::vector<std::uint8_t> rgba) {
    if (rgba.empty()) {
        pixels_.reset();
        size_ = 0;
        return;
    }
    auto owner = std::make_shared<std::vector<std::uint8_t>>(std::move(rgba));
    size_ = owner->size();
    pixels_ = std::shared_ptr<std::uint8_t>(owner, owner->data());
}

bool TextureData::decode() {
    if (make_) {
        auto px = make_();
        // A longer answer is cut to size; a short one sets decodeFailed_, which ends further tries
        // until replacePixels clears it.
        if (px.size() < static_cast<std::size_t>(width_) * height_ * 4) {
            decodeFailed_ = true;
            return false;
        }
        px.resize(static_cast<std::size_t>(width_) * height_ * 4);
        adopt(std::move(px));
        return true;
    }
    Decoded d = decodeFile(sourcePath_);
    // The file may have changed since it was measured. A picture of another size is refused, since
    // texture regions were laid out for width_ and height_.
    if (!d.pixels || d.width != width_ || d.height != height_) {
        decodeFailed_ = true;
        log(LogLevel::Warn, "picture unreadable: " + sourcePath_);
        return false;
    }
    pixels_ = std::move(d.pixels);
    size_ = static_cast<std::size_t>(width_) * height_ * 4;
    return true;
}

std::span<const std::uint8_t> TextureData::pixels() {
    keepPixels_ = true;
    return pixelsForUpload();
}

// The span points into pixels_ without owning them: it is good only until the pixels are dropped
// or replaced. It is empty when decoding failed.
std::span<const std::uint8_t> TextureData::pixelsForUpload() {
    if (size_ == 0 && (!sourcePath_.empty() || make_) && !renderTarget_ && !decodeFailed_) decode();
    return {pixels_.get(), size_};
}

std::vector<std::uint8_t> TextureData::copyRegion(int x, int y, int w, int h) {
    x = std::max(0, x);
    y = std::max(0, y);
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    std::vector<std::uint8_t> out;
    if (w <= 0 || h <= 0) return out;
    // Noted before pixelsForUpload changes it: pixels that were already there must not be dropped
    // on this call's account.
    const bool had = hasPixels();
    // Pixels dropped after their upload are still on the GPU: reading a small region back costs far
    // less than decoding the file again.
    if (!had && detail::readGpuRegion(*this, x, y, w, h, out)) return out;
    // A big atlas's whole decode would sit on top of everything else for a few small regions.
    constexpr std::size_t kWholeDecodeBytes = 16u << 20;
    // 2048 x 2048 is exactly 16 MiB and is still decoded whole; 4096 x 2048 goes row by row. If
    // that read fails, the whole decode follows.
    if (!had && !sourcePath_.empty() && !make_ && !renderTarget_ && !decodeFailed_ &&
        static_cast<std::size_t>(width_) * height_ * 4 > kWholeDecodeBytes) {
        std::vector<std::uint8_t> row;
        if (readPngRegion(sourcePath_, x, y, w, h, out, row)) return out;
    }
    const auto px = pixelsForUpload();
    if (px.size() < static_cast<std::size_t>(width_) * height_ * 4) return out;
    out.resize(static_cast<std::size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = px.data() + (static_cast<std::size_t>(y + row) * width_ + x) * 4;
        std::copy(src, src + static_cast<std::size_t>(w) * 4, out.begin() + static_cast<std::ptrdiff_t>(row) * w * 4);
    }
    // Without a GPU texture the upload is still to come, and uploaded decides about the drop then.
    // The flag lists each data once, however many regions are read.
    if (!had && gpu_.texture && !readAfterUpload_) {
        readAfterUpload_ = true;
        readAfterUpload.push_back(this);
    }
    return out;
}

void TextureData::releaseReadPixels() {
    for (TextureData* data : std::exchange(readAfterUpload, {})) {
        data->readAfterUpload_ = false;
        data->uploaded();
    }
}

void TextureData::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    adopt(std::move(rgba));
    // With the path and the maker gone, nothing can bring the old picture back, and uploaded never
    // drops the new pixels, which could not be had again.
    sourcePath_.clear();  // no longer what the file holds
    make_ = nullptr;
    decodeFailed_ = false;
    ++contentVersion_;
    Stage::requestRedraw();
}

void TextureData::uploaded() {
    if (dropPixelsAfterUpload && !keepPixels_ && (!sourcePath_.empty() || make_)) {
        pixels_.reset();
        size_ = 0;
    }
}

std::shared_ptr<TextureData> TextureData::makeRenderTarget(int width, int height) {
    auto d = std::make_shared<TextureData>(width, height, std::vector<std::uint8_t>{});
    d->renderTarget_ = true;
    return d;
}

// make can be called again after a drop, so it must give the same picture each time, and what it
// captures must stay valid as long as the data may need it.
std::shared_ptr<TextureData> TextureData::madeOnDemand(int width, int height,
                                                       std::function<std::vector<std::uint8_t>()> make) {
    auto d = std::make_shared<TextureData>(width, height, std::vector<std::uint8_t>{});
    d->make_ = std::move(make);
    return d;
}

void TextureData::setDropPixelsAfterUpload(bool drop) { dropPixelsAfterUpload = drop; }

Texture::Texture(std::shared_ptr<TextureData> data, Rect region, std::optional<Rect> frame)
    : data_(std::move(data)), region_(region), frame_(frame) {
    // data_ is tested because data has been moved from. A root has no frame and covers the data
    // exactly.
    isRoot_ = data_ && region_ == Rect{0, 0, float(data_->width()), float(data_->height())} && !frame_;
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path) {
    int w = 0, h = 0;
    // For a PNG only the header is checked: one with broken rows still gets a texture here, and
    // decode reports the failure later.
    if (!pngSize(path, w, h)) {
        // Not a PNG: measured by decoding it; its pixels are decoded again when first needed.
        Decoded d = decodeFile(path);
        w = d.width;
        h = d.height;
    }
    if (w <= 0 || h <= 0) {
        log(LogLevel::Warn, "picture not found or unreadable: " + path);
        return empty();
    }
    auto data = std::make_shared<TextureData>(w, h, std::vector<std::uint8_t>{}, path);
    return std::make_shared<Texture>(data, Rect{0, 0, float(w), float(h)});
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return empty();
    rgba.resize(static_cast<size_t>(width) * height * 4);
    auto data = std::make_shared<TextureData>(width, height, std::move(rgba));
    return std::make_shared<Texture>(data, Rect{0, 0, float(width), float(height)});
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, Rect region,
                                              std::optional<Rect> frame) {
    if (!parent || parent->isEmpty()) return empty();
    const Rect& pr = parent->region();
    // Regions are kept in data coordinates, however deep the nesting: (10, 10, 20, 20) in a parent
    // at (100, 50) becomes (110, 60, 20, 20). Clipping to the parent keeps out its neighbours on
    // an atlas page.
    Rect abs{pr.x + region.x, pr.y + region.y, region.width, region.height};
    abs = abs.intersection(pr);
    if (abs.isEmpty()) return empty();
    return std::make_shared<Texture>(parent->data(), abs, frame);
}

const std::shared_ptr<Texture>& Texture::empty() {
    static const std::shared_ptr<Texture> e =
        std::make_shared<Texture>(std::make_shared<TextureData>(0, 0, std::vector<std::uint8_t>{}), Rect{});
    return e;
}

float Texture::u0() const { return data_->width() > 0 ? std::clamp(region_.x / data_->width(), 0.0f, 1.0f) : 0; }
float Texture::v0() const { return data_->height() > 0 ? std::clamp(region_.y / data_->height(), 0.0f, 1.0f) : 0; }
float Texture::u1() const {
    return data_->width() > 0 ? std::clamp(region_.right() / data_->width(), 0.0f, 1.0f) : 0;
}
float Texture::v1() const {
    return data_->height() > 0 ? std::clamp(region_.bottom() / data_->height(), 0.0f, 1.0f) : 0;
}

bool Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // The empty texture covers its whole 0 x 0 data and so counts as a root; it is shut out
    // because changing it would change every missing picture at once.
    if (!isRoot_ || this == empty().get()) return false;
    if (width < 0 || height < 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    data_->replacePixels(width, height, std::move(rgba));
    region_ = {0, 0, float(width), float(height)};
    return true;
}

bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    // The surface wraps rgba without copying it, and SDL_FreeSurface leaves the buffer to its
    // owner. The const_cast is there because SDL takes a non-const pointer; saving only reads the
    // pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
