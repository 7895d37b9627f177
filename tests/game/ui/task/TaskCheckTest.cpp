// The task hooks, their one-slot trigger consumed once a frame, and the completion banner.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/TaskModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/task/TaskAction.h"
#include "ui/task/TaskCheck.h"

namespace {

// Starts each test with a newly read task table and an open home screen, and drives the trigger
// consumer by hand so that a test decides when the slot is emptied.
class TaskCheckTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        UserData::taskDatas = TaskData::readTable();
        openHome();
    }
    // One frame as the root runs it: the screen, then the task consumer.
    void frame() {
        // The screen goes first, so a trigger raised during its frame is consumed within the same
        // call.
        frames(1);
        consumer.update();
    }
    // Returns -1 when the code has no task, which keeps a missing task apart from an unfinished
    // one (0).
    static int complete(std::string_view code) {
        const auto t = TaskData::getTask(code);
        return t ? t->isComplete : -1;
    }
    // Searches the home container for the task's formatted title, so it tells whose banner is up,
    // while banners() only counts them.
    bool bannerShows(std::string_view code) {
        const auto t = TaskData::getTask(code);
        return t && testing_support::showsText(*home()->container, Misc::analysisTaskTitle(*t));
    }
    int banners() { return static_cast<int>(stage().findAll(std::string(R::UI_TASK_COMPLETE)).size()); }

    // Updated only by frame() and by direct calls in the tests; letting time pass with seconds()
    // does not run it.
    TaskAction consumer;
};

}  // namespace

TEST_F(TaskCheckTest, TheLastHookOfAFrameWinsAndItsTaskShowsItsBannerFor3000Ms) {
    TaskCheck::newbieBuyHero();
    // Overwrites the slot before anything has consumed it, so the hero purchase is lost and its
    // task stays at 0 below.
    TaskCheck::newbieRentHero();
    EXPECT_EQ(MainData::taskType, R::TASK_BATTLE_FIRST);
    EXPECT_EQ(MainData::taskCode, "newbie_rent_hero");
    frame();
    EXPECT_EQ(MainData::taskType, 0);
    EXPECT_EQ(MainData::taskCode, "newbie_rent_hero");  // left in place
    EXPECT_EQ(complete("newbie_rent_hero"), 1);
    EXPECT_EQ(complete("newbie_buy_hero"), 0);
    EXPECT_TRUE(bannerShows("newbie_rent_hero"));
    EXPECT_EQ(banners(), 1);
    // Checks at 2.5 s and 3.5 s enclose the 3000 ms for which the banner stands.
    seconds(2.5);
    EXPECT_EQ(banners(), 1);
    seconds(1.0);
    EXPECT_EQ(banners(), 0);

    // Raised again: already claimable, so no second banner.
    TaskCheck::newbieRentHero();
    frame();
    // One more frame gives a late banner the chance to appear before the count.
    frames(1);
    EXPECT_EQ(banners(), 0);
}

TEST_F(TaskCheckTest, EveryHookWritesItsCode) {
    struct Case {
        void (*hook)();
        std::string_view code;
    };
    const Case cases[] = {
        {&TaskCheck::battleFirst, R::TASK_NEWBIE_BATTLE},
        {&TaskCheck::newbie_elite_battle, R::TASK_NEWBIE_ELITE_BATTLE},
        {&TaskCheck::newbie_hero_battle, R::TASK_NEWBIE_HERO_BATTLE},
        {&TaskCheck::firstHeroUpgrade, R::TASK_NEWBIE_UPGRADE},
        {&TaskCheck::newbie_hero_upgrade_max, R::TASK_NEWBIE_HERO_UPGRADE_MAX},
        {&TaskCheck::newbieComposeHero, R::TASK_NEWBIE_COMPOSE_HERO},
        {&TaskCheck::newbieEquip, R::TASK_NEWBIE_EQUIP},
        {&TaskCheck::newbieEvolveHeroGreen, R::TASK_NEWBIE_EVOLVE_HERO_GREEN},
        {&TaskCheck::newbieEvolveHeroBlue, R::TASK_NEWBIE_EVOLVE_HERO_BLUE},
        {&TaskCheck::newbieEvolveHeroPurple, R::TASK_NEWBIE_EVOLVE_HERO_PURPLE},
        {&TaskCheck::newbieEvolveHeroOrange, R::TASK_NEWBIE_EVOLVE_HERO_ORANGE},
        {&TaskCheck::newbieEvolveHeroGolden, R::TASK_NEWBIE_EVOLVE_HERO_GOLDEN},
        {&TaskCheck::newbieRecharge, R::TASK_NEWBIE_RECHARGE},
        {&TaskCheck::newbie_compose_equip, R::TASK_NEWBIE_COMPOSE_EQUIP},
        {&TaskCheck::newbie_smeltery_elixir, R::TASK_NEWBIE_SMELTERY_ELIXIR},
        {&TaskCheck::newbie_society_join, R::TASK_NEWBIE_SOCIETY_JOIN},
        {&TaskCheck::newbie_challenge_new, R::TASK_NEWBIE_CHALLENGE_NEW},
        {&TaskCheck::newbie_challenge_join, R::TASK_NEWBIE_CHALLENGE_JOIN},
        {&TaskCheck::newbie_society_battle, R::TASK_NEWBIE_SOCIETY_BATTLE},
    };
    for (const Case& c : cases) {
        // Emptied before each hook, so the 1 read afterwards comes from this hook and not from the
        // one before.
        MainData::taskType = 0;
        c.hook();
        EXPECT_EQ(MainData::taskType, 1) << c.code;
        EXPECT_EQ(MainData::taskCode, c.code);
        frame();
        EXPECT_EQ(complete(c.code), 1) << c.code;
    }
    TaskCheck::newbieResumeHero();
    // This hook sets a flag besides writing the slot; the code is read straight from the slot,
    // without a frame.
    EXPECT_TRUE(TaskData::isFirstResume);
    EXPECT_EQ(MainData::taskCode, "newbie_resume_hero");
    // The level is built into the code whether or not a task exists for it: 11 gives
    // "player_level_11", which has no task.
    TaskCheck::userLevel(11);
    EXPECT_EQ(MainData::taskCode, "player_level_11");
    // Only an activity mission's type raises the activity task.
    MainData::taskType = 0;
    TaskCheck::newbieActivity("elite");
    EXPECT_EQ(MainData::taskType, 0);
}

TEST_F(TaskCheckTest, TriggersWithoutATaskOrWithoutAListAreLost) {
    // A level without a task: consumed, nothing marked.
    TaskCheck::userLevel(11);
    frame();
    EXPECT_EQ(MainData::taskType, 0);
    // The result 0, not -1, shows that the level 10 task exists and was left alone by the trigger
    // for level 11.
    EXPECT_EQ(complete("player_level_10"), 0);
    EXPECT_EQ(banners(), 0);
    // No list: lost, even once the list is there.
    UserData::taskDatas.reset();
    TaskCheck::newbieEquip();
    frame();
    // The consumer empties the slot even with a null list, so putting the table back has nothing
    // left to apply.
    EXPECT_EQ(MainData::taskType, 0);
    UserData::taskDatas = TaskData::readTable();
    frame();
    EXPECT_EQ(complete("newbie_equip"), 0);
}

TEST_F(TaskCheckTest, AFirstActivityWinAlsoCountsAsTheFirstBattleOnceItsBannerHasGone) {
    TaskCheck::newbieActivity(R::MISSION_TYPE_ACTIVITY);
    frame();
    EXPECT_EQ(complete("newbie_activity"), 1);
    EXPECT_EQ(complete("newbie_battle"), 0);
    // The follow-up is due about 3 s after the first banner. At 2.9 s an update finds nothing; at
    // 3.1 s the slot has been filled, and it takes the explicit update to turn that into a
    // completed task.
    seconds(2.9);
    consumer.update();
    EXPECT_EQ(complete("newbie_battle"), 0);
    seconds(0.2);
    consumer.update();
    EXPECT_EQ(complete("newbie_battle"), 1);

    // With the first battle claimable already, nothing follows.
    SetUp();
    TaskData::setTask("newbie_battle", 1);
    TaskCheck::newbieActivity(R::MISSION_TYPE_ACTIVITY);
    frame();
    seconds(3.5);
    // Read without an update in between: a follow-up trigger would still be sitting in the slot.
    EXPECT_EQ(MainData::taskType, 0);
}

TEST_F(TaskCheckTest, ChapterHooksActAtOnceAndTheDailyLoginsShowNoBanner) {
    MissionData::missionStarArr.emplace();
    // The star list and this flag are in place before getMissionInfo, whose callback has to run
    // within the call itself, as the assertion right after it requires.
    MissionData::isGetMissionCount = true;
    bool tables = false;
    MissionData::getMissionInfo([&] { tables = true; });
    ASSERT_TRUE(tables);
    UserData::maxMissionID = 11;  // chapters 1 and 2 cleared
    TaskData::normal = 0;
    TaskCheck::missionNormal();
    // No frame() has run since the hook, so the task was marked by the hook directly and not
    // through the consumer.
    EXPECT_EQ(complete("mission_normal"), 1);
    EXPECT_TRUE(bannerShows("mission_normal"));
    EXPECT_EQ(MainData::taskType, 0);  // no slot

    TaskData::showTaskMsg(TaskData::getTask("daily_login_gold"));
    TaskData::showTaskMsg(nullptr);
    // The one banner is still that of mission_normal; neither the daily login task nor a null task
    // added another.
    EXPECT_EQ(banners(), 1);
}
