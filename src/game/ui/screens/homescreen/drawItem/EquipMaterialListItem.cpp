#include "ui/screens/homescreen/drawItem/EquipMaterialListItem.h"

#include "dataclass/EquipMaterialModel.h"
#include "dataclass/EquipModel.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr float kBox = 92;
constexpr float kPictureX = 6, kPictureY = 3;
constexpr float kTextX = 112;
constexpr float kNameY = 6, kNameWidth = 180;
constexpr float kCostY = 40, kCostWidth = 230;
constexpr float kProgressY = 70;
constexpr float kStampX = 440, kStampY = 4;
constexpr float kDividerHeight = 4;

}  // namespace

std::string EquipMaterialListItem::areaName(const EquipMaterialModel& record) {
    return record.count >= record.total ? std::string(kComposablePrefix) + std::to_string(record.id) : "";
}

void EquipMaterialListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<EquipMaterialModel>>();
    if (!record || !*record) return;
    const EquipMaterialModel& fragment = **record;
    const bool composable = fragment.count >= fragment.total;

    auto area = std::make_shared<engine::Quad>(kWidth, kHeight);
    area->setAlpha(0);
    area->setTouchable(true);
    area->setName(areaName(fragment));
    container->addChild(area);
    hitArea_ = area;

    // Tappable, but it names nothing: a tap on it does nothing.
    divider_ = Misc::getImage(R::UI_BG_FRAGMENTLINE, R::ATLAS_UI_1, true);
    divider_->setPosition(0, kHeight);
    divider_->setWidth(kWidth);
    divider_->setHeight(kDividerHeight);
    container->addChild(divider_);

    picture_ = Misc::getImage(fragment.code, R::ATLAS_EQUIP, true);
    if (picture_->width() > 0) picture_->setName(headName(fragment.code));
    picture_->setPosition(kPictureX + (kBox - picture_->width()) / 2, kPictureY + (kBox - picture_->height()) / 2);
    container->addChild(picture_);
    auto mark = Misc::getImage(R::MATERIAL, R::ATLAS_HERO);
    mark->setPosition(kPictureX, kPictureY);
    mark->setTouchable(false);
    container->addChild(mark);

    const auto table = Misc::getEquipBase(fragment.code);
    nameText_ = Misc::creatText(container, table ? table->cname : fragment.code, kTextX, kNameY, R::FONT_SIZE_25,
                                R::FONT_COLOR_YELLOWGREEN, kNameWidth, 32);
    costText_ = Misc::creatText(container, "合成费用:" + std::to_string(fragment.cost), kTextX, kCostY, R::FONT_SIZE_20,
                                R::FONT_COLOR_WHITE, kCostWidth, 28);
    progressText_ = Misc::creatText(container,
                                    Misc::lang("progress") + std::to_string(fragment.count) + "/" +
                                        std::to_string(fragment.total),
                                    kTextX, kProgressY, R::FONT_SIZE_15, R::FONT_COLOR_GREEN, kCostWidth, 24);

    stamp_ = Misc::getImage(composable ? R::UI_FRAGMENT_BTN_YES : R::UI_FRAGMENT_BTN_NOT, R::ATLAS_UI_1);
    stamp_->setTouchable(false);
    stamp_->setPosition(kStampX, kStampY);
    container->addChild(stamp_);
}
