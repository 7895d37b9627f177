/*
 * Sets up the team picker and links its two ways out: the list and the back button share one
 * callback, which ends in goBack and returns to the state the picker was opened from.
 */
#include "ui/screens/homescreen/arena/SelectSocietyTeam.h"

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"

void SelectSocietyTeam::onAddedToStage() {
    setY();
    // Copied on entry, so later changes of wLastStatus do not alter the way back.
    caller_ = MainData::wLastStatus;
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SELECTSOCIETYTEAM, name); };
    drawUI(std::string(R::UI_SOCIETY_TEAM_MEMBER), item(R::UI_SOCIETY_TEAM_MEMBER));

    std::weak_ptr<GameObject> weak = weak_from_this();
    auto back = [weak] {
        if (auto w = std::static_pointer_cast<SelectSocietyTeam>(weak.lock())) w->goBack();
    };
    list = SelectSocietyTeamScroll::create(std::string(R::UI_BG_PAGE_GROUND), container, childrens,
                                           PageLayout::gamePageLayout(R::PAGE_SELECTSOCIETYTEAM), back);
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) b->clickHandler = back;
}

void SelectSocietyTeam::goBack() {
    // Once the state has left the picker, another call does nothing and cannot redirect twice.
    if (MainData::wStatus() == R::STATE_SELECTSOCIETYTEAM) Misc::redirect(caller_);
}
