#include "engine/detail/SdlGpu.h"

#include "engine/Log.h"

namespace engine::detail {

namespace {
SDL_Renderer* renderer = nullptr;
std::uint64_t generation = 1;
}  // namespace

SDL_Renderer* currentRenderer() { return renderer; }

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
    gpu = {};
}

SDL_Texture* gpuTexture(TextureData& data) {
    if (!renderer) return nullptr;
    auto& gpu = data.gpu();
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
        const auto px = data.pixelsForUpload();
        // Without its pixels (a file that no longer decodes) the picture is not drawn at all.
        if (px.size() < static_cast<size_t>(data.width()) * data.height() * 4) return nullptr;
        SDL_UpdateTexture(static_cast<SDL_Texture*>(gpu.texture), nullptr, px.data(), data.width() * 4);
        gpu.version = data.contentVersion();
        data.uploaded();
    } else if (fresh && data.isRenderTarget()) {
        // A new target starts transparent.
        SDL_Texture* prev = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, static_cast<SDL_Texture*>(gpu.texture));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, prev);
        gpu.version = data.contentVersion();
    }
    return static_cast<SDL_Texture*>(gpu.texture);
}

}  // namespace engine::detail
