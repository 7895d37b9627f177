// The three task tabs and the achievement page: the rows of each tab and their order, the pages each
// tab keeps, the claim with its latch and energy questions, the daily tab's new-day reload, and what
// a person sees.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Juggler.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/shop/Achievement.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/shop/TaskDaily.h"
#include "ui/screens/homescreen/shop/TaskNewbie.h"
#include "ui/screens/homescreen/shop/TaskNormal.h"
#include "ui/screens/homescreen/shop/TaskScroll.h"
#include "utils/TableRows.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

// Opens the task tabs and the achievement page in a home screen and follows a claim from the
// tapped box to the completed request. SetUp() loads the real task table and stamps it with the
// current server day, so a tab can build its list without asking the server. Tests change the
// tasks first, through claimable() or by editing UserData::taskDatas, and call open() afterwards,
// because the rows are drawn from that shared list. TaskData, UserData and TaskScroll hold static
// state that outlives a window, which is how pages and counters carry over between openings. The
// latch MainData::isTimeDelayed is checked around the claims.
class TaskWindowsTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        // What the list loads first is at hand: the warehouse, the bead table, the mission tables.
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::baseVit = VitData::records(TableRows::fromFile(DataAssets::VitXml));
        MissionData::missionStarArr.emplace();
        MissionData::isGetMissionCount = true;
        MissionData::getMissionInfo([] {});
        // A fresh table for each test, since claims and the tests themselves remove tasks from the
        // list.
        UserData::taskDatas = TaskData::readTable();
        // Marks the tasks as loaded today; with any other value the daily tab asks the server and
        // builds no list until the answer is in.
        TaskData::preTaskDate = SystemData::getDateSystem();
        UserData::userInfo.setLevel(12);
        // Neither empty nor full, the middle case in which an energy reward asks before it is
        // claimed.
        UserData::userInfo.setEnergy(50);
    }
    // Gives null when the window that came up is not a TaskWindow, so tests check the result or
    // cast it further.
    std::shared_ptr<TaskWindow> open(int state) {
        MainData::setWStatus(state);
        openHome();
        seconds(0.5);  // the rows slide in
        return std::dynamic_pointer_cast<TaskWindow>(home()->currentWindow);
    }
    // State 1 is what puts a task at the front of its tab and gives its row a box to tap.
    static void claimable(std::initializer_list<const char*> codes) {
        for (const char* code : codes) TaskData::setTask(code, 1);
    }
    static std::vector<std::string> codes(const TaskScroll& list) {
        std::vector<std::string> out;
        for (const auto& t : list.rows) out.push_back(t->code);
        return out;
    }
    // Builds the name of the tap box from the task's id. The task has to be in the list still:
    // after a claim getTask() gives null, so ask for the box beforehand.
    std::string boxOf(std::string_view code) {
        return std::string(R::ITEMNAME) + "yes" + std::to_string(TaskData::getTask(code)->id);
    }
    // Counts answered claims too, so the number never drops within a test.
    size_t claims() { return requestsFor(http(), "take_task").size(); }
    // Unlike a check for an open dialog, this also returns a closed one that is still a child.
    std::shared_ptr<BaseDialog> dialog(std::string_view name) {
        return std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
    }
};

}  // namespace

TEST_F(TaskWindowsTest, EachTabListsItsTypeClaimableFirstThenByLevel) {
    // Named with level 10 first on purpose: the expected order 5, 10 then proves that claimable
    // rows are sorted by level too, with the unclaimed 15 and 20 behind them.
    claimable({"player_level_10", "player_level_5"});
    auto window = open(R::STATE_ASSIGNMENTNORMALREWARD);
    ASSERT_TRUE(std::dynamic_pointer_cast<TaskNormal>(window));
    ASSERT_TRUE(window->list && window->list->isBuilt);
    const auto rows = codes(*window->list);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
              (std::vector<std::string>{"player_level_5", "player_level_10", "player_level_15", "player_level_20"}));
    EXPECT_EQ(window->getChildByName("btn_infobox"), window->list);
    // The level is put into the description.
    EXPECT_TRUE(testing_support::showsText(*window->container, "用户等级提升至15级"));

    window = open(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    ASSERT_TRUE(std::dynamic_pointer_cast<TaskNewbie>(window));
    // The task type decides the tab: 1 for this one, 2 for the daily one, 3 for the level tasks.
    for (const auto& t : window->list->rows) EXPECT_EQ(t->type, 1) << t->code;
    window = open(R::STATE_ASSIGNMENTDAILYREWARD);
    ASSERT_TRUE(std::dynamic_pointer_cast<TaskDaily>(window));
    for (const auto& t : window->list->rows) EXPECT_EQ(t->type, 2) << t->code;
}

TEST_F(TaskWindowsTest, TheOtherTabsAndTheBackButtonLeaveThroughTheListsAnimation) {
    struct Case {
        int from;
        const char* button;
        int to;
    };
    const Case cases[] = {
        {R::WINDOW_STATUS_ASSIGNMENTREWARD, "tx_meirijiangli", R::STATE_ASSIGNMENTDAILYREWARD},
        {R::WINDOW_STATUS_ASSIGNMENTREWARD, "tx_putongjiangli", R::STATE_ASSIGNMENTNORMALREWARD},
        {R::STATE_ASSIGNMENTDAILYREWARD, "tx_xinshoujiangli", R::WINDOW_STATUS_ASSIGNMENTREWARD},
        {R::STATE_ASSIGNMENTNORMALREWARD, "tx_meirijiangli", R::STATE_ASSIGNMENTDAILYREWARD},
        {R::STATE_ASSIGNMENTNORMALREWARD, "tx_back", R::WINDOW_STATUS_HOME},
    };
    for (const Case& c : cases) {
        open(c.from);
        ASSERT_TRUE(stage().tapOn(c.button)) << c.button;
        // Right after the tap the old status must still stand, as the list first plays its way
        // out; 0.15 s later the new one is in place.
        EXPECT_EQ(MainData::wStatus(), c.from) << c.button;
        seconds(0.15);
        EXPECT_EQ(MainData::wStatus(), c.to) << c.button;
    }
    // The own tab is a picture: it does nothing.
    open(R::STATE_ASSIGNMENTDAILYREWARD);
    // The result of the tap is left unchecked, because a plain picture need not accept one. What
    // counts is that the status stays the same.
    stage().tapOn("tx_meirijiangli");
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_ASSIGNMENTDAILYREWARD);
}

TEST_F(TaskWindowsTest, EachTabReopensOnItsOwnPageAtTheTop) {
    auto window = open(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    // More than 20 rows also guarantees that rows[20], read at the end, exists.
    ASSERT_GT(window->list->rows.size(), 20u);  // two pages
    EXPECT_EQ(window->list->currentPage, 0);
    // Set directly in place of turning the page; leaving the tab is what stores it in newbiePanel.
    window->list->currentPage = 1;
    open(R::STATE_ASSIGNMENTDAILYREWARD);
    EXPECT_EQ(TaskScroll::newbiePanel, 1);
    EXPECT_EQ(TaskScroll::keepCurrentPanel, 0);
    window = open(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    EXPECT_EQ(window->list->currentPage, 1);
    // Only the page is remembered, not how far it was scrolled.
    EXPECT_FLOAT_EQ(static_cast<float>(window->list->offset()), 0);
    // The first row of the second page.
    EXPECT_EQ(window->list->itemArr.front()->name(), std::to_string(window->list->rows[20]->id));
}

TEST_F(TaskWindowsTest, ClaimingTakesOneTapAtATimeAndRowsInHandIgnoreTaps) {
    claimable({"newbie_battle", "newbie_buy_hero"});
    // Starting from zero makes the 20000 checked below exactly the reward.
    UserData::userInfo.setGold(0);
    auto window = open(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    EXPECT_EQ(window->list->rows.front()->code, "newbie_battle");
    // A row in hand has no box to tap.
    EXPECT_FALSE(stage().find(std::string(R::ITEMNAME) + "yes" + std::to_string(TaskData::getTask("newbie_equip")->id)));
    ASSERT_TRUE(stage().tapOn(boxOf("newbie_battle")));
    // Tapped before any frame has run, so the second claim meets the latch that the first has just
    // taken and is dropped.
    ASSERT_TRUE(stage().tapOn(boxOf("newbie_buy_hero")));
    frames(1);
    ASSERT_EQ(claims(), 1u);
    EXPECT_EQ(requestParams(requestsFor(http(), "take_task")[0])["code"], "newbie_battle");
    EXPECT_TRUE(MainData::isTimeDelayed);
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0})"));
    frames(2);
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The answer holds only "ret", so the gold comes from the task's own reward, added by the
    // client.
    EXPECT_EQ(UserData::userInfo.gold(), 20000);
    // The claimed task leaves both the rows and the task list, and the next claimable one moves up
    // in the open window.
    EXPECT_EQ(window->list->rows.front()->code, "newbie_buy_hero");
    EXPECT_FALSE(TaskData::getTask("newbie_battle"));
    // A tapped id without a task frees the buttons and sends nothing.
    window->list->taskClick("bg_yes999");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(claims(), 1u);
}

TEST_F(TaskWindowsTest, AnEnergyRewardAsksFirstUnlessTheEnergyIsEmpty) {
    setLanguage({{"enery_is_full", "体力已满"}, {"enery_is_not_full", "体力未满，确定领取吗？"}});
    struct Case {
        int energy;
        const char* dialog;  // "" none
        size_t claims;
    };
    // Full energy gets a notice and no claim, partly filled energy a question, and empty energy a
    // claim at once with no dialog.
    const Case cases[] = {{120, "confirmationDialog", 0}, {50, "selectDialog", 0}, {0, "", 1}};
    for (const Case& c : cases) {
        // Each case runs in a rebuilt environment so that claims() starts at zero; otherwise the
        // claim of the last case would be counted again further down.
        SetUp();
        UserData::userInfo.setEnergy(c.energy);
        claimable({"daily_login_energy"});
        open(R::STATE_ASSIGNMENTDAILYREWARD);
        ASSERT_TRUE(stage().tapOn(boxOf("daily_login_energy"))) << c.energy;
        frames(1);
        EXPECT_EQ(claims(), c.claims) << c.energy;
        if (*c.dialog) {
            auto d = dialog(c.dialog);
            ASSERT_TRUE(d) << c.energy;
            // The latch is held while the dialog waits, so both ways out, OK on the notice and
            // Cancel on the question, have to free it.
            EXPECT_TRUE(MainData::isTimeDelayed) << c.energy;
            (c.energy == 120 ? d->doOk : d->doCancel)();
            EXPECT_FALSE(MainData::isTimeDelayed) << c.energy;
        }
        TearDown();
    }
    // Pairs with the TearDown() that gtest runs after the test body.
    SetUp();
    UserData::userInfo.setEnergy(50);
    claimable({"daily_login_energy"});
    open(R::STATE_ASSIGNMENTDAILYREWARD);
    ASSERT_TRUE(stage().tapOn(boxOf("daily_login_energy")));
    frames(1);
    dialog("selectDialog")->doOk();
    EXPECT_EQ(claims(), 1u);
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0})"));
    frames(2);
    // From 50 the energy ends at 120, the same value that the first case treats as full.
    EXPECT_EQ(UserData::userInfo.energy(), 120);
}

TEST_F(TaskWindowsTest, AListWithoutTasksSaysSoButEmptiedByAClaimItDoesNot) {
    setLanguage({{"task_all_finish", "任务都已完成"}});
    // Type 3 tasks are removed before the tab opens, since the message depends on the list being
    // empty when it is built.
    UserData::taskDatas->erase(std::remove_if(UserData::taskDatas->begin(), UserData::taskDatas->end(),
                                              [](const auto& t) { return t->type == 3; }),
                               UserData::taskDatas->end());
    auto window = open(R::STATE_ASSIGNMENTNORMALREWARD);
    EXPECT_TRUE(window->list->rows.empty());
    EXPECT_TRUE(testing_support::showsText(*window->container, "任务都已完成"));

    // The first half removed every type 3 task, so the table is read again before all but one are
    // taken out.
    UserData::taskDatas = TaskData::readTable();
    UserData::taskDatas->erase(std::remove_if(UserData::taskDatas->begin(), UserData::taskDatas->end(),
                                              [](const auto& t) { return t->type == 3 && t->code != "player_level_5"; }),
                               UserData::taskDatas->end());
    claimable({"player_level_5"});
    window = open(R::STATE_ASSIGNMENTNORMALREWARD);
    ASSERT_EQ(window->list->rows.size(), 1u);
    ASSERT_TRUE(stage().tapOn(boxOf("player_level_5")));
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0})"));
    seconds(0.3);
    // The last row is gone but the window is the same one, so the message stays away until the tab
    // is opened anew.
    EXPECT_TRUE(window->list->rows.empty());
    EXPECT_FALSE(testing_support::showsText(*window->container, "任务都已完成"));
    window = open(R::STATE_ASSIGNMENTNORMALREWARD);
    EXPECT_TRUE(testing_support::showsText(*window->container, "任务都已完成"));
}

TEST_F(TaskWindowsTest, TheDailyTabReloadsTheTasksOnEveryOpeningOfANewServerDay) {
    MissionData::missionStarArr.emplace();
    // Picks a day that is sure to differ from today's: 15 gives 14, and 1 gives 2 so that the
    // value never becomes 0.
    TaskData::preTaskDate = SystemData::getDateSystem() == 1 ? 2 : SystemData::getDateSystem() - 1;
    for (int opening = 1; opening <= 2; ++opening) {
        auto window = open(R::STATE_ASSIGNMENTDAILYREWARD);
        const auto asked = requestsFor(http(), "task");
        // The second opening expects a second request: the answer to the first does not mark the
        // day as loaded.
        ASSERT_EQ(asked.size(), static_cast<size_t>(opening));
        // The list has to wait for the answer, or it would show yesterday's tasks.
        EXPECT_FALSE(window->list->isBuilt);
        ASSERT_TRUE(http().complete(asked.back().id, R"({"ret":0,"item":{"daily_login_gold":0}})"));
        seconds(0.5);
        EXPECT_TRUE(window->list->isBuilt);
        EXPECT_FALSE(window->list->rows.empty());
    }
    // The other tabs keep the list.
    open(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    // Still the two requests of the daily tab; this tab uses the tasks in memory although the
    // stored day is still different.
    EXPECT_EQ(requestsFor(http(), "task").size(), 2u);
}

TEST_F(TaskWindowsTest, AChapterRowNamesTheChapterWhoseRewardComesNext) {
    const auto chapters = MissionData::getMissionList(R::MISSION_TYPE_EASY);
    // Needed for chapters[1] below.
    ASSERT_GE(chapters.size(), 2u);
    TaskData::normal = 1;
    auto window = open(R::STATE_ASSIGNMENTDAILYREWARD);
    // The counter serves as a zero-based index, so 1 names the second chapter.
    EXPECT_TRUE(testing_support::showsText(*window->container, chapters[1]->title));
    // With the counters at the chapter count the index is one past the last easy chapter, and none
    // of the titles may appear.
    TaskData::normal = TaskData::elite = TaskData::hero = static_cast<int>(chapters.size());
    window = open(R::STATE_ASSIGNMENTDAILYREWARD);
    for (const auto& chapter : chapters) EXPECT_FALSE(testing_support::showsText(*window->container, chapter->title));
}

TEST_F(TaskWindowsTest, WindowsOpenWithNoOneOrManyPagesAndAreReleasedWhenLeft) {
    // Taken before any home screen is opened, as the baseline for the count at the end.
    const size_t juggled = stage().juggler().size();
    for (int state : {R::WINDOW_STATUS_ASSIGNMENTREWARD, R::STATE_ASSIGNMENTDAILYREWARD, R::STATE_ASSIGNMENTNORMALREWARD,
                      R::WINDOW_STATUS_ACHIEVEMENT}) {
        // An empty list, a few rows, and the table cut at 100 tasks at most.
        for (size_t keep : {size_t{0}, size_t{3}, size_t{100}}) {
            UserData::taskDatas = TaskData::readTable();
            // Only ever shrinks: resizing past the table's size would append null tasks.
            if (keep < UserData::taskDatas->size()) UserData::taskDatas->resize(keep);
            // Both branches read the same window; open() stands in the condition only to run
            // first. The weak pointer keeps the window from being held alive by the test itself.
            std::weak_ptr<BaseWindow> shown = open(state) ? home()->currentWindow : home()->currentWindow;
            ASSERT_TRUE(shown.lock()) << state;
            MainData::setWStatus(R::WINDOW_STATUS_HOME);
            seconds(1);
            // An expired pointer shows that nothing, such as an unfinished animation or a stored
            // callback, still owns the window.
            EXPECT_TRUE(shown.expired()) << state << " " << keep;
        }
    }
    closeHome();
    seconds(1);
    // Back at the baseline, so neither the windows nor the home screen left anything in the
    // juggler.
    EXPECT_EQ(stage().juggler().size(), juggled);
}

TEST_F(TaskWindowsTest, TheAchievementPageLeadsToTheTasksAndHome) {
    MainData::setWStatus(R::WINDOW_STATUS_ACHIEVEMENT);
    openHome();
    ASSERT_TRUE(std::dynamic_pointer_cast<Achievement>(home()->currentWindow));
    EXPECT_TRUE(stage().find("翻页条底图"));
    ASSERT_TRUE(stage().tapOn("翻页条按钮"));
    // Gives the page button a frame to act in; the status has to stay where it is.
    frames(1);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_ACHIEVEMENT);
    ASSERT_TRUE(stage().tapOn("任务奖励按钮"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_ASSIGNMENTREWARD);  // at once, no leave animation
    // The tap above changed the status but no frame has run since. Setting it back and running one
    // lets the home screen settle on this page before the next tap.
    MainData::setWStatus(R::WINDOW_STATUS_ACHIEVEMENT);
    frames(1);
    ASSERT_TRUE(stage().tapOn("tx_back"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
}

TEST_F(TaskWindowsTest, Screenshots) {
    // A mix of claimable tasks for all three tabs, so the pictures show rows with a box beside
    // rows still in hand.
    claimable({"newbie_battle", "newbie_buy_hero", "daily_login_gold", "daily_login_money", "player_level_5",
               "player_level_10"});
    TaskData::normal = 2;
    open(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    screenshot("task_newbie.png");
    open(R::STATE_ASSIGNMENTDAILYREWARD);
    screenshot("task_daily.png");
    open(R::STATE_ASSIGNMENTNORMALREWARD);
    screenshot("task_level.png");
    MainData::setWStatus(R::WINDOW_STATUS_ACHIEVEMENT);
    openHome();
    seconds(0.3);
    screenshot("achievement.png");
}

