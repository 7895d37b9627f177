/*
 * Draws the sale page's title and navigation buttons at once and leaves the list to a timer. The
 * timer's id is kept in listTimer_, where 0 means none is pending: the callback zeroes it before
 * building the list, and the destructor cancels whatever is still waiting. Each button leads to
 * another window status through go.
 */
#include "ui/screens/homescreen/equipment/SellEquip.h"

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"

namespace {

// Asking for the current status is a no-op.
void go(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

engine::Application* runtime() {
    return Game::game ? Game::game->app : nullptr;
}

}  // namespace

SellEquip::~SellEquip() {
    if (listTimer_ != 0) {
        if (auto* app = runtime()) app->clearTimeout(listTimer_);
    }
}

void SellEquip::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    // This captive selection is shared static state of another list; entering the page empties it.
    SelectSwallowCaptiveScroll::selectSwallowPrisonerArr.clear();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SellEQUIP);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SellEQUIP, name); };

    drawUI(R::UI_TX_SELL_SMALL, item(R::UI_TX_SELL_SMALL));
    const std::pair<std::string_view, int> buttons[] = {
        {R::UI_BG_HEROEQUIP_BAG, R::WINDOW_STATUS_EQUIPBAG},
        {R::UI_BG_HEROEQUIP_SYNTHETIZE, R::WINDOW_STATUS_EQUIPJOIN},
        {R::UI_BG_HEROEQUIP_TITLE, R::WINDOW_STATUS_HEROEQUIP},
        {R::UI_TX_FRAGMENT, R::STATE_EQUIPMATERIAL},
        {R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME},
    };
    for (const auto& [name, state] : buttons) {
        // The handler outlives this loop and the local array, so it keeps its own copy of the
        // status.
        const int target = state;
        drawBtn(name, item(name))->clickHandler = [target] { go(target); };
    }

    // The timer holds the window weakly, so a pending list neither keeps a closed window alive nor
    // is built for one.
    std::weak_ptr<GameObject> weak = weak_from_this();
    auto add = [weak] {
        if (auto window = std::static_pointer_cast<SellEquip>(weak.lock())) {
            window->listTimer_ = 0;
            window->addList();
        }
    };
    // Without a running application there is no clock to wait on, so the list is built
    // immediately.
    if (auto* app = runtime())
        listTimer_ = app->setTimeout(R::ADDPANELTIME, add);
    else
        add();
}

void SellEquip::addList() {
    list = EquipBagScroll::create(std::string(R::UI_BG_PAGE_GROUND), PageLayout::item(R::PAGE_SellEQUIP, R::UI_BG_PAGE_GROUND),
                                  container, childrens, layoutInfo, [] { go(R::WINDOW_STATUS_HOME); });
}
