/*
 * Draws a texture at a size remembered in w_ and h_, and asks for a redraw when the texture or
 * that size changes.
 */
#include "engine/Image.h"

#include "engine/Texture.h"

namespace engine {

Image::Image(std::shared_ptr<Texture> texture) {
    colours_.fill(0xFFFFFF);
    setTexture(std::move(texture));
}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) texture = Texture::empty();
    // Needed apart from readjustSize, which asks for a redraw only when the size differs.
    if (texture != texture_) redrawIfShown();
    texture_ = std::move(texture);
    readjustSize();
}

void Image::readjustSize() {
    const float w = texture_->width(), h = texture_->height();
    if (w == w_ && h == h_) return;
    w_ = w;
    h_ = h;
    redrawIfShown();
}

void Image::setColour(std::uint32_t c) {
    setColours(colours_, -1, c);
}

void Image::setVertexColour(int corner, std::uint32_t c) {
    setColours(colours_, corner, c);
}

void Image::render(RenderSupport& support, const RenderState& state) {
    const Texture& t = *texture_;
    if (w_ <= 0 || h_ <= 0 || t.isEmpty()) return;
    // The remembered size may lag behind the texture's: 100 remembered over 50 now gives a scale
    // of 2.
    float sx = w_ / t.width(), sy = h_ / t.height();
    Rect r{0, 0, t.region().width * sx, t.region().height * sy};
    if (t.frame()) {
        // A frame x of -5 at scale 2 draws the region 10 to the right.
        r.x = -t.frame()->x * sx;
        r.y = -t.frame()->y * sy;
    }
    support.drawImage(state, t, r, colours_.data());
}

}  // namespace engine
