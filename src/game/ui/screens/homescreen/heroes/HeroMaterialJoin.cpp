/*
 * Builds the window when it reaches the stage: layout, title, tab buttons and back button, then
 * the scroll list, which loads its own data. The window also publishes itself in a static weak
 * pointer, through which the list later finds the place for a new hero's picture. Button handlers
 * lock a weak pointer first, so they do nothing once the window is gone.
 */
#include "ui/screens/homescreen/heroes/HeroMaterialJoin.h"

#include "data/MainData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/heroes/HeroMaterialJoinScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

void redirectUnlessThere(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

}  // namespace

void HeroMaterialJoin::onAddedToStage() {
    setY();
    // A newer window replaces the older one here, and the weak pointer keeps neither alive.
    heroMaterialJoin = std::static_pointer_cast<HeroMaterialJoin>(shared_from_this());
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SYNTHETISEFRAGMENT);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SYNTHETISEFRAGMENT, name); };

    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<HeroMaterialJoin>(weak.lock()); };
    drawUI("tx_suipian", item("tx_suipian"));
    if (auto b = drawBtn("tx_fenjie", item("tx_fenjie")))
        b->clickHandler = [self] {
            if (auto w = self()) w->goHeroCamp();
        };
    if (auto b = drawBtn("tx_tuandui", item("tx_tuandui")))
        b->clickHandler = [self] {
            if (auto w = self()) w->goMyTeam();
        };
    drawUI("bg_titleline", item("bg_titleline"));
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        b->clickHandler = [self] {
            if (auto w = self()) w->goToHome();
        };
    // No timer is needed here: create() itself waits for the fragment data and then for the panel
    // delay before it draws.
    list = HeroMaterialJoinScroll::create("bg_equipstonebox", container, childrens);
}

void HeroMaterialJoin::goToHome() {
    // Sets the window state directly, where the two tabs go through Misc::redirect.
    if (MainData::wStatus() != R::WINDOW_STATUS_HOME) MainData::setWStatus(R::WINDOW_STATUS_HOME);
}

void HeroMaterialJoin::goHeroCamp() {
    redirectUnlessThere(R::WINDOW_STATUS_HEROHOMESELL);
}

void HeroMaterialJoin::goMyTeam() {
    redirectUnlessThere(R::WINDOW_STATUS_MYTEAM);
}
