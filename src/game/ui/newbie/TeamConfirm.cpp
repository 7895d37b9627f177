/*
 * Lays pictures of the team window's lower part over the screen and turns one tap into a team
 * upload. The tap fills the slots and sends the team, and the answer comes back through
 * setTeamCall, which ends the step. The flag isTimeDelayed spans the time between the two and
 * blocks a second upload.
 */
#include "ui/newbie/TeamConfirm.h"

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"

void TeamConfirm::init() {
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole(kSetButton, [self] {
        if (auto step = std::static_pointer_cast<TeamConfirm>(self.lock())) step->tap();
    });
}

void TeamConfirm::show() {
    if (auto strip = Misc::addBottomBackGround()) {
        strip->setTouchable(false);
        container->addChild(strip);
    }
    for (const float y : {277.0f, 412.0f}) {
        if (auto tick = draw(R::UI_ICON_SELECTICON, R::ATLAS_UI_2, false)) tick->setPosition(520, y);
    }
    for (const auto buttonName : {R::UI_TX_SHEZHIMIDDLE, R::UI_BTN_CANCEL}) {
        auto button = Misc::drawBtn(buttonName, PageLayout::item(R::PAGE_MYTEAM, buttonName));
        // A null button or one with an empty name is skipped, and the overlay still opens without
        // it.
        if (!button || button->name.empty()) continue;
        button->container->setTouchable(false);
        addChild(button);
    }
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(false);
    NewbieBase::show();
}

void TeamConfirm::layout() {
    addExplain("guide_team_confirm", 552, 80, 40, 440);
    addPointer(328, 130, 864);
}

void TeamConfirm::tap() {
    if (MainData::isTimeDelayed) return;
    MainData::isTimeDelayed = true;
    const auto& roster = UserData::heroDatas;
    for (int slot = 0; slot < 2; ++slot) {
        // A roster of one hero fills slot 0 only, and an absent or empty one changes no slot; the
        // upload goes out either way.
        if (roster && static_cast<int>(roster->size()) > slot) UserData::team.addMember((*roster)[slot], slot);
    }
    std::weak_ptr<GameObject> self = weak_from_this();
    DataBridge::set_team2(engine::Json{{"team", HeroData::teamText()}}, [self](const URLRequestOperation& answer) {
        auto step = std::static_pointer_cast<TeamConfirm>(self.lock());
        // With the step gone, setTeamCall does not run, so the latch has to be released here.
        if (!step || step->isReleased()) {
            MainData::isTimeDelayed = false;
            return;
        }
        step->setTeamCall(answer);
    });
}

void TeamConfirm::setTeamCall(const URLRequestOperation& answer) {
    MainData::isTimeDelayed = false;
    // Null data keeps the step up with the latch already free, so the tap can be repeated.
    if (answer.data().is_null()) return;
    die = true;
    ShowUserInfo::drawUserHead();
    MainData::setWStatus(R::WINDOW_STATUS_WARREADY);
}
