#include "engine/Image.h"

#include "engine/Texture.h"

namespace engine {

Image::Image(std::shared_ptr<Texture> texture) {
    colours_.fill(0xFFFFFF);
    setTexture(std::move(texture));
}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = texture ? std::move(texture) : Texture::empty();
    readjustSize();
}

void Image::readjustSize() {
    w_ = texture_->width();
    h_ = texture_->height();
}

void Image::render(RenderSupport& support, const RenderState& state) {
    const Texture& t = *texture_;
    if (w_ <= 0 || h_ <= 0 || t.isEmpty()) return;
    float sx = w_ / t.width(), sy = h_ / t.height();
    Rect r{0, 0, t.region().width * sx, t.region().height * sy};
    if (t.frame()) {
        r.x = -t.frame()->x * sx;
        r.y = -t.frame()->y * sy;
    }
    support.drawImage(state, t, r, colours_.data());
}

}  // namespace engine
