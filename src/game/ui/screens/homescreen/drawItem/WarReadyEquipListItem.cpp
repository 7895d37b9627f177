/*
 * Builds a piece row once in drawSelf and later brings it up to date in place through change,
 * which finds the children again by the names drawSelf gave them. Both decide on the wear button
 * with the same quality test and build it with the same helper, so a refreshed row matches a
 * freshly drawn one. The marker is the code that gets no button: drawSelf reads it from
 * WarReadyScroll, while change takes it as an argument.
 */
#include "ui/screens/homescreen/drawItem/WarReadyEquipListItem.h"

#include <algorithm>

#include "dataclass/EquipModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/missions/WarReady.h"
#include "ui/screens/homescreen/missions/WarReadyScroll.h"

namespace {

constexpr float kFrameX = 8, kFrameY = 9;
constexpr float kSquare = R::HEADIMG_WIDTH;
constexpr float kNameX = 112, kNameY = 10, kNameWidth = 270;
constexpr float kNoteY = 62;
constexpr float kButtonX = 270, kButtonY = 52;
constexpr std::string_view kButtonBg = "crossBtnBg";
constexpr std::string_view kButtonLabel = "cross";

// The quality of the record found by code wins over the entry's own, which serves only when there
// is no record. Equality passes: for a hero of quality 3, a piece of 3 can be worn and one of 4
// cannot.
bool wearable(const EquipBase& entry) {
    const auto record = Misc::getEquipBase(entry.code);
    const int quality = record ? record->level_type : entry.level_type;
    return quality <= WarReady::crtHerolevelType;
}

// Stone and label are two separate children of the row, so whoever takes the button away must
// remove both. The label is centred on the stone: with a stone 100 wide and a label 60 wide it
// stands at x 270 + 20 = 290.
void placeButton(const std::shared_ptr<engine::Sprite>& row) {
    auto stone = Misc::getImage(R::UI_COMMON_BUTTON_BG_SMALL, R::ATLAS_UI_2);
    stone->setName(std::string(kButtonBg));
    stone->setTouchable(false);
    stone->setPosition(kButtonX, kButtonY);
    row->addChild(stone);
    auto label = Misc::getImage(R::UI_BG_WARREADY_WEAREQUIP, R::ATLAS_UI_1);
    label->setName(std::string(kButtonLabel));
    label->setTouchable(false);
    label->setPosition(kButtonX + (stone->width() - label->width()) / 2, kButtonY + (stone->height() - label->height()) / 2);
    row->addChild(label);
}

}  // namespace

void WarReadyEquipListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* found = data.as<std::shared_ptr<EquipBase>>();
    if (!found || !*found) return;
    const EquipBase& entry = **found;
    const auto record = Misc::getEquipBase(entry.code);

    auto bg = Misc::getImage(R::UI_BG_WARREADY_LIST, R::ATLAS_UI_1, true);
    bg->setName(backgroundName(entry.code));
    container->addChild(bg);
    auto frame = Misc::getImage(R::MATERIAL_GROUND, R::ATLAS_UI_1);
    frame->setPosition(kFrameX, kFrameY);
    container->addChild(frame);
    auto picture = Misc::getImage(entry.code, R::ATLAS_EQUIP, true);
    if (picture->width() > 0) {
        // Shrinks by the longer side and never enlarges: if the square were 90, a 180 by 120
        // picture would get 0.5 and a 60 by 60 one would stay at 1. The width test above also
        // keeps the divisor from being zero.
        const float scale = std::min(1.0f, kSquare / std::max(picture->width(), picture->height()));
        picture->setScale(scale);
        picture->setPosition(kFrameX + (kSquare - picture->width()) / 2, kFrameY + (kSquare - picture->height()) / 2);
    }
    picture->setName(headName(entry.code));
    container->addChild(picture);

    Misc::creatText(container, record ? record->cname : entry.cname, kNameX, kNameY, R::FONT_SIZE_23,
                    Misc::getColorValue(record ? record->level_type : entry.level_type), kNameWidth, 32);
    auto count = Misc::creatText(container, std::to_string(entry.count), kFrameX, kFrameY + kSquare - 26,
                                 R::FONT_SIZE_20, R::FONT_COLOR_WHITE, kSquare - 6, 26, "right");
    count->setName("count");
    Misc::creatText(container, entry.code, 0, 0, R::FONT_SIZE_15, R::FONT_COLOR_WHITE, 10, 10, "left", false, false)
        ->setName("storageName");

    if (!wearable(entry)) {
        Misc::creatText(container, Misc::lang("leveltype_is_not_enough"), kNameX, kNoteY, R::FONT_SIZE_20,
                        R::FONT_COLOR_RED, kNameWidth, 30)
            ->setName("levelNote");
    } else if (entry.code != WarReadyScroll::codeObject) {
        placeButton(container);
    }
}

void WarReadyEquipListItem::change(const std::shared_ptr<engine::Sprite>& row, const EquipBase& entry,
                                   const std::string& marker) {
    if (!row) return;
    if (auto count = std::dynamic_pointer_cast<engine::TextField>(row->getChildByName("count")))
        count->setText(std::to_string(entry.count));
    // The button is added or removed only when its presence differs from what is wanted, so
    // repeated calls with the same data never stack a second one.
    const bool wants = wearable(entry) && entry.code != marker;
    auto stone = row->getChildByName(kButtonBg);
    if (wants && !stone) placeButton(row);
    if (!wants && stone) {
        stone->removeFromParent(true);
        if (auto label = row->getChildByName(kButtonLabel)) label->removeFromParent(true);
    }
}
