/*
 * Builds the team window in one of two forms, depending on whether the player came from the war
 * preparation window. From there it shows only a title and the list; otherwise it also offers the
 * fragment and decomposition tabs. Leaving goes through the list: the back button calls the list's
 * onBack, and the list holds a callback to goToHome. Handlers and callback lock a weak pointer, so
 * none of them keeps the window alive.
 */
#include "ui/screens/homescreen/heroes/MyTeam.h"

#include "data/MainData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/MyTeamScroll.h"

namespace {

void redirectUnlessThere(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

}  // namespace

void MyTeam::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_MYTEAM);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_MYTEAM, name); };
    // Read once on entry and kept, so the tabs drawn now and the way out chosen later by goToHome
    // agree even if wLastStatus changes in between.
    fromWarReady = MainData::wLastStatus == R::WINDOW_STATUS_WARREADY;

    std::weak_ptr<GameObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MyTeam>(weak.lock()); };
    if (fromWarReady) {
        drawUI("tx_wodetuandui", item("tx_wodetuandui"));
    } else {
        drawUI("tx_tuandui", item("tx_tuandui"));
        if (auto b = drawBtn("tx_suipian", item("tx_suipian")))
            b->clickHandler = [self] {
                if (auto w = self()) w->goSynthetiseFragment();
            };
        if (auto b = drawBtn("tx_fenjie", item("tx_fenjie")))
            b->clickHandler = [self] {
                if (auto w = self()) w->goHeroCamp();
            };
    }
    // The list gets the way out as a callback, so it can decide when the window is left.
    list = MyTeamScroll::create(std::string(R::UI_BG_PAGE_GROUND), container, childrens, layoutInfo, fromWarReady,
                                [self] {
                                    if (auto w = self()) w->goToHome();
                                });
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        b->clickHandler = [self] {
            auto w = self();
            // Goes to the list rather than straight to goToHome, so the list has its say before
            // the window closes.
            if (w && w->list) w->list->onBack();
        };
    // Called last, when the list and all the buttons have been made.
    NewbieCheck::selectTeam();
}

void MyTeam::goToHome() {
    // Returns to where the player came from: the war preparation window if that was the last state
    // on entry, the hub otherwise.
    redirectUnlessThere(fromWarReady ? R::WINDOW_STATUS_WARREADY : R::WINDOW_STATUS_HOME);
}

void MyTeam::goHeroCamp() {
    redirectUnlessThere(R::WINDOW_STATUS_HEROHOMESELL);
}

void MyTeam::goSynthetiseFragment() {
    redirectUnlessThere(R::WINDOW_STATUS_SYNTHETISEFRAGMENT);
}
