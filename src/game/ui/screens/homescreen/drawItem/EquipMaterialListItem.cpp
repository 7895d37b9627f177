/*
 * Draws an equipment fragment row by calling the shared helpers in stacking order and adding its
 * own picture between the divider and the mark. Whether the fragments suffice is tested twice, in
 * areaName for the tap and in drawSelf for the stamp. The two tests must agree, or the stamp would
 * promise something the tap does not do.
 */
#include "ui/screens/homescreen/drawItem/EquipMaterialListItem.h"

#include "dataclass/EquipMaterialModel.h"
#include "dataclass/EquipModel.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr float kBox = 92;
constexpr float kNameWidth = 180, kTextWidth = 230;

}  // namespace

// Exactly enough is enough: for id 7, 20 of 20 gives "bg_yes7" and 19 of 20 gives an empty name.
std::string EquipMaterialListItem::areaName(const EquipMaterialModel& record) {
    return record.count >= record.total ? std::string(kComposablePrefix) + std::to_string(record.id) : "";
}

void EquipMaterialListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* record = data.as<std::shared_ptr<EquipMaterialModel>>();
    if (!record || !*record) return;
    const EquipMaterialModel& fragment = **record;
    const bool composable = fragment.count >= fragment.total;

    drawArea(areaName(fragment));
    // Tappable, but it names nothing: a tap on it does nothing.
    divider_ = drawDivider(true);

    picture_ = Misc::getImage(fragment.code, R::ATLAS_EQUIP, true);
    if (picture_->width() > 0) picture_->setName(headName(fragment.code));
    // Centres the picture in the 92 box: one 60 wide lands at x 6 + 16 = 22.
    picture_->setPosition(kPictureX + (kBox - picture_->width()) / 2, kPictureY + (kBox - picture_->height()) / 2);
    container->addChild(picture_);
    drawMark();

    const auto table = Misc::getEquipBase(fragment.code);
    drawTexts(table ? table->cname : fragment.code, fragment.cost, fragment.count, fragment.total, kNameWidth,
              kTextWidth);
    drawStamp(composable);
}
