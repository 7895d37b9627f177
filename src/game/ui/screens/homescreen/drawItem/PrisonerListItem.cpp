/*
 * Prices a warehouse record and draws it as a row. The window status is read once and steers three
 * choices: dimming the background, drawing the check box and adding the hidden price text. The
 * background comes first because the dimming step replaces it in place, and the price is worked
 * out once for both texts that show it.
 */
#include "ui/screens/homescreen/drawItem/PrisonerListItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/MainData.h"
#include "data/SystemData.h"
#include "dataclass/UserWarehouseListModel.h"
#include "dataclass/UserWarehouseObj.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/ExpConst.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"

namespace {

constexpr float kFrameX = 21, kFrameY = 18;
constexpr float kExpX = 130, kFiguresY = 66;
constexpr float kPriceX = 300;

}  // namespace

int PrisonerListItem::price(const UserWarehouseListModel& row) {
    // A creature row returns its table price as it stands; the count plays no part.
    if (row.code != ExpConst::EXP) return row.sale;
    // Until the settings are loaded the rate is 0, so the pooled experience is priced at 0.
    const double rate = SystemData::systemDataModel ? SystemData::systemDataModel->exp_to_gold : 0;
    const double gold = std::floor(static_cast<double>(row.count) * rate);
    // Casting a double that int cannot hold is undefined, so NaN and infinity become 0 here and
    // larger finite values are capped at the greatest int below. For example, 250 points at 0.03
    // give 7.5, which is floored to 7.
    if (!std::isfinite(gold) || gold <= 0) return 0;
    return static_cast<int>(std::min(gold, 2147483647.0));
}

void PrisonerListItem::drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) {
    const auto* record = data.as<std::shared_ptr<UserWarehouseListModel>>();
    if (!record || !*record) return;
    const UserWarehouseListModel& row = **record;
    heroData = *record;
    recordId = std::to_string(row.id);
    drawBg();
    const int state = MainData::wStatus();
    // Only an unpicked row is dimmed: with ids 1 to 6 picked, row 7 darkens and row 3 keeps its
    // normal background.
    if (state == R::WINDOW_STATUS_SELECTSWALLOWCAPTIVE && recordSelects && recordSelects->size() == kFeedCap &&
        std::find(recordSelects->begin(), recordSelects->end(), row.id) == recordSelects->end()) {
        auto dimmed = makeBackground(recordId, true);
        // The new background takes the old one's index while the old one is still a child;
        // removing it first would lose the place in the drawing order.
        container->addChildAt(dimmed, container->getChildIndex(blackground.get()));
        blackground->removeFromParent();
        blackground = dimmed;
    }

    // When the code has no head entry, the picture falls back to the empty texture and the name to
    // the raw code.
    const auto shown = Misc::getHeadImgCode(row.code);
    auto picture = creatImage(shown ? shown->code : "", R::ATLAS_HERO);
    frame = ParticleBox::create(picture ? picture : engine::Image::create(emptyTexture()), 1);
    frame->setPosition(kFrameX, kFrameY);
    container->addChild(frame);

    const int gold = price(row);
    // The width stops 8 units short of the price column: 300 - 130 - 8 = 162.
    expText = Misc::creatText(container, Misc::lang("exp") + std::to_string(row.exp), kExpX, kFiguresY, R::FONT_SIZE_20,
                              R::FONT_COLOR_YELLOWGREEN, kPriceX - kExpX - 8, 30);
    priceText = Misc::creatText(container, Misc::lang("price") + std::to_string(gold) + Misc::lang("gold"), kPriceX,
                                kFiguresY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, selectImgX - kPriceX - 8, 30);
    nameText = Misc::creatText(container, shown ? shown->cname : row.code, nameTextX, heroNameTextY, R::FONT_SIZE_25,
                               R::FONT_COLOR_YELLOWGREEN, heroNameTextWidth, 29, "center");

    // Leaving here keeps tick and goldText unset, so code that reads them must allow for null.
    if (state == R::WINDOW_STATUS_CAPTIVECAMP) return;
    tick = drawSelectBox(recordSelects);
    if (state == R::WINDOW_STATUS_SALECAPTIVE) {
        goldText = Misc::creatText(container, std::to_string(gold), 0, 0, R::FONT_SIZE_20, R::FONT_COLOR_WHITE, 80, 20,
                                   "left", false, false);
        goldText->setName(std::string(R::UI_NAME_GOLD));
    }
}
