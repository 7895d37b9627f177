#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/detail/SdlGpu.h"

namespace engine {

namespace {
std::uint64_t nextTextureId = 1;
bool dropPixelsAfterUpload = false;

std::vector<std::uint8_t> decodePng(const std::string& path, int& w, int& h) {
    std::vector<std::uint8_t> out;
    w = h = 0;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    w = rgba->w;
    h = rgba->h;
    out.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < h; ++row) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        std::copy(src, src + static_cast<size_t>(w) * 4, out.begin() + static_cast<size_t>(row) * w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}
}  // namespace

TextureData::TextureData(int width, int height, std::vector<std::uint8_t> rgba, std::string sourcePath)
    : id_(nextTextureId++),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::move(rgba)),
      sourcePath_(std::move(sourcePath)) {}

TextureData::~TextureData() { detail::releaseGpu(gpu_); }

const std::vector<std::uint8_t>& TextureData::pixels() {
    keepPixels_ = true;
    if (pixels_.empty() && !sourcePath_.empty() && !renderTarget_) {
        int w = 0, h = 0;
        auto px = decodePng(sourcePath_, w, h);
        if (w == width_ && h == height_) pixels_ = std::move(px);
    }
    return pixels_;
}

void TextureData::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_ = std::move(rgba);
    sourcePath_.clear();  // no longer what the file holds
    ++contentVersion_;
}

void TextureData::uploaded() {
    if (dropPixelsAfterUpload && !keepPixels_ && !sourcePath_.empty()) {
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
}

std::shared_ptr<TextureData> TextureData::makeRenderTarget(int width, int height) {
    auto d = std::make_shared<TextureData>(width, height, std::vector<std::uint8_t>{});
    d->renderTarget_ = true;
    return d;
}

void TextureData::setDropPixelsAfterUpload(bool drop) { dropPixelsAfterUpload = drop; }

Texture::Texture(std::shared_ptr<TextureData> data, Rect region, std::optional<Rect> frame)
    : data_(std::move(data)), region_(region), frame_(frame) {
    isRoot_ = data_ && region_ == Rect{0, 0, float(data_->width()), float(data_->height())} && !frame_;
}

std::shared_ptr<Texture> Texture::fromFile(const std::string& path) {
    int w = 0, h = 0;
    auto px = decodePng(path, w, h);
    if (px.empty()) {
        log(LogLevel::Warn, "picture not found or unreadable: " + path);
        return empty();
    }
    auto data = std::make_shared<TextureData>(w, h, std::move(px), path);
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
    if (!isRoot_ || this == empty().get()) return false;
    if (width < 0 || height < 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    data_->replacePixels(width, height, std::move(rgba));
    region_ = {0, 0, float(width), float(height)};
    return true;
}

bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
