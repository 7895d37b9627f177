/*
 * Draws a display object straight into a texture on the GPU, outside the stage's own frame. The
 * object first fills a temporary batch, whose runs are then drawn with this texture as the render
 * target. Both operations need a current renderer, add to or wipe the kept content, and put the
 * previous target back.
 */
#include "engine/RenderTexture.h"

#include <SDL.h>

#include "engine/DisplayObject.h"
#include "engine/RenderSupport.h"
#include "engine/detail/SdlGpu.h"
#include "engine/Stage.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : Texture(TextureData::makeRenderTarget(width, height), Rect{0, 0, float(width), float(height)}) {}

void RenderTexture::draw(DisplayObject& object, const Matrix* matrix, float alpha) {
    // Counts calls, including those that return below without drawing.
    ++drawCount_;
    SDL_Renderer* r = detail::currentRenderer();
    if (!r) return;
    SDL_Texture* target = detail::gpuTexture(*data());
    if (!target) return;
    RenderBatch batch;
    RenderSupport support(batch);
    batch.clear();
    RenderState state;
    // A given matrix replaces the object's own transform instead of being combined with it. There
    // is no parent here, so no clip applies and Auto blending becomes Normal.
    state.matrix = matrix ? *matrix : object.transformationMatrix();
    state.alpha = alpha * object.alpha();
    state.blend = object.blendMode() == BlendMode::Auto ? BlendMode::Normal : object.blendMode();
    state.filter = object.filter().get();
    object.render(support, state);
    SDL_Texture* prev = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    Stage::requestRedraw();
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(batch.vertices().data());
    for (const auto& run : batch.runs()) {
        if (run.indexCount == 0) continue;
        SDL_Texture* t = run.texture ? detail::gpuTexture(*run.texture) : nullptr;
        // A texture cannot be read while it is the target, so an object showing this very texture
        // is skipped.
        if (run.texture && (!t || t == target)) continue;
        SDL_BlendMode bm = run.blend == BlendMode::Add ? SDL_BLENDMODE_ADD
                           : run.blend == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // SDL takes the blend mode of textured geometry from the texture, and that of untextured
        // geometry from the renderer.
        if (t) SDL_SetTextureBlendMode(t, bm); else SDL_SetRenderDrawBlendMode(r, bm);
        SDL_RenderGeometry(r, t, verts + run.firstVertex, int(run.vertexCount),
                           batch.indices().data() + run.firstIndex, int(run.indexCount));
    }
    SDL_SetRenderTarget(r, prev);
}

void RenderTexture::clear() {
    SDL_Renderer* r = detail::currentRenderer();
    if (!r) return;
    SDL_Texture* target = detail::gpuTexture(*data());
    if (!target) return;
    SDL_Texture* prev = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    // Clears to transparent, not black, so that undrawn parts let the background through.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    Stage::requestRedraw();
    SDL_SetRenderTarget(r, prev);
}

}  // namespace engine
