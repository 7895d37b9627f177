/*
 * Builds the window when it reaches the stage: title, back button and the two tab buttons at once,
 * the list after a delay of R::ADDPANELTIME. Each button leads through its handler to a small
 * navigation method, which changes the window state only when it differs. The handlers and the
 * delayed step hold the window weakly, so a click or timer that outlives it does nothing.
 */
#include "ui/screens/homescreen/heroes/HeroHomeSell.h"

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/heroes/HeroHomeScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

// Asking for the state already shown is dropped, so a repeated click does not start a second
// redirect.
void redirectUnlessThere(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

}  // namespace

void HeroHomeSell::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_HEROHOMESELL);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_HEROHOMESELL, name); };

    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<HeroHomeSell>(weak.lock()); };
    drawUI("tx_fenjie", item("tx_fenjie"));
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        b->clickHandler = [self] {
            if (auto w = self()) w->onBack();
        };
    if (auto b = drawBtn("tx_suipian", item("tx_suipian")))
        b->clickHandler = [self] {
            if (auto w = self()) w->goSynthetiseFragment();
        };
    if (auto b = drawBtn("tx_tuandui", item("tx_tuandui")))
        b->clickHandler = [self] {
            if (auto w = self()) w->goMyTeam();
        };

    // Without a running application there is no timer to wait on, so the list is built at once.
    auto* app = Game::game ? Game::game->app : nullptr;
    if (!app) {
        addList();
        return;
    }
    app->setTimeout(R::ADDPANELTIME, [weak] {
        auto w = std::static_pointer_cast<HeroHomeSell>(weak.lock());
        // The window can be gone, or still alive but off the stage, when the timer fires; in both
        // cases no list is built.
        if (w && w->container->stage()) w->addList();
    });
}

void HeroHomeSell::addList() {
    // A second call keeps the list already made.
    if (list) return;
    list = HeroHomeScroll::create(std::string(R::UI_BG_PAGE_GROUND), container, childrens, layoutInfo);
}

void HeroHomeSell::onBack() {
    redirectUnlessThere(R::WINDOW_STATUS_HOME);
}

void HeroHomeSell::goSynthetiseFragment() {
    redirectUnlessThere(R::WINDOW_STATUS_SYNTHETISEFRAGMENT);
}

void HeroHomeSell::goMyTeam() {
    redirectUnlessThere(R::WINDOW_STATUS_MYTEAM);
}
