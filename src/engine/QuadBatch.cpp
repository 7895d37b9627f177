/*
 * Flattens pictures into a list of entries, each with its own texture, matrix, rectangle, corner
 * colours and alpha. Adding copies these values, so later changes to the source object do not
 * reach the batch. Rendering walks the list in the order of adding, so later entries cover earlier
 * ones.
 */
#include "engine/QuadBatch.h"

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"

namespace engine {

void QuadBatch::addImage(const Image& image, float alpha, const Matrix* matrix) {
    const auto& t = image.texture();
    if (!t || t->isEmpty()) return;
    Rect b = image.localBounds();
    float sx = b.width / t->width(), sy = b.height / t->height();
    // The region is scaled as the image is and shifted by the frame offset. With width() 100,
    // bounds 200 wide, a region 80 wide and a frame x of -10, sx is 2, so the rectangle starts at
    // 20 and is 160 wide.
    Rect r{0, 0, t->region().width * sx, t->region().height * sy};
    if (t->frame()) {
        r.x = -t->frame()->x * sx;
        r.y = -t->frame()->y * sy;
    }
    Entry e{t, matrix ? *matrix : image.transformationMatrix(), r, {}, alpha * image.alpha()};
    e.colours.fill(image.colour());
    entries_.push_back(std::move(e));
    redrawIfShown();
}

void QuadBatch::addQuad(const Quad& quad, float alpha, const Matrix* matrix) {
    Entry e{nullptr, matrix ? *matrix : quad.transformationMatrix(), quad.localBounds(), {}, alpha * quad.alpha()};
    for (int i = 0; i < 4; ++i) e.colours[i] = quad.vertexColour(i);
    entries_.push_back(std::move(e));
    redrawIfShown();
}

void QuadBatch::addTexture(std::shared_ptr<Texture> texture, const Rect& rect, std::uint32_t colour, float alpha) {
    // A null texture in an entry means a solid quad, so it must not get in here.
    if (!texture || texture->isEmpty()) return;
    Entry e{std::move(texture), Matrix{}, rect, {}, alpha};
    e.colours.fill(colour & 0xFFFFFF);
    entries_.push_back(std::move(e));
    redrawIfShown();
}

Rect QuadBatch::localBounds() const {
    Rect r;
    bool any = false;
    for (const auto& e : entries_) {
        Rect b = e.matrix.transformRect(e.rect);
        // The first box replaces the default one, so the origin is not pulled into the bounds.
        r = any ? r.united(b) : b;
        any = true;
    }
    return r;
}

void QuadBatch::render(RenderSupport& support, const RenderState& state) {
    // Blend, filter and clip are shared by the whole batch; only matrix and alpha change per
    // entry.
    RenderState s = state;
    for (const auto& e : entries_) {
        s.matrix = Matrix::multiply(state.matrix, e.matrix);
        s.alpha = state.alpha * e.alpha;
        if (e.texture) {
            support.drawImage(s, *e.texture, e.rect, e.colours.data());
        } else {
            support.drawQuad(s, e.rect, e.colours.data());
        }
    }
}

}  // namespace engine
