/*
 * Builds the common pieces of a fragment row, each helper adding its piece to the row's container
 * as a new child. Later children lie over earlier ones, so the order of calls is the stacking
 * order: the area first, then the divider, the picture, the mark, the texts and the stamp. The
 * picture comes from the row class between drawDivider and drawMark. The area, texts and stamp are
 * kept in members for the getters, while the divider is only returned.
 */
#include "ui/screens/homescreen/drawItem/ComposeListItem.h"

#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr float kTextX = 112;
constexpr float kNameY = 6, kCostY = 40, kProgressY = 70;
constexpr float kStampX = 440, kStampY = 4;
constexpr float kDividerHeight = 4;

}  // namespace

void ComposeListItem::drawArea(std::string name) {
    auto area = std::make_shared<engine::Quad>(kWidth, kHeight);
    area->setAlpha(0);
    area->setTouchable(true);
    area->setName(std::move(name));
    container->addChild(area);
    hitArea_ = area;
}

// The divider starts where the hit area ends: the area covers y 0 to 98, the divider 98 to 102.
std::shared_ptr<engine::Image> ComposeListItem::drawDivider(bool touchable) {
    auto divider = Misc::getImage(R::UI_BG_FRAGMENTLINE, R::ATLAS_UI_1, touchable);
    divider->setPosition(0, kHeight);
    divider->setWidth(kWidth);
    divider->setHeight(kDividerHeight);
    if (!touchable) divider->setTouchable(false);
    container->addChild(divider);
    return divider;
}

void ComposeListItem::drawMark() {
    auto mark = Misc::getImage(R::MATERIAL, R::ATLAS_HERO);
    mark->setPosition(kPictureX, kPictureY);
    mark->setTouchable(false);
    container->addChild(mark);
}

void ComposeListItem::drawTexts(const std::string& title, int cost, int count, int total, float nameWidth,
                                float textWidth) {
    nameText_ = Misc::creatText(container, title, kTextX, kNameY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN,
                                nameWidth, 32);
    costText_ = Misc::creatText(container, "合成费用:" + std::to_string(cost), kTextX, kCostY, R::FONT_SIZE_20,
                                R::FONT_COLOR_WHITE, textWidth, 28);
    progressText_ = Misc::creatText(container, Misc::lang("progress") + std::to_string(count) + "/" + std::to_string(total),
                                    kTextX, kProgressY, R::FONT_SIZE_15, R::FONT_COLOR_GREEN, textWidth, 24);
}

// The name is tested before it is moved into the stamp; after the move its content can no longer
// be relied on, so touchable has to be settled first.
void ComposeListItem::drawStamp(bool composable, std::string name) {
    const bool touchable = !name.empty();
    stamp_ = Misc::getImage(composable ? R::UI_FRAGMENT_BTN_YES : R::UI_FRAGMENT_BTN_NOT, R::ATLAS_UI_1, touchable);
    if (touchable) stamp_->setName(std::move(name));
    else stamp_->setTouchable(false);
    stamp_->setPosition(kStampX, kStampY);
    container->addChild(stamp_);
}
