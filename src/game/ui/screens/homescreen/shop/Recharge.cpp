/*
 * Sets up the recharge window: menu, title and two navigation buttons first, then the list, which
 * fills itself in later. The button handlers use only the global status and skip the switch if
 * their target is already the current one.
 */
#include "ui/screens/homescreen/shop/Recharge.h"

#include <string>

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/shop/RechargeScroll.h"

void Recharge::onAddedToStage() {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    setY();
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_RECHARGE, name); };
    drawUI(R::UI_BUTTON_EXCHANGE, item(R::UI_BUTTON_EXCHANGE));
    if (auto shop = drawBtn(R::UI_BG_SHOP_TITLE, item(R::UI_BG_SHOP_TITLE))) shop->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_SHOP) MainData::setWStatus(R::WINDOW_STATUS_SHOP);
    };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HOME) MainData::setWStatus(R::WINDOW_STATUS_HOME);
    };
    const std::string listName(R::UI_BG_MISSION);
    // The window owns the list, while the list keeps the window only weakly, so the two don't keep
    // each other alive.
    list = RechargeScroll::create(listName, shared_from_this());
}
