/*
 * Draws one row from a shared BuddhaBeads record, adding the background, the picture, the count
 * plate and the name to the inherited container in that order, so later pieces lie over earlier
 * ones. The picture's atlas follows from the item's code through atlasOf, and the picture and both
 * texts stay in fields for the accessors. A record of another type, or a null one, leaves the row
 * empty.
 */
#include "ui/screens/homescreen/drawItem/VitMaterialListItem.h"

#include <algorithm>

#include "dataclass/BuddhaBeads.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr float kBox = 92;
constexpr float kPictureX = 16, kPictureY = 6;
constexpr float kPlateY = 94;
constexpr float kNameX = 130, kNameY = 42, kNameWidth = 146, kNameHeight = 40;

}  // namespace

std::string_view VitMaterialListItem::atlasOf(std::string_view code) {
    static constexpr std::string_view kElixirs[] = {R::UI_GOLDEN_ELIXIR, R::UI_ORANGE_ELIXIR, R::UI_PURPLE_ELIXIR,
                                                    R::UI_GREEN_ELIXIR, R::UI_BLUE_ELIXIR};
    // A code outside the list, even an unknown one, falls to the hero atlas.
    return std::find(std::begin(kElixirs), std::end(kElixirs), code) != std::end(kElixirs) ? R::ATLAS_EQUIP
                                                                                            : R::ATLAS_HERO;
}

void VitMaterialListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<BuddhaBeads>>();
    if (!record || !*record) return;
    const BuddhaBeads& item = **record;

    blackground = Misc::getImage(R::UI_BG_BTN_INFOBOX, R::ATLAS_UI_1, true);
    blackground->setName(item.code);
    container->addChild(blackground);

    picture_ = Misc::getImage(item.code, atlasOf(item.code), true);
    if (picture_->width() > 0) picture_->setName(item.code);
    // Centres without scaling: a 60 by 80 picture lands at x 16 + 16 = 32 and y 6 + 6 = 12, and
    // one wider than 92 overhangs both sides equally.
    picture_->setPosition(kPictureX + (kBox - picture_->width()) / 2, kPictureY + (kBox - picture_->height()) / 2);
    container->addChild(picture_);

    auto plate = Misc::getImage(R::UI_HEAD_PIC, R::ATLAS_UI_1);
    plate->setPosition(kPictureX + (kBox - plate->width()) / 2, kPlateY);
    container->addChild(plate);
    // The floor of 1 keeps the text field from getting a zero size when the plate has none.
    countText_ = Misc::creatText(container, std::to_string(item.count), plate->x(), plate->y(), R::FONT_SIZE_18,
                                 R::FONT_COLOR_YELLOWGREEN, std::max(plate->width(), 1.f),
                                 std::max(plate->height(), 1.f), "center");
    if (countText_) countText_->setVAlign(engine::VAlign::Center);
    nameField_ = Misc::creatText(container, item.cname, kNameX, kNameY, R::FONT_SIZE_23, R::FONT_COLOR_YELLOWGREEN,
                                 kNameWidth, kNameHeight, "center");
    if (nameField_) nameField_->setVAlign(engine::VAlign::Center);
}
