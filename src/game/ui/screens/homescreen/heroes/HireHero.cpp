/*
 * Draws the title line, tabs and back button when the window reaches the stage, then builds the
 * rent list after a short delay. Navigation goes through one helper that skips the state already
 * current. The button handlers capture nothing, so they do not depend on the window's lifetime,
 * while the delayed step holds the window weakly.
 */
#include "ui/screens/homescreen/heroes/HireHero.h"

#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/heroes/HireHeroScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

void go(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

}  // namespace

void HireHero::onAddedToStage() {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_HIREHERO);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_HIREHERO, name); };
    drawUI("bg_titleline", item("bg_titleline"));
    drawUI("tx_zuyong", item("tx_zuyong"));
    if (auto tab = drawBtn("tx_zhaohuan", item("tx_zhaohuan"))) tab->clickHandler = [] { go(R::STATE_SUMMON); };
    if (auto tab = drawBtn("tx_goumai", item("tx_goumai"))) tab->clickHandler = [] { go(R::WINDOW_STATUS_BUYHERO); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { go(R::WINDOW_STATUS_HOME); };
    std::weak_ptr<GameObject> self = weak_from_this();
    const auto build = [self] {
        auto window = std::static_pointer_cast<HireHero>(self.lock());
        // By the time the timer fires the window may be destroyed, released but still referenced,
        // or already have its list; each case ends the step.
        if (window && !window->isReleased() && !window->list)
            window->list = HireHeroScroll::create("btn_infobox", window);
    };
    // With no application to run a timer, the list is built straight away.
    if (auto* app = Game::game ? Game::game->app : nullptr) app->setTimeout(R::ADDPANELTIME, build);
    else build();
}
