// The reward tasks: the table, the server's claim states, the chapter, level and daily rules, the
// claim request and the rewards it pays, on a home screen with a scripted transport.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "data/MissionData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/StringUtil.h"
#include "utils/TableRows.h"

namespace {

using engine::Json;
using testing_support::requestParams;
using testing_support::requestsFor;

// A home screen with a scripted transport, on which each test loads the task list and claims from
// it. The game data lives in statics, so SetUp() puts the ones the rules read into a known state.
// Level, frontier and task day must be set before load(), since the answer to the "task" request
// is where each task's state is worked out; claim() then needs a task that load() left in the
// list.
class TaskDataTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        // The mission tables as the embedded files give them: 50 missions, five to a chapter.
        MissionData::missionStarArr.emplace();
        MissionData::isGetMissionCount = true;
        // A list already loaded is answered without a request, so a leftover one would leave
        // load() with nothing to complete.
        UserData::taskDatas.reset();
        // Level 1 keeps the level tasks in hand until a test raises it.
        UserData::userInfo.setLevel(1);
        openHome();
    }
    // Loads the list; the "task" answer carries these states.
    void load(const Json& states) {
        bool done = false;
        TaskData::getTaskDatas([&] { done = true; });
        // The newest "task" request is the one just sent; the log may hold earlier ones. A failing
        // ASSERT here leaves this helper alone, and the calling test runs on.
        auto asked = requestsFor(http(), "task");
        ASSERT_FALSE(asked.empty());
        ASSERT_TRUE(http().complete(asked.back().id, Json{{"ret", 0}, {"item", states}}.dump()));
        // The callback is looked for after one frame has run, not straight after the answer.
        frames(1);
        ASSERT_TRUE(done);
    }
    static std::shared_ptr<TaskModel> task(std::string_view code) { return TaskData::getTask(code); }
    // "gone", "in hand" or "claimable".
    static std::string state(std::string_view code) {
        // A task that is paid or not to be shown is missing from the list, so a null result reads
        // as "gone"; for the rest a non-zero isComplete means claimable.
        const auto t = task(code);
        return !t ? "gone" : t->isComplete ? "claimable" : "in hand";
    }
    static int today() { return SystemData::getDateSystem(); }
    // The task must still be in the list: takeTask() sends nothing for a null one, and last()
    // would then be some earlier request.
    void claim(std::string_view code, const char* answer = R"({"ret":0})") {
        TaskData::takeTask(task(code));
        ASSERT_TRUE(http().complete(http().last()->id, answer));
        frames(1);
    }
    // Fills the bead tables straight from the data file, without the count request that VitData's
    // own loading waits for. baseVitDatas finds a bead by its code and shares the objects of
    // baseVit; userVit starts empty, so a later call also drops the beads a reward has added.
    static void beadTable() {
        const auto table = VitData::records(TableRows::fromFile(DataAssets::VitXml));
        UserData::baseVit = table;
        VitData::baseVitDatas.emplace();
        for (const auto& bead : table) VitData::baseVitDatas->put(bead->code, bead);
        VitData::userVit.emplace();
    }
};

}  // namespace

TEST_F(TaskDataTest, TheTableIsReadInOrderWithEveryTaskInHand) {
    const auto tasks = TaskData::readTable();
    // ASSERT, because the fixed indexes below go up to 16 and must not run past the end. The table
    // may grow beyond 19 rows.
    ASSERT_GE(tasks.size(), 19u);
    EXPECT_EQ(tasks[0]->code, "daily_login_money");
    EXPECT_EQ(tasks[6]->id, 7);
    EXPECT_EQ(tasks[7]->id, 9);  // there is no task 8
    // Position in the table, not id: after the gap the two no longer differ by one.
    const auto level10 = tasks[16];
    EXPECT_EQ(level10->code, "player_level_10");
    EXPECT_EQ(level10->type, 3);
    EXPECT_EQ(level10->level, 10);
    // Condition and reward share one form, a name, a colon and a value.
    EXPECT_EQ(level10->condition, "player_level:10");
    EXPECT_EQ(level10->reward, "gold:20000");
    for (const auto& t : tasks) {
        EXPECT_EQ(t->isComplete, 0) << t->code;
        EXPECT_TRUE(t->type >= 1 && t->type <= 3) << t->code;
    }
    // Every code a hook raises has a task of its own.
    for (std::string_view code : {R::TASK_NEWBIE_ELITE_BATTLE, R::TASK_NEWBIE_HERO_BATTLE, R::TASK_NEWBIE_HERO_UPGRADE_MAX,
                                  R::TASK_NEWBIE_EVOLVE_HERO_GOLDEN, R::TASK_NEWBIE_COMPOSE_EQUIP,
                                  R::TASK_NEWBIE_SMELTERY_ELIXIR, R::TASK_NEWBIE_SOCIETY_JOIN,
                                  R::TASK_NEWBIE_SOCIETY_BATTLE, R::TASK_NEWBIE_CHALLENGE_NEW,
                                  R::TASK_NEWBIE_CHALLENGE_JOIN}) {
        EXPECT_TRUE(std::any_of(tasks.begin(), tasks.end(), [&](const auto& t) { return t->code == code; })) << code;
    }
}

// A reward counted in pieces reads with its measure word ("1个六千年蟠桃"); amounts of currency need
// none, and the level tasks keep their one fixed title.
TEST_F(TaskDataTest, TitlesCountRewardsOfPiecesWithAMeasureWord) {
    const auto tasks = TaskData::readTable();
    // Searches by id, since the gap in the ids makes them useless as indexes. An unknown id gives
    // a text that shows up in the failed comparison.
    const auto titleOf = [&](int id) {
        for (const auto& t : tasks)
            if (t->id == id) return Misc::analysisTaskTitle(*t);
        return std::string("no task ") + std::to_string(id);
    };
    EXPECT_EQ(titleOf(10), "首次英雄升级奖励1个六千年蟠桃");
    EXPECT_EQ(titleOf(5), "通关精英关卡章节奖励1只凤凰雏");
    EXPECT_EQ(titleOf(2), "每日登录奖励8888金币");
    for (const auto& t : tasks) {
        // The kind is the text before the colon, "peento2" for "peento2:3"; without a colon,
        // find() gives npos and substr() keeps the whole text.
        const std::string kind = t->reward.substr(0, t->reward.find(':'));
        // Prefixes cover the numbered variants such as peento2 and phoenix3, the ending covers the
        // elixirs of each colour.
        const bool pieces = kind.starts_with("peento") || kind.starts_with("phoenix") || kind.ends_with("_elixir");
        if (t->type == 3) {
            EXPECT_EQ(t->title, "升级奖励{v}{c}") << t->id;
        } else if (pieces) {
            // {v} directly followed by {c} leaves no room for a measure word, so a title for
            // pieces must have something between the two.
            EXPECT_EQ(t->title.find("{v}{c}"), std::string::npos) << t->id << " " << t->title;
        }
    }
}

TEST_F(TaskDataTest, ClaimStatesDecideWhatIsClaimableAndWhatIsGone) {
    // Level 12 lies between the level tasks 10 and 15, so both sides of the rule show.
    UserData::userInfo.setLevel(12);
    // State 0 means completed and waiting for the claim, 1 means claimed. Level tasks need no 0
    // from the server: player_level_5 has no state here and is claimable because 12 is at least 5.
    load({{"newbie_battle", 0}, {"newbie_upgrade", 1}, {"player_level_10", 1}, {"newbie_resume_hero", 3}});
    EXPECT_EQ(state("newbie_battle"), "claimable");
    EXPECT_EQ(state("newbie_upgrade"), "gone");
    EXPECT_EQ(state("newbie_buy_hero"), "in hand");  // no state: not completed
    EXPECT_EQ(state("player_level_5"), "claimable");
    EXPECT_EQ(state("player_level_10"), "gone");      // claimed already
    EXPECT_EQ(state("player_level_15"), "in hand");
    EXPECT_TRUE(TaskData::isFirstResume);
    // The states are kept as they arrived, next to the list made from them.
    EXPECT_EQ(UserData::userTask, (Json{{"newbie_battle", 0}, {"newbie_upgrade", 1}, {"player_level_10", 1},
                                       {"newbie_resume_hero", 3}}));
    // A second load answers from the list.
    const size_t sent = http().requests().size();
    bool again = false;
    TaskData::getTaskDatas([&] { again = true; });
    // No frame has run since the call: with the list in place the callback comes at once.
    EXPECT_TRUE(again);
    EXPECT_EQ(http().requests().size(), sent);
}

// The state of a daily login is the day of the month on which it was last claimed. With today the
// 15th, a state of 15 is gone even if preTaskDate is still 14, while 14 with preTaskDate 15 can be
// claimed again.
TEST_F(TaskDataTest, ADailyLoginClaimedTodayStaysClaimedAfterMidnight) {
    struct Case {
        const char* what;
        int value;  // the state of daily_login_gold; -1 none
        int preTaskDate;
        const char* expected;
    };
    const int day = today();
    // The 1st has no day before it in the same month, so 28 and 2 stand in there as valid days
    // that differ from today.
    const Case cases[] = {
        {"claimed today", day, day, "gone"},
        // The clock was fetched yesterday: the claim of today still counts.
        {"claimed today, clock of yesterday", day, day == 1 ? 28 : day - 1, "gone"},
        {"claimed another day", day == 1 ? 2 : day - 1, day, "claimable"},
        {"never claimed", 0, day, "claimable"},
        {"no state", -1, day, "claimable"},
    };
    for (const Case& c : cases) {
        // Each case needs an environment without a loaded list, so the fixture is set up and taken
        // down by hand. The framework's own SetUp() has already run before the first pass.
        SetUp();
        TaskData::preTaskDate = c.preTaskDate;
        // A negative value leaves the code out of the answer altogether, which differs from
        // sending 0.
        load(c.value < 0 ? Json::object() : Json{{"daily_login_gold", c.value}});
        EXPECT_EQ(state("daily_login_gold"), c.expected) << c.what;
        TearDown();
    }
    // The loop ended with a TearDown(), and the framework will call it once more; this gives it
    // something to take down.
    SetUp();
}

// maxMissionID is the frontier, the mission still to be cleared. At 21 missions 1 to 20 are done,
// (21 - 1) / 5 = 4 chapters, and with 3 rewards taken the fourth is due.
TEST_F(TaskDataTest, ChapterRewardsFollowTheFrontierAndStayInHandAfterAClaim) {
    // Three chapter rewards taken, the frontier in chapter 5: a whole chapter waits for its reward.
    UserData::maxMissionID = 21;
    // For this task the state is not a flag but the number of chapter rewards taken so far.
    load({{"mission_normal", 3}});
    EXPECT_EQ(TaskData::normal, 3);
    // ASSERT, because claim() relies on the task being in the list.
    ASSERT_EQ(state("mission_normal"), "claimable");
    // From zero, the gold checked below is the reward alone.
    UserData::userInfo.setGold(0);
    claim("mission_normal");
    // The request names the chapter being claimed, one more than the rewards taken: 3 + 1 = 4.
    EXPECT_EQ(requestParams(requestsFor(http(), "take_task").back())["value"], "4");
    EXPECT_EQ(requestParams(requestsFor(http(), "take_task").back())["code"], "mission_normal");
    EXPECT_EQ(TaskData::normal, 4);
    // Now 4 rewards are taken for 4 cleared chapters. The task stays in the list, since later
    // chapters will bring it up again.
    EXPECT_EQ(state("mission_normal"), "in hand");
    EXPECT_EQ(UserData::userInfo.gold(), 5000);

    struct Case {
        const char* what;
        int claimed, frontier;
        const char* expected;
    };
    // Frontier 3 gives no whole chapter, 6 gives one and 51 gives ten. The task is claimable while
    // that number exceeds the rewards taken, and leaves the list once all ten are paid.
    const Case cases[] = {
        {"the frontier in chapter 1", 0, 3, "in hand"},
        {"chapter 1 done, its reward taken", 1, 6, "in hand"},
        {"chapter 1 done", 0, 6, "claimable"},
        {"every mission cleared", 9, 51, "claimable"},
        {"every chapter paid", 10, 51, "gone"},
    };
    for (const Case& c : cases) {
        SetUp();
        // Set after SetUp() and before load(), which compares it with the claimed count.
        UserData::maxMissionID = c.frontier;
        load({{"mission_normal", c.claimed}});
        EXPECT_EQ(state("mission_normal"), c.expected) << c.what;
        TearDown();
    }
    // As in the daily test, the framework's last TearDown() needs a live environment.
    SetUp();
}

TEST_F(TaskDataTest, RewardsArePaidByKind) {
    beadTable();
    // The loop below assigns through this pointer, so the warehouse must exist first.
    UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
    size_t purpleBeads = 0;
    // Counted from the table, so the gift case still holds when beads are added to it. Each
    // comparison adds 0 or 1.
    for (const auto& bead : *UserData::baseVit) purpleBeads += bead->level_type == 4;
    struct Case {
        const char* reward;
        std::function<bool()> paid;
    };
    // Each check reads the shared player data after the payment. Two green elixirs make one entry
    // in userVit, not two; the purple gift adds one entry for each bead of level_type 4 and no
    // gold. An unknown suit or kind changes nothing that is checked.
    const Case cases[] = {
        {"money:550", [] { return UserData::userInfo.money() == 550; }},
        {"gold:8888", [] { return UserData::userInfo.gold() == 8888; }},
        {"energy:120", [] { return UserData::userInfo.energy() == 120; }},  // from 30, not 150
        {"peento2:3", [] { return UserData::userWarehouseDatas->peento2 == 3; }},
        {"phoenix3:1", [] { return UserData::userWarehouseDatas->phoenix3 == 1; }},
        {"green_elixir:2", [] { return VitData::userVit->size() == 1 && VitData::userVit->front()->code == "green_elixir"; }},
        {"gift:purple_evolve",
         [&] { return VitData::userVit->size() == purpleBeads && UserData::userInfo.gold() == 0; }},
        {"gift:no_such_suit", [] { return VitData::userVit->empty(); }},
        {"unknown:5", [] { return UserData::userInfo.money() == 0 && UserData::userInfo.gold() == 0; }},
    };
    for (const Case& c : cases) {
        // Every case starts from the same player, so no reward of an earlier case can satisfy a
        // later check. Energy starts at 30 and not 0 to tell setting from adding.
        UserData::userInfo.setMoney(0);
        UserData::userInfo.setGold(0);
        UserData::userInfo.setEnergy(30);
        *UserData::userWarehouseDatas = UserWarehouseModel{};
        beadTable();
        TaskData::applyReward(c.reward);
        EXPECT_TRUE(c.paid()) << c.reward;
    }
}

TEST_F(TaskDataTest, AClaimPaysItsOwnTaskLeavesTheListAndSaysSo) {
    setLanguage({{"receive_success", "领取成功"}});
    // Both tasks are claimable: the first is for the paid claim, the second for the refused one.
    load({{"newbie_battle", 0}, {"newbie_buy_hero", 0}});
    UserData::userInfo.setGold(0);
    // Both claims share the counter, so it must still read 1 after the refusal.
    int calls = 0;
    TaskData::takeTask(task("newbie_battle"), [&] { ++calls; });
    // A task that isn't counted by chapters sends 0.
    EXPECT_EQ(requestParams(*http().last())["value"], "0");
    // A banner meanwhile does not change which task the claim pays.
    TaskData::openTask("newbie_equip");
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state("newbie_battle"), "gone");
    EXPECT_EQ(UserData::userInfo.gold(), 20000);
    EXPECT_TRUE(testing_support::showsText(*home()->container, "领取成功"));

    // Refused: nothing paid, nothing removed, nobody called back.
    TaskData::takeTask(task("newbie_buy_hero"), [&] { ++calls; });
    // Any ret but 0 counts as a refusal here, and the gold stays at the 20000 of the first claim.
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":110,"msg":"task_is_taken"})"));
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(UserData::userInfo.gold(), 20000);
    // A null task is ignored.
    const size_t sent = http().requests().size();
    TaskData::takeTask(nullptr);
    EXPECT_EQ(http().requests().size(), sent);
}

TEST_F(TaskDataTest, AnAnswerWithoutStatesLeavesEveryTaskInHand) {
    bool done = false;
    // Done without load(), which always puts an "item" into its answer.
    TaskData::getTaskDatas([&] { done = true; });
    ASSERT_TRUE(http().complete(requestsFor(http(), "task").back().id, R"({"ret":0})"));
    frames(1);
    EXPECT_TRUE(done);
    ASSERT_TRUE(UserData::taskDatas);
    EXPECT_FALSE(UserData::userTask);
    // Daily logins are left out because they are claimable when they have no state.
    for (const auto& t : *UserData::taskDatas)
        if (!StringUtil::startsWith(t->code, "daily_login")) {
            EXPECT_EQ(t->isComplete, 0) << t->code;
        }
}

TEST_F(TaskDataTest, TheServerTimeAnswerSetsTheTaskDay) {
    // A server time of 0 means the clock is not known yet, which makes getTime() send its request.
    SystemData::serverTime = 0;
    // 0 is no day of the month, so the day checked below must come from the answer.
    TaskData::preTaskDate = 0;
    bool known = false;
    SystemData::getTime([&] { known = true; });
    // 2023-11-20 12:00 UTC: the day of the month in this machine's zone.
    ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0,"time":1700481600000})"));
    frames(1);
    ASSERT_TRUE(known);
    // The same moment as in the answer, which counts in milliseconds.
    const std::time_t seconds = 1'700'481'600;
    std::tm local{};
    // The expected day goes through the local zone as well: it is 20 at UTC but already 21 at
    // UTC+12.
    localtime_r(&seconds, &local);
    EXPECT_EQ(TaskData::preTaskDate, local.tm_mday);
    // A clock already known asks nothing and leaves the day alone.
    TaskData::preTaskDate = 3;
    SystemData::getTime();
    EXPECT_EQ(TaskData::preTaskDate, 3);
}
