#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>

#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/detail/SdlGpu.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

void NullRenderer::drawFrame(const RenderBatch& batch) {
    drawCalls_ = 0;
    failedCalls_ = 0;
    for (const auto& run : batch.runs())
        if (run.indexCount > 0) ++drawCalls_;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, const std::string& driver, bool vsync) {
    if (!driver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    // Naming a driver turns command batching off unless asked for: always ask.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) r = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!r) {
        log(LogLevel::Error, std::string("no renderer: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    out->makeCurrent();
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer());
    out->renderer_ = r;
    out->surface_ = s;
    out->makeCurrent();
    return out;
}

SdlRenderer::~SdlRenderer() {
    if (detail::currentRenderer() == renderer_) detail::setCurrentRenderer(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::makeCurrent() {
    if (detail::currentRenderer() != renderer_) detail::setCurrentRenderer(renderer_);
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::drawFrame(const RenderBatch& batch) {
    makeCurrent();
    drawCalls_ = 0;
    failedCalls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(batch.vertices().data());
    const int* idx = batch.indices().data();
    ClipRect clip;
    for (const auto& run : batch.runs()) {
        if (run.indexCount == 0 || run.vertexCount == 0) continue;
        SDL_Texture* t = nullptr;
        if (run.texture) {
            t = detail::gpuTexture(*run.texture);
            if (!t) continue;
        }
        if (!(run.clip == clip)) {
            clip = run.clip;
            SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
            SDL_RenderSetClipRect(renderer_, clip.enabled ? &r : nullptr);
        }
        SDL_BlendMode bm = run.blend == BlendMode::Add    ? SDL_BLENDMODE_ADD
                           : run.blend == BlendMode::None ? SDL_BLENDMODE_NONE
                                                          : SDL_BLENDMODE_BLEND;
        if (t) {
            SDL_SetTextureBlendMode(t, bm);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, bm);
        }
        int rc = SDL_RenderGeometry(renderer_, t, verts + run.firstVertex, static_cast<int>(run.vertexCount),
                                    idx + run.firstIndex, static_cast<int>(run.indexCount));
        ++drawCalls_;
        if (rc < 0) {
            ++failedCalls_;
            if (loggedFailures_ < 5) {
                ++loggedFailures_;
                log(LogLevel::Error, std::string("draw call failed: ") + SDL_GetError());
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

void SdlRenderer::clear() {
    makeCurrent();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

bool SdlRenderer::drawGeometry(TextureData* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
    if (vertexCount <= 0) return false;
    SDL_Texture* t = texture ? detail::gpuTexture(*texture) : nullptr;
    if (texture && !t) return false;
    return SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                              indexCount) == 0;
}

void SdlRenderer::finish() {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return;
    // Flush SDL's queued commands, then wait for the driver.
    SDL_RenderFlush(renderer_);
    using FinishFn = void (*)();
    static FinishFn glFinishFn = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (glFinishFn) glFinishFn();
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = outputWidth();
    height = outputHeight();
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) return false;
    return engine::savePng(path, w, h, px);
}

}  // namespace engine
