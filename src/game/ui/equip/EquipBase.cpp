/*
 * Draws an equipment token's picture and keeps it in equipImage, so that later size changes reach
 * it.
 */
#include "ui/equip/EquipBase.h"

#include "manager/R.h"

std::shared_ptr<engine::Image> EquipBase::draw(std::string_view picture, std::string_view, bool touchable, int,
                                               int) {
    // An empty name sticks: once texture is "", the name passed in is ignored.
    if (!texture || !texture->empty()) texture = std::string(picture);
    std::shared_ptr<engine::Image> drawn;
    if (!texture->empty()) {
        if (*texture == R::MATERIAL) drawn = BattleObject::draw(*texture, R::ATLAS_HERO, touchable);
        else if (size == 1) drawn = BattleObject::draw(*texture + "_l", R::ATLAS_EQUIP_BIG, touchable);
        else drawn = BattleObject::draw(*texture, R::ATLAS_EQUIP, touchable);
    }
    // Reached for an empty name and for a failed draw alike, so the caller gets an image either
    // way.
    if (!drawn) {
        drawn = engine::Image::create(emptyTexture());
        setScaleX(scaleX());  // makes the holder
        handleCenter->addChild(drawn);
    }
    equipImage = drawn;
    return drawn;
}

// Before the first draw there is no picture, and only the value is kept.
void EquipBase::setWidth(float value) {
    _width = value;
    if (equipImage) equipImage->setWidth(value);
}

void EquipBase::setHeight(float value) {
    _height = value;
    if (equipImage) equipImage->setHeight(value);
}
