/*
 * Checks what the static battle state holds at three moments: when a battle screen begins, when
 * its character layer begins, and after a sign-out. The fixture fills the shared statics with
 * leftovers before each test, so a reset that skips one of the checked fields fails an expectation
 * instead of passing on a default value. A resumed battle adds saved values that are written
 * before beginScreen and must survive both it and the beginCharacterLayer call that follows. A
 * fight takes a third path, which leaves the row count and the revive allowance as they were.
 */
#include "ui/screens/battlescreen/BattleState.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "support/UiTestEnv.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"
#include "utils/ResetRegistry.h"

namespace {

class BattleStateTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        // The allowance arrives as text, "3", and has to come out of beginScreen as the number 3.
        SystemData::systemDataModel->resume_hero = engine::Json::parse(R"({"max_count":"3"})");
        UserData::currentMission = std::make_shared<MissionModel>();
        // Four strings, so a mission battle's distance becomes 4.
        UserData::currentMission->layout = {"......", "..a...", "......", "...b.."};
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        // What the last battle left behind.
        BattleState::bossSetp = 4;
        BattleState::hasSyncBattle = true;
        BattleState::actionCharacters.put("Snake1_2", engine::Json::object({{"health", 0}}));
        UserData::pathMissionData = engine::Json::object({{"win", 1}});
        auto held = std::make_shared<Monster>();
        held->name = "Snake1_2";
        // One entry in each manager's map is enough to prove that beginScreen empties both.
        SkillAttackManager::regsiterSkill(held, 5);
        SkillUnlockManager::regsiterLock(held, 2, R::SKILL_TYPE_HOLD);
        // Differs from the 0 of a fresh battle and the 2 of a resumed one, so neither result can
        // be a leftover.
        BattleState::resumeTime = 4;
    }

    // What the mission data writes before a saved battle's screen is built.
    static void saveResume() {
        BattleState::isGoOnBattle = true;
        BattleState::lastBattleSetp = 12;
        BattleState::lastBattleMoney = 5;
        BattleState::lastBattleGold = 300;
        BattleState::lastBattleSoul = 40;
        // The saved revive values, 2 used and 6 allowed, differ from the fixture's 4 and the
        // server's 3, so the test can tell which source won.
        BattleState::lastBattleHeroResume = 2;
        BattleState::lastResumeMax = 6;
        BattleState::lastActionID = 77;
        BattleState::lastBattleMonsters.put("1_5", std::make_shared<Monster>());
        BattleState::battleHeros = engine::Json::array({engine::Json::object({{"u_id", "7"}, {"health", 80}})});
        UserData::currentGridRow = 5;
    }

    // Holds for a fresh battle, a resumed one and a fight alike: these fields belong to the
    // previous battle, whatever kind the next one is.
    static void expectCleared() {
        EXPECT_EQ(BattleState::bossSetp, 0);
        EXPECT_FALSE(BattleState::hasSyncBattle);
        EXPECT_TRUE(BattleState::actionCharacters.isEmpty());
        EXPECT_FALSE(UserData::pathMissionData);
        EXPECT_TRUE(SkillAttackManager::skills.isEmpty());
        EXPECT_TRUE(SkillUnlockManager::lockCharacters.isEmpty());
    }
};

}  // namespace

TEST_F(BattleStateTest, AFreshMissionBattle) {
    BattleState::killNum = 4;
    BattleState::goldNum = 120;
    BattleState::moneyNum = 2;
    BattleState::beginScreen();
    EXPECT_EQ(BattleState::killNum, 0) << "the scoreboard starts at nothing";
    EXPECT_EQ(BattleState::goldNum, 0);
    EXPECT_EQ(BattleState::moneyNum, 0);
    // Two rows below the layout's row 0.
    EXPECT_EQ(UserData::currentGridRow, -2);
    EXPECT_EQ(BattleState::resumeTime, 0);
    EXPECT_EQ(BattleState::resumeMax, 3) << "the server's revive allowance";
    EXPECT_EQ(BattleState::distance, 4) << "the layout's rows";
    expectCleared();
}

TEST_F(BattleStateTest, AResumedBattleTakesOverWhatTheMissionDataSaved) {
    saveResume();
    BattleState::beginScreen();
    // Run as well because it resets state of its own, and the saved values must come through that
    // too.
    BattleState::beginCharacterLayer();
    EXPECT_EQ(UserData::currentGridRow, 5) << "restored by the mission data, kept";
    EXPECT_EQ(BattleState::resumeTime, 2);
    EXPECT_EQ(BattleState::resumeMax, 6);
    // The two saved revive values are handed over, not copied: once resumeTime and resumeMax have
    // them they return to 0, so a later battle can't pick them up again.
    EXPECT_EQ(BattleState::lastBattleHeroResume, 0);
    EXPECT_EQ(BattleState::lastResumeMax, 0);
    // The rest reaches the screen's layers and counters as saved.
    EXPECT_TRUE(BattleState::isGoOnBattle);
    EXPECT_EQ(BattleState::lastBattleSetp, 12);
    EXPECT_EQ(BattleState::lastBattleMoney, 5);
    EXPECT_EQ(BattleState::lastBattleGold, 300);
    EXPECT_EQ(BattleState::lastBattleSoul, 40);
    EXPECT_EQ(BattleState::lastActionID, 77);
    EXPECT_TRUE(BattleState::lastBattleMonsters.containsKey("1_5"));
    EXPECT_EQ(BattleState::battleHeros.size(), 1u);
    EXPECT_EQ(BattleState::distance, 4);
    expectCleared();
}

// The fixture offers other values, a four-row layout and an allowance of 3, so 9 and 1 remain only
// if beginScreen leaves both fields alone in a fight.
TEST_F(BattleStateTest, AFightStartsAtRowZeroAndKeepsTheMissionsRowCount) {
    BattleState::distance = 9;
    BattleState::resumeMax = 1;
    MainData::gStatus = R::STATE_SCREEN_PVP;
    BattleState::beginScreen();
    EXPECT_EQ(UserData::currentGridRow, 0);
    EXPECT_EQ(BattleState::resumeMax, 1);
    EXPECT_EQ(BattleState::distance, 9);
    expectCleared();
}

TEST_F(BattleStateTest, TheCharacterLayerStartsWithEmptyMapsAndNoOutcome) {
    BattleState::heros.put("Sun1_0", std::make_shared<Hero>());
    BattleState::monsters.put("Snake1_2", std::make_shared<Monster>());
    BattleState::barriers.put("Rock0_4", std::make_shared<Monster>());
    BattleState::isOver = true;
    BattleState::isWin = true;
    BattleState::monsterCount = 7;
    Hero::dieNum = 2;
    Hero::hasClickSkull = true;  // a prompt the last battle's end closed
    BattleState::dieMonsters = {"Snake1_2"};
    BattleState::dieBarrier = {"Rock0_4"};
    BattleState::bossDie = true;
    BattleState::beginCharacterLayer();
    EXPECT_TRUE(BattleState::dieMonsters.empty());
    EXPECT_TRUE(BattleState::dieBarrier.empty());
    EXPECT_FALSE(BattleState::bossDie);
    EXPECT_TRUE(BattleState::heros.isEmpty());
    EXPECT_TRUE(BattleState::monsters.isEmpty());
    EXPECT_TRUE(BattleState::barriers.isEmpty());
    EXPECT_FALSE(BattleState::isOver);
    EXPECT_FALSE(BattleState::isWin);
    EXPECT_EQ(Hero::dieNum, 0);
    EXPECT_FALSE(Hero::hasClickSkull);
    EXPECT_EQ(BattleState::monsterCount, 7) << "the layer's loading sets it";
}

// Only the registry is called here, neither of the begin methods, so the battle state must have
// its own reset registered for sign-out. That reset also drops the saved battle, which beginScreen
// has to keep.
TEST_F(BattleStateTest, TheSignOutResetClearsItAll) {
    saveResume();
    BattleState::isOver = true;
    BattleState::actionType = "HD";
    BattleState::heros.put("Sun1_0", std::make_shared<Hero>());
    // Callbacks like these reach into a screen, so they must not outlive it.
    BattleState::shake = [] {};
    BattleState::getGoldPos = [] { return engine::Point{1, 2}; };
    BattleState::goldNum = 9;
    ResetRegistry::relogin();
    EXPECT_FALSE(BattleState::shake) << "no screen to shake";
    EXPECT_FALSE(BattleState::getGoldPos);
    EXPECT_EQ(BattleState::goldNum, 0);
    EXPECT_FALSE(BattleState::isGoOnBattle);
    EXPECT_FALSE(BattleState::isOver);
    EXPECT_EQ(BattleState::lastBattleSetp, 0);
    EXPECT_EQ(BattleState::lastBattleGold, 0);
    EXPECT_EQ(BattleState::lastActionID, 0);
    EXPECT_TRUE(BattleState::lastBattleMonsters.isEmpty());
    EXPECT_TRUE(BattleState::battleHeros.empty());
    EXPECT_TRUE(BattleState::heros.isEmpty());
    EXPECT_TRUE(BattleState::actionCharacters.isEmpty());
    // Returns to the named null action, which is what the field holds when no action is set.
    EXPECT_EQ(BattleState::actionType, R::ACTION_TYPE_NULL);
    EXPECT_EQ(BattleState::bossSetp, 0);
    EXPECT_EQ(BattleState::resumeTime, 0);
}
