/*
 * Hangs pictures on a lazily made sprite at the cell's middle, so that scale and rotation pivot
 * there instead of at the container's corner; drawing and the setters go through the one accessor
 * that creates it.
 */
#include "ui/CentredObject.h"

#include <string>

#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"

namespace {
constexpr float kHalfCell = R::GRID_SIZE / 2.0f;
}

engine::Sprite& CentredObject::holder() {
    if (!handleCenter) {
        handleCenter = engine::Sprite::create();
        handleCenter->setPosition(kHalfCell, kHalfCell);
        container->addChild(handleCenter);
    }
    return *handleCenter;
}

std::shared_ptr<engine::Image> CentredObject::draw(std::string_view texture, std::string_view atlas, bool touchable,
                                                   int dx, int dy) {
    // Unlike the base class, a missing texture gives null here and no placeholder image, so
    // callers must check the result.
    if (texture.empty() || atlas.empty()) return nullptr;
    const auto source = Assets::getAtlas(atlas);
    const auto tex = source ? source->getTexture(texture) : nullptr;
    if (!tex) return nullptr;
    auto image = engine::Image::create(tex);
    image->setName(std::string(texture));
    image->setTouchable(touchable);
    // A 40 x 20 picture with dx 5 and dy 0 lands at (-15, -10), putting its middle at (5, 0).
    image->setPosition(-image->width() / 2 + static_cast<float>(dx), -image->height() / 2 + static_cast<float>(dy));
    holder().addChild(image);
    return image;
}

// The getters test the pointer themselves, so reading never creates the holder.
float CentredObject::scaleX() const { return handleCenter ? handleCenter->scaleX() : 1; }
void CentredObject::setScaleX(float value) { holder().setScaleX(value); }
float CentredObject::scaleY() const { return handleCenter ? handleCenter->scaleY() : 1; }
void CentredObject::setScaleY(float value) { holder().setScaleY(value); }
float CentredObject::rotation() const { return handleCenter ? handleCenter->rotation() : 0; }
void CentredObject::setRotation(float value) { holder().setRotation(value); }
