/*
 * Keeps each texture's copy on the SDL renderer in step with its pixels. A generation number rises
 * whenever the renderer is set or its textures are lost, and a copy is valid only if it carries
 * the current number. Drawing asks gpuTexture, which makes, resizes or refreshes the copy as
 * needed, while readGpuRegion goes the other way and fetches pixels from a copy that is still
 * current.
 */
#include "engine/detail/SdlGpu.h"

#include "engine/Log.h"

namespace engine::detail {

namespace {
SDL_Renderer* renderer = nullptr;
std::uint64_t generation = 1;
}  // namespace

SDL_Renderer* currentRenderer() { return renderer; }

// The generation rises even if the same pointer is set again, since a new renderer could reuse an
// old address.
void setCurrentRenderer(SDL_Renderer* r) {
    renderer = r;
    ++generation;
}

std::uint64_t rendererGeneration() { return generation; }

void forgetGpuCopies() { ++generation; }

void releaseGpu(TextureData::Gpu& gpu) {
    // A texture of an older renderer went with that renderer.
    if (gpu.texture && gpu.generation == generation && renderer)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(gpu.texture));
    // Cleared in either case, so a second release finds no handle and destroys nothing.
    gpu = {};
}

SDL_Texture* gpuTexture(TextureData& data) {
    if (!renderer) return nullptr;
    auto& gpu = data.gpu();
    // A handle of an older generation is only forgotten, not destroyed, because it is no longer
    // valid on this renderer.
    if (gpu.generation != generation) gpu = {};
    if (data.width() <= 0 || data.height() <= 0) return nullptr;
    bool fresh = false;
    if (!gpu.texture || gpu.width != data.width() || gpu.height != data.height()) {
        releaseGpu(gpu);
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           data.isRenderTarget() ? SDL_TEXTUREACCESS_TARGET
                                                                 : SDL_TEXTUREACCESS_STATIC,
                                           data.width(), data.height());
        if (!t) {
            log(LogLevel::Error, std::string("texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        gpu.texture = t;
        gpu.generation = generation;
        gpu.width = data.width();
        gpu.height = data.height();
        gpu.version = 0;
        fresh = true;
    }
    if (!data.isRenderTarget() && gpu.version != data.contentVersion()) {
        // When the pixels fall short, gpu.version stays as it was, so the next call tries the
        // upload again.
        const auto px = data.pixelsForUpload();
        // Without its pixels (a file that no longer decodes) the picture is not drawn at all.
        if (px.size() < static_cast<size_t>(data.width()) * data.height() * 4) return nullptr;
        // The pitch is in bytes, four per pixel: a width of 64 gives 256.
        SDL_UpdateTexture(static_cast<SDL_Texture*>(gpu.texture), nullptr, px.data(), data.width() * 4);
        gpu.version = data.contentVersion();
        data.uploaded();
    } else if (fresh && data.isRenderTarget()) {
        // A new target starts transparent.
        SDL_Texture* prev = SDL_GetRenderTarget(renderer);
        // Clearing acts on the current target, so the new texture takes that place briefly and the
        // previous target returns afterwards; otherwise drawing under way would continue into the
        // wrong texture.
        SDL_SetRenderTarget(renderer, static_cast<SDL_Texture*>(gpu.texture));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, prev);
        gpu.version = data.contentVersion();
    }
    return static_cast<SDL_Texture*>(gpu.texture);
}

bool readGpuRegion(TextureData& data, int x, int y, int w, int h, std::vector<std::uint8_t>& out) {
    const auto& gpu = data.gpu();
    if (!renderer || !gpu.texture || gpu.generation != generation || data.isRenderTarget() ||
        gpu.version != data.contentVersion() || gpu.width != data.width() || gpu.height != data.height())
        return false;
    // The far edge may touch the border but not pass it: in a copy 64 wide, x = 32 with w = 32
    // passes and w = 33 is refused.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > gpu.width || y + h > gpu.height) return false;
    auto* source = static_cast<SDL_Texture*>(gpu.texture);
    // SDL reads pixels from the current render target, and the copy is not one, so the region is
    // first drawn into a temporary target of its own size.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    // Copied as it is, texel for texel: no blending and no filtering, so the colour of transparent
    // pixels survives too.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    // The copy is also used for drawing, so its blend and scale modes are remembered here and put
    // back below.
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureScaleMode(source, &scale);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    // Filled separately and moved into out only on success, so a failed read leaves the caller's
    // buffer alone.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    const SDL_Rect from{x, y, w, h};
    const bool read = SDL_SetRenderTarget(renderer, target) == 0 && SDL_RenderCopy(renderer, source, &from, nullptr) == 0 &&
                      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0;
    // Runs whether or not the read worked, and before the temporary texture is destroyed, so that
    // it is no longer the current target by then.
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureScaleMode(source, scale);
    SDL_DestroyTexture(target);
    if (!read) return false;
    out = std::move(px);
    return true;
}

}  // namespace engine::detail
