/*
 * Plays a finished RenderBatch through SDL, one geometry call per run, to a window or an offscreen
 * surface; the null renderer only counts the runs. GPU textures belong to the current renderer, so
 * drawing a frame makes this one current first. A frame is drawn by drawFrame and shown by
 * present, and pixels are read back between the two.
 */
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/detail/SdlGpu.h"

namespace engine {

// Vertex arrays are passed to SDL by reinterpret_cast, so a layout that drifts apart must stop the
// build.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

void NullRenderer::drawFrame(const RenderBatch& batch) {
    drawCalls_ = 0;
    failedCalls_ = 0;
    for (const auto& run : batch.runs())
        if (run.indexCount > 0) ++drawCalls_;
}

// Tries an accelerated renderer first, then whichever one SDL offers, which may be software.
// Returns null, with the SDL error logged, if both fail.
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
    SDL_RendererInfo info;
    // Decides whether drawFrame splits textured quads into tiles. If the query fails, the renderer
    // counts as hardware.
    out->software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    out->makeCurrent();
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    // The software renderer draws into this surface without owning it, so the object keeps both.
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
    out->software_ = true;
    out->makeCurrent();
    return out;
}

SdlRenderer::~SdlRenderer() {
    // The order matters: the current renderer is dropped while it still exists, then destroyed,
    // and the surface it draws into goes last.
    if (detail::currentRenderer() == renderer_) detail::setCurrentRenderer(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::makeCurrent() {
    // Does nothing if already current, since a change of renderer loses the content of render
    // textures.
    if (detail::currentRenderer() != renderer_) detail::setCurrentRenderer(renderer_);
}

int SdlRenderer::outputWidth() const {
    // Stays 0 if SDL cannot tell the size.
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
    // Starts out disabled, matching the clip just reset in SDL, so SDL is told only when a run's
    // clip differs from the one before.
    ClipRect clip;
    for (const auto& run : batch.runs()) {
        if (run.indexCount == 0 || run.vertexCount == 0) continue;
        SDL_Texture* t = nullptr;
        if (run.texture) {
            t = detail::gpuTexture(*run.texture);
            // A run whose texture has no GPU copy is left out and counts neither as drawn nor as
            // failed.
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
        // The tiled path builds its own indices from the quad order, so it needs only the
        // vertices.
        int rc = software_ && t ? drawSoftwareRun(t, batch.vertices().data() + run.firstVertex, run.vertexCount)
                                : SDL_RenderGeometry(renderer_, t, verts + run.firstVertex,
                                                     static_cast<int>(run.vertexCount), idx + run.firstIndex,
                                                     static_cast<int>(run.indexCount));
        ++drawCalls_;
        if (rc < 0) {
            ++failedCalls_;
            // The counter is not reset per frame, so a call that fails in every frame logs five
            // lines in all.
            if (loggedFailures_ < 5) {
                ++loggedFailures_;
                log(LogLevel::Error, std::string("draw call failed: ") + SDL_GetError());
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The silhouettes and filtered copies made in this frame have read their regions.
    TextureData::releaseReadPixels();
}

// Cuts each quad into a grid of tiles with edges of at most about 128 pixels and draws the whole
// run in one call. A quad of 300 by 100 gives nx 3 and ny 1, so 8 vertices and 18 indices. The two
// buffers are members so that their memory is reused from run to run.
int SdlRenderer::drawSoftwareRun(SDL_Texture* texture, const Vertex* quads, std::uint32_t vertexCount) {
    constexpr float kTile = 128;
    tileVertices_.clear();
    tileIndices_.clear();
    auto lerp = [](const Vertex& a, const Vertex& b, float t) {
        Vertex v = a;
        v.x = a.x + (b.x - a.x) * t;
        v.y = a.y + (b.y - a.y) * t;
        v.u = a.u + (b.u - a.u) * t;
        v.v = a.v + (b.v - a.v) * t;
        v.r = static_cast<std::uint8_t>(a.r + (b.r - a.r) * t);
        v.g = static_cast<std::uint8_t>(a.g + (b.g - a.g) * t);
        v.b = static_cast<std::uint8_t>(a.b + (b.b - a.b) * t);
        v.a = static_cast<std::uint8_t>(a.a + (b.a - a.a) * t);
        return v;
    };
    // Quads are top-left, top-right, bottom-left, bottom-right: an affine patch, so linear
    // interpolation of position, texture coordinate and colour is exact.
    for (std::uint32_t q = 0; q + 3 < vertexCount; q += 4) {
        const Vertex* c = quads + q;
        // Edge lengths are measured along the quad's sides, so rotation does not change the tile
        // count. At least one tile is kept, because nx and ny are divisors below, even for a quad
        // of no size.
        const int nx = std::max(1, static_cast<int>(std::ceil(std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) / kTile)));
        const int ny = std::max(1, static_cast<int>(std::ceil(std::hypot(c[2].x - c[0].x, c[2].y - c[0].y) / kTile)));
        const int base = static_cast<int>(tileVertices_.size());
        for (int j = 0; j <= ny; ++j) {
            const float ty = static_cast<float>(j) / ny;
            const Vertex left = lerp(c[0], c[2], ty), right = lerp(c[1], c[3], ty);
            for (int i = 0; i <= nx; ++i) tileVertices_.push_back(lerp(left, right, static_cast<float>(i) / nx));
        }
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // Each row holds nx + 1 vertices. With nx 3 and base 0, the second tile of the
                // first row has the corners 1, 2, 5 and 6.
                const int tl = base + j * (nx + 1) + i, tr = tl + 1, bl = tl + nx + 1, br = bl + 1;
                tileIndices_.insert(tileIndices_.end(), {tl, tr, bl, tr, br, bl});
            }
    }
    // Nothing to draw counts as success, as a negative result would be logged as a failure.
    if (tileIndices_.empty()) return 0;
    return SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(tileVertices_.data()),
                              static_cast<int>(tileVertices_.size()), tileIndices_.data(),
                              static_cast<int>(tileIndices_.size()));
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

void SdlRenderer::clear() {
    makeCurrent();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// Draws at once with the clip and blend mode that earlier calls left set, and does not make this
// renderer current. A null texture draws solid colour; a texture without a GPU copy gives false.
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
    // Comparing six characters also accepts names such as "opengles2". Other drivers have no
    // glFinish, so for them this does nothing.
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return;
    // Flush SDL's queued commands, then wait for the driver.
    SDL_RenderFlush(renderer_);
    using FinishFn = void (*)();
    // Looked up once, on the first call that gets this far; a failed lookup is kept too, hence the
    // check.
    static FinishFn glFinishFn = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (glFinishFn) glFinishFn();
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

// Reads the current render target, so call it after drawing and before present(), which leaves the
// back buffer undefined. The vector is resized to rows of width * 4 bytes without padding.
bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = outputWidth();
    height = outputHeight();
    // The cast comes first so that the product is computed in size_t and does not overflow int.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool SdlRenderer::savePng(const std::string& path) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) return false;
    // The qualifier is needed: inside the class, plain savePng would find this member instead of
    // the free function.
    return engine::savePng(path, w, h, px);
}

}  // namespace engine
