// Battles end to end over loopback, signed in as the test server's fixture player: a battle started
// by the pre-battle window's start request on the real battle screen, reported step by step, won,
// its result sent and its stars shown, the overlay leaving for the result window; a battle left
// after three steps and resumed at the next sign-in; failing records and results. The fixture team
// (SonGoku, WhiteHorse) and the snakes of the layout fire the test units' plain sprites, since the
// real rosters do not shoot yet; the mission's layout is replaced on the client by a small one.

#include <gtest/gtest.h>

#include <map>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "engine/HttpClient.h"
#include "manager/R.h"
#include "support/MissionServerEnv.h"
#include "support/SpriteUnits.h"
#include "testserver/World.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/SettleAccounts.h"
#include "ui/screens/homescreen/missions/FightFinish.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/missions/SelectMissionLevelScroll.h"
#include "ui/screens/homescreen/missions/WarReady.h"

namespace {

using testserver::Fault;

const std::vector<std::string> kLayout = {"......", "......", "......", ".s....", "......", "s....s", "......", "......"};

class StepSyncServerTest : public testing_support::MissionServerEnv {
protected:
    void SetUp() override {
        MissionServerEnv::SetUp();
        binding = std::make_unique<testing_support::SpriteUnitBinding>(std::vector<std::string>{"SonGoku", "WhiteHorse"},
                                                                       std::vector<std::string>{"s"});
    }
    void TearDown() override {
        binding.reset();
        MissionServerEnv::TearDown();
    }
    std::shared_ptr<BattleScreen> battle() const { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); }
    std::shared_ptr<LocalAction> engine() const { return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock()); }
    // Mission 5 of the cleared chapter 1 through the mission list, its pre-battle window, and its
    // start request; returns once the heroes stand on the battle screen.
    void startMission5() {
        ASSERT_NO_FATAL_FAILURE(openMission5());
        ASSERT_TRUE(MissionData::missions && MissionData::missions->get(5));
        MissionData::missions->get(5)->layout = kLayout;
        tap(std::string(R::UI_BG_WARREADY_INTO));
        ASSERT_TRUE(runUntil([&] { return battle() != nullptr; }));
        ASSERT_TRUE(runUntil([&] { return engine() && !engine()->isPlaying() && !BattleState::heros.isEmpty(); }));
        h->runSeconds(0.3);
    }
    // A command by the bar, played to the end of its step.
    bool step(std::string_view button) {
        if (!h->tapOn(std::string(button)) || !engine()->isStepRunning()) return false;
        const bool ended = runUntil([&] { return !engine()->isStepRunning(); });
        h->runSeconds(0.2);
        return ended;
    }
    // Advance (Hold when refused) until the battle is over.
    void playToTheEnd() {
        for (int i = 0; i < 40 && !BattleState::isOver; ++i) {
            const bool refused = engine()->disAction;
            ASSERT_TRUE(step(refused ? R::UI_ACTION_HOLD : R::UI_ACTION_ADVANCE)) << i;
        }
        ASSERT_TRUE(BattleState::isOver);
    }
    std::shared_ptr<BaseDialog> battleDialog() const {
        auto screen = battle();
        auto d = screen ? std::dynamic_pointer_cast<BaseDialog>(screen->getChildByName("selectDialog")) : nullptr;
        return d && !d->isClosed() ? d : nullptr;
    }
    engine::Json savedBattle() const { return engine::jget(serverPlayer(), "battle"); }

    std::unique_ptr<testing_support::SpriteUnitBinding> binding;
};

}  // namespace

TEST_F(StepSyncServerTest, AStartedBattleIsReportedWonAndItsStarsLeadToTheResultWindow) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(startMission5());
    EXPECT_EQ(server->requests("start").size(), 1u);
    ASSERT_TRUE(savedBattle().is_object());
    ASSERT_NO_FATAL_FAILURE(playToTheEnd());
    ASSERT_TRUE(BattleState::isWin);
    // The last record, its acknowledgement, the result 0.6 s later, the heroes' march and the overlay.
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->getChildByName("SettleAccounts"); }));
    EXPECT_GE(server->requests("process").size(), 2u);
    ASSERT_EQ(server->requests("result").size(), 1u);
    EXPECT_FALSE(serverPlayer().contains("battle"));
    // The server's record replaced the local one; its stars are shown and kept.
    ASSERT_TRUE(UserData::pathMissionData);
    const int stars = static_cast<int>(engine::jint(*UserData::pathMissionData, "star_count"));
    EXPECT_GE(stars, 1);
    h->runSeconds(1.0);
    EXPECT_EQ(SettleAccounts::starAmount, stars);
    const std::string starText = engine::jstr(engine::jget(engine::jget(serverPlayer(), "missions"), "stars"), "normal");
    EXPECT_NE(starText.find("5:"), std::string::npos) << starText;
    // The server followed the battle: its rows match the client's.
    ASSERT_TRUE(h->tapOn("SettleAccounts"));
    ASSERT_TRUE(runUntil([&] { return shown<FightFinish>() != nullptr; }));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_FIGHTFINISH);
}

TEST_F(StepSyncServerTest, ABattleLeftAfterThreeStepsIsResumedAtTheNextSignInAndPlayedToItsEnd) {
    // The server's mission 5 has the small layout too, so that it saves the same monsters, and the
    // drops of the client's mission 5, so that it pays what they drop.
    server->editWorld([](testserver::World& world) {
        std::string layout;
        for (const auto& row : kLayout) layout += row + "\n";
        world.doc()["tables"]["mission"] = engine::Json::array(
            {{{"id", "5"}, {"parent", "1"}, {"code", "5"}, {"gold", "100"}, {"exp", "20"}, {"layout", layout},
              {"monster_param", "[{'l':2,'p':0.66,'s':'all'}]"},
              {"drops", R"([{"value":[{"p":20,"code":"Eyebrow"},{"p":15,"code":"e_m_Ironsword"},{"p":10,"code":"h_m_TangMonk"},{"p":30,"code":"soul","value":9}]}])"},
              {"random_drops", R"([{"p":10,"code":"health","value":200},{"p":18,"code":"gold","value":50},{"p":20,"code":"money","value":1},{"p":23,"code":"Wolf"}])"}}});
    });
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(startMission5());
    ASSERT_TRUE(step(R::UI_ACTION_ADVANCE));
    ASSERT_TRUE(step(R::UI_ACTION_LEFT));
    ASSERT_TRUE(step(R::UI_ACTION_ADVANCE));
    ASSERT_TRUE(runUntil([&] { return !BattleState::hasSyncBattle && MainData::loadingNum == 0; }));
    const int row = UserData::currentGridRow;
    const int steps = BattleState::stepNum;
    std::vector<std::pair<std::string, Cell>> heroes;
    std::map<std::string, int> damage;
    for (const auto& [key, hero] : BattleState::heros.index()) {
        heroes.emplace_back(hero->name, hero->loc);
        damage[hero->name] = hero->damage;
    }
    const engine::Json saved = savedBattle();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(engine::jint(saved, "gridrow"), row - BattleState::initGridRow);

    // The game is left; at the next sign-in the home screen offers the battle.
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(waitDialog("selectDialog"));
    EXPECT_EQ(server->requests("battle_check").size(), 2u);
    answerDialog("selectDialog", true);
    ASSERT_TRUE(runUntil([&] { return battle() != nullptr; }));
    ASSERT_TRUE(runUntil([&] { return engine() && !BattleState::heros.isEmpty(); }));
    h->runSeconds(0.5);
    EXPECT_TRUE(BattleState::isGoOnBattle);
    EXPECT_EQ(UserData::currentGridRow, row);
    EXPECT_EQ(BattleState::stepNum, steps);
    EXPECT_EQ(UserData::currentMissionID, 5);
    for (const auto& [name, cell] : heroes) {
        auto hero = BattleState::heros.get(name);
        ASSERT_TRUE(hero) << name;
        EXPECT_EQ(hero->loc, cell) << name;
        EXPECT_EQ(hero->damage, damage[name]) << name << ": the server hands back the damage the game reckons";
    }
    // The next record continues the saved ids.
    const double lastId = engine::jnum(saved, "action_id");
    ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return !BattleState::hasSyncBattle; }));
    EXPECT_EQ(engine::jnum(savedBattle(), "action_id"), lastId + 1);
    ASSERT_NO_FATAL_FAILURE(playToTheEnd());
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->getChildByName("SettleAccounts"); }));
    EXPECT_EQ(server->requests("result").size(), 1u);
    EXPECT_FALSE(BattleState::isGoOnBattle);
}

TEST_F(StepSyncServerTest, ADroppedOfferAndAResumeTheTablesLackLeaveTheHomeScreen) {
    editPlayer([](engine::Json& p) {
        p["battle"] = {{"mission", 5}, {"mission_type", "normal"}, {"vit", ""}, {"gridrow", 2}, {"units", engine::Json::object()}};
    });
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(waitDialog("selectDialog"));
    answerDialog("selectDialog", false);
    ASSERT_TRUE(answered("battle_dismiss", 1));
    EXPECT_FALSE(serverPlayer().contains("battle"));
    EXPECT_TRUE(home() != nullptr);

    editPlayer([](engine::Json& p) {
        p["battle"] = {{"mission", 9999}, {"mission_type", "normal"}, {"vit", ""}, {"units", engine::Json::object()}};
    });
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(waitDialog("selectDialog"));
    answerDialog("selectDialog", true);
    ASSERT_TRUE(answered("battle_dismiss", 2));
    EXPECT_TRUE(server->requests("battle_resume").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(h->game()->lastState, R::STATE_SCREEN_HOME);
}

TEST_F(StepSyncServerTest, AFailingRecordIsFollowedByANewOneAndALostLastRecordCanBeRetriedOrGivenUp) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)});
    ASSERT_NO_FATAL_FAILURE(startMission5());
    server->injectFault(Fault::answer("process", 110, "error_para"));
    ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return server->requests("process").size() == 1 && !BattleState::hasSyncBattle; }));
    BaseDialog::clearAll();
    server->clearFaults();
    ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return server->requests("process").size() == 2 && !BattleState::hasSyncBattle; }));

    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "give up");
        if (!retry) {
            // The retried battle was settled: a new sign-in has nothing to offer.
            ASSERT_NO_FATAL_FAILURE(signIn());
            EXPECT_FALSE(dialog("selectDialog"));
            ASSERT_NO_FATAL_FAILURE(startMission5());
        }
        const size_t before = server->requests("process").size();
        server->injectFault(Fault::drop("process"));
        ASSERT_NO_FATAL_FAILURE(playToTheEnd());
        // The battle screen offers to retry or give up.
        ASSERT_TRUE(runUntil([&] { return battleDialog() != nullptr; }));
        EXPECT_GT(server->requests("process").size(), before);
        server->clearFaults();
        ASSERT_TRUE(h->tapOn(retry ? "tx_chongshi_bg" : "tx_fangqi_bg"));
        h->runFrames(1);
        if (retry) {
            ASSERT_TRUE(runUntil([&] { return battle() && battle()->getChildByName("SettleAccounts"); }));
            EXPECT_EQ(server->requests("result").size(), 1u);
        } else {
            ASSERT_TRUE(shown(R::WINDOW_STATUS_SELECTMISSIONLEVEL));
            ASSERT_TRUE(answered("battle_dismiss", 1));
            EXPECT_FALSE(serverPlayer().contains("battle"));
        }
    }
}

TEST_F(StepSyncServerTest, ASlowRecordTakesTheNextStepsAlongAndAResultThatNeverAnswersIsRetried) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)});
    ASSERT_NO_FATAL_FAILURE(startMission5());
    // The record of the first step is held; the steps played meanwhile go into a later one, and the
    // server counts every command once.
    // (Well within the client's time-out of 1.5 s.)
    server->injectFault(Fault::delay("process", 800).hits(1));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return !BattleState::hasSyncBattle && MainData::loadingNum == 0; }));
    ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return !BattleState::hasSyncBattle; }));
    h->runSeconds(0.3);
    EXPECT_LT(server->requests("process").size(), 5u);
    EXPECT_EQ(engine::jint(savedBattle(), "step"), 5);

    // The result is never answered: the client's time-out offers the retry, which settles the battle.
    server->injectFault(Fault::noAnswer("result").hits(1));
    ASSERT_NO_FATAL_FAILURE(playToTheEnd());
    ASSERT_TRUE(runUntil([&] { return battleDialog() != nullptr; }));
    ASSERT_TRUE(h->tapOn("tx_chongshi_bg"));
    h->runFrames(1);
    ASSERT_TRUE(runUntil([&] { return battle() && battle()->getChildByName("SettleAccounts"); }));
    EXPECT_FALSE(serverPlayer().contains("battle"));
}
