/*
 * Turns display objects into vertices, indices and draw runs in a RenderBatch, without drawing
 * anything itself. State passes down the tree through childState, each object calls a draw method
 * with its state, and these methods end in emit, which transforms one quad into window pixels.
 * Filters are resolved on the way: a filter may change the colours, swap the texture or add a
 * second quad. Order matters throughout, since quads are painted in the order they are appended.
 */
#include "engine/RenderSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/ColorMatrixFilter.h"
#include "engine/DisplayObject.h"
#include "engine/GlowFilter.h"
#include "engine/Texture.h"
#include "engine/detail/FilterCache.h"

namespace engine {

namespace {
const std::uint32_t kWhite[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

// Clamps before scaling, because a value outside 0..255 would not fit the byte, and rounds to
// nearest: 0.5 gives 128.
inline std::uint8_t alphaByte(float a) {
    return static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// Extends the last run if texture, blend and clip all match, otherwise opens a new one. Earlier
// runs are not searched, as joining one would change the painting order. The returned pointer
// holds only until the next addQuad or clear, since growing the vector can move the vertices.
Vertex* RenderBatch::addQuad(TextureData* texture, BlendMode blend, const ClipRect& clip) {
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != blend ||
        !(runs_.back().clip == clip)) {
        DrawRun run;
        run.texture = texture;
        run.blend = blend;
        run.clip = clip;
        run.firstVertex = static_cast<std::uint32_t>(vertices_.size());
        run.firstIndex = static_cast<std::uint32_t>(indices_.size());
        runs_.push_back(run);
    }
    DrawRun& run = runs_.back();
    // Indices count from the run's first vertex, not from the start of the batch. The second quad
    // of a run therefore gets 4, 5, 6, 5, 7, 6.
    int base = static_cast<int>(run.vertexCount);
    size_t v = vertices_.size();
    vertices_.resize(v + 4);
    size_t i = indices_.size();
    indices_.resize(i + 6);
    int* idx = indices_.data() + i;
    idx[0] = base;
    idx[1] = base + 1;
    idx[2] = base + 2;
    idx[3] = base + 1;
    idx[4] = base + 3;
    idx[5] = base + 2;
    run.vertexCount += 4;
    run.indexCount += 6;
    return vertices_.data() + v;
}

RenderSupport::RenderSupport(RenderBatch& batch) : batch_(batch) {}

// Matrix and alpha multiply down the tree. A child's own blend mode or filter replaces the
// inherited one, so filters of nested objects do not add up; a child without one takes its
// parent's.
RenderState RenderSupport::childState(const RenderState& parent, const DisplayObject& child) {
    RenderState s;
    s.matrix = Matrix::multiply(parent.matrix, child.transformationMatrix());
    s.alpha = parent.alpha * child.alpha();
    s.blend = child.blendMode() == BlendMode::Auto ? parent.blend : child.blendMode();
    s.filter = child.filter() ? child.filter().get() : parent.filter;
    s.clip = parent.clip;
    return s;
}

void RenderSupport::renderTree(DisplayObject& root, const Matrix& rootMatrix) {
    // Clearing belongs here and not in appendTree, which must keep what the batch already holds.
    batch_.clear();
    appendTree(root, rootMatrix);
    detail::FilterCache::instance().frameDone();
}

void RenderSupport::appendTree(DisplayObject& root, const Matrix& rootMatrix) {
    // A hidden or fully transparent root adds nothing, and its render() is not called.
    if (root.visible() && root.alpha() > 0) {
        RenderState base;
        base.matrix = rootMatrix;
        root.render(*this, childState(base, root));
    }
}

ClipRect RenderSupport::clipTo(const RenderState& state, const Rect& localRect) {
    // The clip is an upright box, so a rotated rectangle is clipped to the box around it.
    Rect r = state.matrix.transformRect(localRect);
    // Edges go outward to whole pixels, with a small tolerance for rounding noise. A left edge at
    // 10.9995 gives 11, not 10, and a right edge at 20.0005 gives 20, not 21.
    int x0 = static_cast<int>(std::floor(r.x + 0.001f)), y0 = static_cast<int>(std::floor(r.y + 0.001f));
    int x1 = static_cast<int>(std::ceil(r.right() - 0.001f)), y1 = static_cast<int>(std::ceil(r.bottom() - 0.001f));
    if (state.clip.enabled) {
        x0 = std::max(x0, state.clip.x);
        y0 = std::max(y0, state.clip.y);
        x1 = std::min(x1, state.clip.x + state.clip.w);
        y1 = std::min(y1, state.clip.y + state.clip.h);
    }
    // Without overlap the size becomes 0 but the clip stays enabled, so that it is not taken for
    // "no clipping".
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
}

void RenderSupport::emit(TextureData* data, BlendMode blend, const ClipRect& clip, const Matrix& m, const Rect& r,
                         float u0, float v0, float u1, float v1, const std::uint32_t* colours, float alpha) {
    Vertex* q = batch_.addQuad(data, blend == BlendMode::Auto ? BlendMode::Normal : blend, clip);
    // Each corner is x' = a*x + c*y + tx and y' = b*x + d*y + ty. The products for the two x and
    // two y edges are computed once and then combined for the four corners.
    const float ax0 = m.a * r.x, ax1 = m.a * (r.x + r.width), bx0 = m.b * r.x, bx1 = m.b * (r.x + r.width);
    const float cy0 = m.c * r.y + m.tx, cy1 = m.c * (r.y + r.height) + m.tx;
    const float dy0 = m.d * r.y + m.ty, dy1 = m.d * (r.y + r.height) + m.ty;
    const std::uint8_t a = alphaByte(alpha);
    q[0].x = ax0 + cy0; q[0].y = bx0 + dy0; q[0].u = u0; q[0].v = v0;
    q[1].x = ax1 + cy0; q[1].y = bx1 + dy0; q[1].u = u1; q[1].v = v0;
    q[2].x = ax0 + cy1; q[2].y = bx0 + dy1; q[2].u = u0; q[2].v = v1;
    q[3].x = ax1 + cy1; q[3].y = bx1 + dy1; q[3].u = u1; q[3].v = v1;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t c = colours[i];
        q[i].r = static_cast<std::uint8_t>(c >> 16);
        q[i].g = static_cast<std::uint8_t>(c >> 8);
        q[i].b = static_cast<std::uint8_t>(c);
        q[i].a = a;
    }
}

void RenderSupport::drawTextureRegion(const RenderState& state, TextureData* data, const Rect& localRect,
                                      float u0, float v0, float u1, float v1, const std::uint32_t* colours) {
    // Draws the given u/v range as it is; the state's filter is not applied on this path.
    emit(data, state.blend, state.clip, state.matrix, localRect, std::clamp(u0, 0.0f, 1.0f),
         std::clamp(v0, 0.0f, 1.0f), std::clamp(u1, 0.0f, 1.0f), std::clamp(v1, 0.0f, 1.0f),
         colours ? colours : kWhite, state.alpha);
}

void RenderSupport::drawImage(const RenderState& state, const Texture& texture, const Rect& localRect,
                              const std::uint32_t* colours) {
    if (!colours) colours = kWhite;
    TextureData* data = texture.data().get();
    if (!data || data->width() <= 0 || data->height() <= 0) return;
    const Filter* f = state.filter;
    if (!f) {
        emit(data, state.blend, state.clip, state.matrix, localRect, texture.u0(), texture.v0(), texture.u1(),
             texture.v1(), colours, state.alpha);
        return;
    }
    auto& cache = detail::FilterCache::instance();
    // The matrix is applied in one of two ways: the picture plus an additive silhouette in the
    // offset colour, or a filtered copy of the texture. A render target gets neither and is drawn
    // plain.
    if (f->kind() == Filter::Kind::ColorMatrix) {
        const auto& cm = static_cast<const ColorMatrixFilter&>(*f);
        if (cm.drawsWithSilhouette() || data->isRenderTarget()) {
            emit(data, state.blend, state.clip, state.matrix, localRect, texture.u0(), texture.v0(), texture.u1(),
                 texture.v1(), colours, state.alpha);
            if (!cm.hasLightOffsets() || data->isRenderTarget()) return;
            const Texture* sil = cache.silhouette(texture);
            if (!sil) return;
            // Offsets are on the 0..255 scale, and an additive colour cannot be negative. Offsets
            // of 51, 0 and 300 give 0x3300FF.
            auto off = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
            const auto& m = cm.matrix();
            std::uint32_t c = (off(m[4]) << 16) | (off(m[9]) << 8) | off(m[14]);
            const std::uint32_t cs[4] = {c, c, c, c};
            // The silhouette covers the region's whole pixels; the region may start within one.
            const Rect& r = texture.region();
            // Texture coordinates are measured from the silhouette's first whole pixel. For a
            // region from 10.25 to 30.75 and a silhouette 21 wide, sx is 10 and u runs from
            // 0.25/21 to 20.75/21.
            const float sx = std::floor(std::max(0.0f, r.x)), sy = std::floor(std::max(0.0f, r.y));
            const float sw = sil->region().width, sh = sil->region().height;
            // This quad adds light to the picture just drawn, so it must come after it and uses
            // Add whatever the state's blend mode is.
            emit(sil->data().get(), BlendMode::Add, state.clip, state.matrix, localRect, (r.x - sx) / sw,
                 (r.y - sy) / sh, (r.right() - sx) / sw, (r.bottom() - sy) / sh, cs, state.alpha);
            return;
        }
        // The filtered copy holds just this region, hence the full 0..1 range. If there is none,
        // the unfiltered picture is drawn rather than nothing.
        const Texture* baked = cache.filtered(texture, cm);
        if (baked) {
            emit(baked->data().get(), state.blend, state.clip, state.matrix, localRect, 0, 0, 1, 1, colours,
                 state.alpha);
        } else {
            emit(data, state.blend, state.clip, state.matrix, localRect, texture.u0(), texture.v0(), texture.u1(),
                 texture.v1(), colours, state.alpha);
        }
        return;
    }
    // Glow: the blurred outline behind the picture.
    const auto& gf = static_cast<const GlowFilter&>(*f);
    const Texture* g = data->isRenderTarget() ? nullptr : cache.glow(texture, gf);
    // The scales below divide by the region's size, so an empty region gets no glow.
    if (g && texture.region().width > 0 && texture.region().height > 0) {
        // Padding is in texture pixels and must be scaled to local units. With a padding of 6 and
        // a region 50 wide shown 100 wide at x 0, sx is 2, so the glow starts at -12 and is 124
        // wide.
        float pad = static_cast<float>(gf.padding());
        float sx = localRect.width / texture.region().width, sy = localRect.height / texture.region().height;
        Rect gr{localRect.x - pad * sx, localRect.y - pad * sy, localRect.width + 2 * pad * sx,
                localRect.height + 2 * pad * sy};
        std::uint32_t c = gf.colour() & 0xFFFFFF;
        const std::uint32_t cs[4] = {c, c, c, c};
        emit(g->data().get(), state.blend, state.clip, state.matrix, gr, 0, 0, 1, 1, cs, state.alpha);
    }
    emit(data, state.blend, state.clip, state.matrix, localRect, texture.u0(), texture.v0(), texture.u1(),
         texture.v1(), colours, state.alpha);
}

void RenderSupport::drawQuad(const RenderState& state, const Rect& localRect, const std::uint32_t* colours) {
    // There is no texture to filter here, so the matrix is applied to each corner colour as an
    // opaque pixel. Other filter kinds leave a solid quad as it is.
    if (state.filter && state.filter->kind() == Filter::Kind::ColorMatrix) {
        const auto& cm = static_cast<const ColorMatrixFilter&>(*state.filter);
        std::uint32_t cs[4];
        float alpha = state.alpha;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t px[4] = {static_cast<std::uint8_t>(colours[i] >> 16), static_cast<std::uint8_t>(colours[i] >> 8),
                                  static_cast<std::uint8_t>(colours[i]), 255};
            cm.applyToPixel(px);
            cs[i] = (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
            // emit takes one alpha for the whole quad; the filtered alpha of corner 0 supplies it.
            if (i == 0) alpha *= px[3] / 255.0f;
        }
        emit(nullptr, state.blend, state.clip, state.matrix, localRect, 0, 0, 0, 0, cs, alpha);
        return;
    }
    emit(nullptr, state.blend, state.clip, state.matrix, localRect, 0, 0, 0, 0, colours, state.alpha);
}

}  // namespace engine
