/*
 * Prepares the level window for the current mission type and hands over to the scroll list. The
 * type is settled first, since the page layout, the back target and the list's contents all follow
 * from it. The star places are filled in before the list is created, so they are ready when its
 * rows are drawn. Handlers hold window states, not the window, so they do not depend on its
 * lifetime.
 */
#include "ui/screens/homescreen/missions/SelectMissionLevel.h"

#include <functional>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/MissionTab.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr std::string_view kNormalTab = "tx_putong";
constexpr std::string_view kEliteTab = "tx_jingying";
constexpr std::string_view kActivityTab = "tx_huodong";
constexpr std::string_view kHeroTab = "tx_yingxiong";

const bool kSelectMissionLevelFresh = ResetRegistry::atFresh("SelectMissionLevel", [] {
    SelectMissionLevel::layoutInfo.reset();
    SelectMissionLevel::starPos.clear();
});

// An empty or unknown type fails here, which is how entry notices that no type has been chosen
// yet.
bool isKnownType(std::string_view type) {
    return type == R::MISSION_TYPE_EASY || type == R::MISSION_TYPE_NORMAL || type == R::MISSION_TYPE_HARD ||
           type == R::MISSION_TYPE_ACTIVITY;
}

}  // namespace

std::string_view SelectMissionLevel::pageOf(std::string_view type) {
    if (type == R::MISSION_TYPE_ACTIVITY) return R::PAGE_ACTIVITYCOUNTERPART;
    if (type == R::MISSION_TYPE_NORMAL) return R::PAGE_SUPERMISSION;
    if (type == R::MISSION_TYPE_HARD) return R::PAGE_HEROMISSION;
    return R::PAGE_MISSION;
}

// The activity case is tested on currentMissionType and comes first, because choosing an activity
// mission overwrites missionLevel with that mission's own level, which could otherwise lead back
// to a wrong tab.
int SelectMissionLevel::backTarget() {
    if (UserData::currentMissionType == R::MISSION_TYPE_ACTIVITY) return R::WINDOW_STATUS_ACTIVITYCOUNTERPART;
    if (UserData::missionLevel == R::MISSION_TYPE_NORMAL) return R::WINDOW_STATUS_SUPERMISSION;
    if (UserData::missionLevel == R::MISSION_TYPE_HARD) return R::STATE_HEROMISSION;
    return R::WINDOW_STATUS_MISSION;
}

void SelectMissionLevel::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    starPos = {{25, 4}, {47, 22}, {38, 46}, {11, 45}, {3, 21}};
    // A list reached before any tab was shown lists normal missions.
    if (!isKnownType(UserData::currentMissionType))
        UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
    // Brought into line again because an activity mission chosen earlier may have left its own
    // level here, and backTarget reads it.
    UserData::missionLevel = UserData::currentMissionType;
    const std::string_view page = pageOf(UserData::currentMissionType);
    layoutInfo = PageLayout::gamePageLayout(page);

    // Only the hero tab waits for the loading (so does the back button when it leads there).
    const auto go = [](int state) {
        // The test runs at the press, not when the button is made, so a hero tab that was inert
        // during the loading works afterwards.
        return [state] {
            if (state == R::STATE_HEROMISSION && !MissionTab::canLeaveTo(state)) return;
            Misc::redirect(state);
        };
    };
    const std::pair<std::string_view, int> buttons[] = {
        {kNormalTab, R::WINDOW_STATUS_MISSION},
        {kEliteTab, R::WINDOW_STATUS_SUPERMISSION},
        {kActivityTab, R::WINDOW_STATUS_ACTIVITYCOUNTERPART},
        {kHeroTab, R::STATE_HEROMISSION},
    };
    for (const auto& [picture, state] : buttons)
        if (auto button = drawBtn(picture, PageLayout::item(page, picture))) button->clickHandler = go(state);
    // backTarget is asked at the press, so the button follows the mission type as it then stands.
    if (auto back = drawBtn(R::UI_BUTTION_BACK, PageLayout::item(page, R::UI_BUTTION_BACK)))
        back->clickHandler = [go] { go(backTarget())(); };

    const std::string listName(R::UI_BG_MISSION);
    // This member keeps the list alive while it loads: its callbacks hold it only weakly, and it
    // joins the window's children only once it is built.
    list = SelectMissionLevelScroll::create(listName, PageLayout::item(page, listName), shared_from_this());
}
