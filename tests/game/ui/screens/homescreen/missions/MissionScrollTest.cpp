// The four mission tabs and their chapter list: which chapters each tab lists and how their rows read,
// the elite and hero gates, the buttons that wait for the loading, the chain that outlives its window,
// the place each tab keeps until the next sign-in, and what a person sees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/MissionTestEnv.h"
#include "ui/screens/homescreen/missions/ActivityMission.h"
#include "ui/screens/homescreen/missions/HeroMission.h"
#include "ui/screens/homescreen/missions/Mission.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/missions/SuperMission.h"
#include "ui/screens/homescreen/drawItem/MissionListItem.h"
#include "utils/ResetRegistry.h"

namespace {

using testing_support::requestsFor;

class MissionScrollTest : public testing_support::MissionTestEnv {
protected:
    std::shared_ptr<MissionScroll> chapters() const { return list<MissionScroll>(); }
    // The texts of the chapter row of that id.
    std::vector<std::string> rowTexts(const std::string& id) const {
        for (const auto& row : chapters()->itemArr)
            if (row->name() == id) return testing_support::textsUnder(*row);
        return {};
    }
    bool rowShows(const std::string& id, std::string_view text) const {
        for (const auto& t : rowTexts(id))
            if (t == text) return true;
        return false;
    }
    // Taps the button and lets the window switch happen.
    int tapAndSettle(const std::string& button) {
        stage().tapOn(button);
        seconds(0.2);
        frames(1);
        return MainData::wStatus();
    }
};

}  // namespace

TEST_F(MissionScrollTest, EachTabListsItsOpenChaptersNewestFirst) {
    struct Case {
        int state;
        int normal, elite, hero;
        std::vector<std::string> rows;
        std::string_view missionLevel;
        std::string_view energy;  // "" for titles alone
    };
    const Case cases[] = {
        // A new player: chapter 1 alone on every shared tab.
        {R::WINDOW_STATUS_MISSION, 1, 1, 1, {"1"}, "normal", "体力:5"},
        {R::WINDOW_STATUS_SUPERMISSION, 1, 1, 1, {"1"}, "elite", "体力:10"},
        {R::STATE_HEROMISSION, 1, 1, 1, {"1"}, "hero", "体力:15"},
        // The next normal mission inside chapter 3: chapters 3, 2, 1; the elite tab follows its own progress.
        {R::WINDOW_STATUS_MISSION, 11, 1, 1, {"3", "2", "1"}, "normal", "体力:5"},
        {R::WINDOW_STATUS_SUPERMISSION, 11, 6, 1, {"2", "1"}, "elite", "体力:10"},
        // Every normal mission passed: every chapter.
        {R::WINDOW_STATUS_MISSION, 15, 1, 1, {"3", "2", "1"}, "normal", "体力:5"},
        // Every activity chapter in table order, whatever the progress.
        {R::WINDOW_STATUS_ACTIVITYCOUNTERPART, 1, 1, 1, {"1", "2", "3", "4"}, "activity", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " normal " + std::to_string(c.normal));
        UserData::maxMissionID = c.normal;
        UserData::superMaxMissionID = c.elite;
        UserData::heroMaxMissionID = c.hero;
        open(c.state);
        ASSERT_TRUE(chapters());
        EXPECT_EQ(rows(*chapters()), c.rows);
        EXPECT_EQ(UserData::missionLevel, c.missionLevel);
        EXPECT_EQ(UserData::currentMissionType, c.missionLevel);
        EXPECT_TRUE(MainData::isLoaderComplete);
        const std::string first = c.rows.front();
        if (c.energy.empty()) {
            EXPECT_EQ(rowTexts(first).size(), 1u);  // the title alone
        } else {
            EXPECT_TRUE(rowShows(first, c.energy));
        }
        // The row takes taps on its background only, named after the chapter.
        auto bg = stage().find("bg_" + first);
        ASSERT_TRUE(bg);
        EXPECT_TRUE(bg->touchable());
    }
}

TEST_F(MissionScrollTest, AChapterIsPassedOnceItsLastMissionIsBelowTheNextId) {
    UserData::maxMissionID = 11;
    open(R::WINDOW_STATUS_MISSION);
    EXPECT_TRUE(rowShows("3", "新开启"));
    EXPECT_TRUE(rowShows("2", "已通关"));
    EXPECT_TRUE(rowShows("1", "已通关"));
    UserData::maxMissionID = 15;
    open(R::WINDOW_STATUS_MISSION);
    for (const char* id : {"3", "2", "1"}) EXPECT_TRUE(rowShows(id, "已通关")) << id;

    const auto& chapter2 = (*MissionData::missionArray)[1];
    const struct {
        std::string_view type;
        int next;
        bool passed;
    } cases[] = {{"normal", 9, false},
                 {"normal", 10, true},
                 {"elite", 10, true},
                 {"hero", 9, false},
                 {"activity", 99, false}};
    for (const auto& c : cases) {
        UserData::maxMissionID = UserData::superMaxMissionID = UserData::heroMaxMissionID = c.next;
        EXPECT_EQ(MissionScroll::isPassed(*chapter2, c.type), c.passed) << c.type << " " << c.next;
    }
}

TEST_F(MissionScrollTest, EliteAndHeroChaptersOpenOnceTheTypeBeforeHasLeftThem) {
    struct Case {
        int state;
        int normal, elite;
        int chapter;
        const char* refusal;  // "" passes
    };
    const Case cases[] = {
        // A new player: elite chapter 1 waits for the normal chapter 1.
        {R::WINDOW_STATUS_SUPERMISSION, 1, 1, 1, "请先通关普通难度的章节：\n双叉岭"},
        // The next normal id inside chapter 3: chapters 1 and 2 pass, chapter 3 is refused.
        {R::WINDOW_STATUS_SUPERMISSION, 11, 11, 1, ""},
        {R::WINDOW_STATUS_SUPERMISSION, 11, 11, 2, ""},
        {R::WINDOW_STATUS_SUPERMISSION, 11, 11, 3, "请先通关普通难度的章节：\n黑风山"},
        // Only the last normal mission left, or none: nothing is refused.
        {R::WINDOW_STATUS_SUPERMISSION, 14, 11, 3, ""},
        {R::WINDOW_STATUS_SUPERMISSION, 15, 11, 3, ""},
        // The hero tab follows the elite progress.
        {R::STATE_HEROMISSION, 15, 6, 1, ""},
        {R::STATE_HEROMISSION, 15, 6, 2, "请先通关精英难度的章节：\n鹰愁涧"},
        // The normal and activity tabs have no gate.
        {R::WINDOW_STATUS_MISSION, 1, 1, 3, ""},
        {R::WINDOW_STATUS_ACTIVITYCOUNTERPART, 1, 1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " chapter " + std::to_string(c.chapter));
        UserData::maxMissionID = c.normal;
        UserData::superMaxMissionID = c.elite;
        const auto refusal = MissionScroll::gateRefusal(c.chapter, c.state);
        EXPECT_EQ(refusal.value_or(""), c.refusal);
    }

    // On screen: the refused tap leaves the window with its dialog; only the chosen chapter changed.
    UserData::maxMissionID = UserData::superMaxMissionID = 11;
    UserData::currentSelectType = 1;
    open(R::WINDOW_STATUS_SUPERMISSION);
    ASSERT_TRUE(stage().tapOn("bg_3"));
    seconds(0.2);
    frames(1);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SUPERMISSION);
    EXPECT_EQ(UserData::currentSelectType, 3);
    EXPECT_EQ(dialogText(), "请先通关普通难度的章节：\n黑风山");
    closeDialogs();
    // Names that are not a chapter's are ignored.
    ASSERT_TRUE(chapters());
    for (const char* name : {"", "bg_", "bg_captal", "canvas", "bg_2x", "head2"}) {
        UserData::currentSelectType = 7;
        chapters()->onClickMission(name);
        EXPECT_EQ(UserData::currentSelectType, 7) << name;
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SUPERMISSION) << name;
    }
    // A passing chapter opens the level list 120 ms after the tap.
    ASSERT_TRUE(stage().tapOn("bg_2"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SUPERMISSION);
    seconds(0.15);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
    EXPECT_EQ(UserData::currentSelectType, 2);
}

TEST_F(MissionScrollTest, TheButtonsWaitForTheRequestsAndForTheList) {
    // The fragments are asked for: the list waits for their answer.
    UserData::FragmentDatasArr.reset();
    open(R::WINDOW_STATUS_MISSION);
    ASSERT_EQ(requestsFor(http(), "hero_material").size(), 1u);
    EXPECT_TRUE(MainData::isLoading);
    EXPECT_FALSE(MainData::isLoaderComplete);
    EXPECT_FALSE(chapters());
    for (const char* button : {"tx_jingying", "tx_huodong", "tx_yingxiong", "tx_back"})
        EXPECT_EQ(tapAndSettle(button), R::WINDOW_STATUS_MISSION) << button;
    // Its own tab is a picture.
    EXPECT_EQ(tapAndSettle("tx_putong"), R::WINDOW_STATUS_MISSION);

    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0,"item":[]})"));
    seconds(0.2);  // the waiting dialog goes at its next tick
    EXPECT_FALSE(MainData::isLoading);
    ASSERT_TRUE(chapters());
    EXPECT_TRUE(MainData::isLoaderComplete);
    // A request in flight alone holds the buttons too.
    DataBridge::heroMaterial([](const URLRequestOperation&) {});
    EXPECT_TRUE(MainData::isLoading);
    stage().tapOn("tx_jingying");
    seconds(0.15);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_MISSION);
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0,"item":[]})"));
    seconds(0.2);
    EXPECT_EQ(tapAndSettle("tx_jingying"), R::WINDOW_STATUS_SUPERMISSION);
    seconds(0.6);
    EXPECT_EQ(tapAndSettle("tx_back"), R::WINDOW_STATUS_HOME);
}

TEST_F(MissionScrollTest, ARefusedRequestLeavesTheListUndrawnButTheBottomMenuLeadsAway) {
    UserData::FragmentDatasArr.reset();
    open(R::WINDOW_STATUS_SUPERMISSION);
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":110,"msg":"no_data"})"));
    frames(2);
    EXPECT_FALSE(chapters());
    EXPECT_FALSE(MainData::isLoaderComplete);
    EXPECT_EQ(tapAndSettle("tx_putong"), R::WINDOW_STATUS_SUPERMISSION);
    closeDialogs();
    EXPECT_EQ(tapAndSettle(std::string(R::UI_BUTTON_HOME)), R::WINDOW_STATUS_HOME);
}

TEST_F(MissionScrollTest, AChainThatEndsAfterItsWindowHasGoneDrawsNothingButFreesTheButtons) {
    UserData::FragmentDatasArr.reset();
    UserData::maxMissionID = 11;
    open(R::WINDOW_STATUS_MISSION);
    const auto pending = http().last()->id;
    UserData::userMission.clear();
    // Left through the bottom menu while the fragments are on their way.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(2);
    ASSERT_FALSE(window<Mission>());
    EXPECT_FALSE(MainData::isLoaderComplete);
    ASSERT_TRUE(http().complete(pending, R"({"ret":0,"item":[]})"));
    frames(2);
    EXPECT_TRUE(MainData::isLoaderComplete);
    EXPECT_TRUE(UserData::userMission.empty());
    EXPECT_FALSE(stage().find("bg_captal"));
}

TEST_F(MissionScrollTest, AnEmptyChapterListDrawsNothingAndTheButtonsStayInert) {
    installChapters({});
    open(R::WINDOW_STATUS_MISSION);
    EXPECT_TRUE(UserData::userMission.empty());
    EXPECT_FALSE(chapters());
    EXPECT_FALSE(MainData::isLoaderComplete);
    EXPECT_EQ(tapAndSettle("tx_jingying"), R::WINDOW_STATUS_MISSION);
}

TEST_F(MissionScrollTest, TheSharedTabsKeepTheirPlaceUntilTheNextSignIn) {
    // 25 chapters: two pages.
    installChapters(std::vector<int>(25, 1));
    UserData::maxMissionID = UserData::superMaxMissionID = UserData::heroMaxMissionID = 26;
    struct Case {
        int state;
        int page;
        double offset;
    };
    const Case left[] = {
        {R::WINDOW_STATUS_MISSION, 1, -120},
        {R::WINDOW_STATUS_SUPERMISSION, 1, -40},
        {R::STATE_HEROMISSION, 0, -200},
        {R::WINDOW_STATUS_ACTIVITYCOUNTERPART, 0, -60},
    };
    for (const Case& c : left) {
        open(c.state);
        ASSERT_TRUE(chapters());
        chapters()->currentPage = c.page;
        chapters()->scrollSprite->setY(static_cast<float>(c.offset));
    }
    open(R::WINDOW_STATUS_HOME);
    EXPECT_EQ(MissionScroll::keepCurrentPanel, 1);
    EXPECT_DOUBLE_EQ(MissionScroll::keepPrevY, -120);
    EXPECT_EQ(MissionScroll::superMissionCurrentPanel, 1);
    EXPECT_DOUBLE_EQ(MissionScroll::heroMissionY, -200);
    for (const Case& c : left) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        open(c.state);
        const bool kept = c.state != R::WINDOW_STATUS_ACTIVITYCOUNTERPART;
        EXPECT_EQ(chapters()->currentPage, kept ? c.page : 0);
        EXPECT_DOUBLE_EQ(chapters()->offset(), kept ? c.offset : 0);
    }
    // A new sign-in: every tab opens at the top of its first page.
    open(R::WINDOW_STATUS_HOME);
    ResetRegistry::relogin();
    UserData::taskDatas = TaskData::readTable();
    UserData::FragmentDatasArr.emplace();
    MissionData::missionStarArr.emplace();
    MissionData::isGetMissionCount = true;
    for (const Case& c : left) {
        open(c.state);
        ASSERT_TRUE(chapters());
        EXPECT_EQ(chapters()->currentPage, 0);
        EXPECT_DOUBLE_EQ(chapters()->offset(), 0);
    }
}

TEST_F(MissionScrollTest, ScreenshotsOfTheFourTabs) {
    UserData::maxMissionID = 11;
    UserData::superMaxMissionID = 6;
    const struct {
        int state;
        const char* file;
    } tabs[] = {{R::WINDOW_STATUS_MISSION, "mission_normal.png"},
                {R::WINDOW_STATUS_SUPERMISSION, "mission_elite.png"},
                {R::STATE_HEROMISSION, "mission_hero.png"},
                {R::WINDOW_STATUS_ACTIVITYCOUNTERPART, "mission_activity.png"}};
    for (const auto& t : tabs) {
        open(t.state);
        ASSERT_TRUE(chapters()) << t.file;
        screenshot(t.file);
    }
}
