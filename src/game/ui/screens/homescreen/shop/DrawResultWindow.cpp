/*
 * Gives the draw result windows their common frame and prize grid. A derived window calls
 * drawFrame when it reaches the stage and then showPrizes, so the tokens are added after the
 * background.
 */
#include "ui/screens/homescreen/shop/DrawResultWindow.h"

#include <string>

#include "data/MainData.h"
#include "engine/Image.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

void showBottomMenu(bool visible) {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(visible);
}

}  // namespace

DrawResultWindow::DrawResultWindow(std::string_view page, int backState) : page_(page), backState_(backState) {}

void DrawResultWindow::drawFrame() {
    MainData::isTimeDelayed = false;
    showBottomMenu(false);
    setY();
    // The background takes every touch, so nothing beneath the window reacts.
    drawUI(R::BG_MAIN, PageLayout::item(page_, R::BG_MAIN))->setTouchable(true);
    // The handler holds its own copy of the target status and doesn't touch the window when it
    // runs.
    if (auto back = drawBtn(R::UI_BUTTION_BACK, PageLayout::item(page_, R::UI_BUTTION_BACK)))
        back->clickHandler = [to = backState_] {
            showBottomMenu(true);
            if (MainData::wStatus() != to) MainData::setWStatus(to);
        };
}

void DrawResultWindow::showPrizes(const ShopData::Prizes& prizes) {
    prizeContent = std::make_shared<GameObject>();
    prizeContent->name = "prizeContent";
    // The size counts null entries too, so one prize beside a null is still placed as part of a
    // grid.
    const bool single = prizes.size() == 1;
    for (size_t i = 0; i < prizes.size(); ++i) {
        const auto& token = prizes[i];
        // A null prize leaves its cell empty, as places come from the index and the later tokens
        // don't move up.
        if (!token) continue;
        if (single) {
            token->setX(static_cast<int>(kSingleX));
            token->setY(static_cast<int>(initY));
            token->name += "_1";
        } else {
            // Index 7 falls in column 2 of the second row: x is 75 + 2 * 96 = 267 and y is 144 +
            // 106 = 250. Every index from 5 up uses that second row, so the grid has room for ten.
            token->setX(static_cast<int>(kGridX) + R::GRID_SIZE * static_cast<int>(i % 5));
            token->setY(static_cast<int>(i < 5 ? initY : initY + R::GRID_SIZE + kRowGap));
            token->name += "_" + std::to_string(i);
        }
        prizeContent->addChild(token);
    }
    addChild(prizeContent);
}
