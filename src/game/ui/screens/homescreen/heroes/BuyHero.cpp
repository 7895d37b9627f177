/*
 * Puts the buy tab together when it comes on stage: the page layout places the pictures and
 * buttons, whose taps change the window state, and the sale list is created last with this window
 * as its owner.
 */
#include "ui/screens/homescreen/heroes/BuyHero.h"

#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/heroes/BuyHeroScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

// Tapping for the state already showing does nothing, so the window is not opened anew.
void go(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

}  // namespace

void BuyHero::onAddedToStage() {
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_BUYHERO);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_BUYHERO, name); };
    drawUI("bg_titleline", item("bg_titleline"));
    if (auto tab = drawBtn("tx_zuyong", item("tx_zuyong"))) tab->clickHandler = [] { go(R::WINDOW_STATUS_HIREHERO); };
    if (auto tab = drawBtn("tx_zhaohuan", item("tx_zhaohuan"))) tab->clickHandler = [] { go(R::STATE_SUMMON); };
    drawUI("tx_goumai", item("tx_goumai"));
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { go(R::WINDOW_STATUS_HOME); };
    // shared_from_this needs the window to be held by a shared_ptr already, so this could not be
    // done in a constructor.
    list = BuyHeroScroll::create("btn_infobox", shared_from_this());
}
