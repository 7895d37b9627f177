// The world a person plays against (the test server's run fixture) over loopback: its account
// "fighter" left a battle of mission 2 after three steps; signing in offers it, and the battle
// opens where it was left and goes on, its records continuing the saved ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/ServerHomeEnv.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"

namespace {

class StepSyncRunWorldServerTest : public testing_support::ServerHomeEnv {
protected:
    std::shared_ptr<BattleScreen> battle() const { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); }
    std::shared_ptr<LocalAction> engine() const { return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock()); }
    engine::Json savedBattle() const { return engine::jget(serverPlayer(kFighter), "battle"); }
    bool step(std::string_view button) {
        if (!h->tapOn(std::string(button)) || !engine()->isStepRunning()) return false;
        const bool ended = runUntil([&] { return !engine()->isStepRunning(); });
        h->runSeconds(0.2);
        return ended;
    }
    static constexpr int kFighter = 2;
};

}  // namespace

TEST_F(StepSyncRunWorldServerTest, TheFighterResumesTheLeftBattleAndPlaysOn) {
    server->reset(std::string("run"));
    const engine::Json saved = savedBattle();
    const engine::Json fighterBefore = serverPlayer(kFighter);
    ASSERT_TRUE(saved.is_object());
    ASSERT_NO_FATAL_FAILURE(signIn("fighter", "fighter123"));
    ASSERT_TRUE(waitDialog("selectDialog"));
    answerDialog("selectDialog", true);
    ASSERT_TRUE(runUntil([&] { return battle() != nullptr; }));
    ASSERT_TRUE(runUntil([&] { return engine() && !engine()->isPlaying() && !BattleState::heros.isEmpty(); }));
    h->runSeconds(0.5);
    EXPECT_TRUE(BattleState::isGoOnBattle);
    EXPECT_EQ(UserData::currentMissionID, 2);
    EXPECT_EQ(UserData::currentGridRow, engine::jint(saved, "gridrow") + BattleState::initGridRow);
    EXPECT_EQ(BattleState::stepNum, engine::jint(saved, "step"));
    // Its heroes where they were left, alive and able to hurt; its living monsters.
    for (const char* name : {"SonGoku0_2", "WhiteHorse1_2"}) {
        auto hero = BattleState::heros.get(name);
        ASSERT_TRUE(hero) << name;
        EXPECT_GT(hero->health, 0) << name;
        EXPECT_GT(hero->damage, 0) << name;
    }
    EXPECT_EQ(BattleState::lastBattleMonsters.size(), 5);

    // The next step's record follows the saved ones.
    ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return !BattleState::hasSyncBattle && MainData::loadingNum == 0; }));
    EXPECT_EQ(engine::jint(savedBattle(), "action_id"), engine::jint(saved, "action_id") + 1);
    EXPECT_EQ(engine::jint(savedBattle(), "step"), engine::jint(saved, "step") + 1);
    EXPECT_TRUE(server->requests("battle_dismiss").empty());
    // Its heroes stand rows ahead of their formation: the team stays as the server keeps it.
    EXPECT_TRUE(server->requests("set_team2").empty());

    // Played on to its end, the result closes it on the server.
    for (int i = 0; i < 40 && !BattleState::isOver; ++i)
        ASSERT_TRUE(step(engine()->disAction ? R::UI_ACTION_HOLD : R::UI_ACTION_ADVANCE)) << i;
    ASSERT_TRUE(BattleState::isOver);
    ASSERT_TRUE(runUntil([&] { return !server->requests("result").empty() && MainData::loadingNum == 0; }));
    EXPECT_FALSE(serverPlayer(kFighter).contains("battle"));
    EXPECT_TRUE(server->requests("set_team2").empty());
    EXPECT_EQ(engine::jget(serverPlayer(kFighter), "team"), engine::jget(fighterBefore, "team"));

    // The next fresh battle brings the heroes on stage on their formation's rows, in the drag zone.
    ASSERT_NO_FATAL_FAILURE(signIn("fighter", "fighter123"));
    ASSERT_NO_FATAL_FAILURE(enterMissionBattle(1));
    ASSERT_TRUE(runUntil([&] { return engine() && !engine()->isPlaying() && !BattleState::heros.isEmpty(); }));
    EXPECT_FALSE(BattleState::isGoOnBattle);
    for (const auto& [key, hero] : BattleState::heros.index()) {
        const int row = hero->locY() - UserData::currentGridRow;
        EXPECT_TRUE(row >= 0 && row <= 2) << hero->name << " on row " << row;
        EXPECT_EQ(hero->y(), (9 - row) * R::GRID_SIZE) << hero->name;
    }
}
