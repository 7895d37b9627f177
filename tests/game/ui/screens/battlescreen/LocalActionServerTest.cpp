// The local turn engine end to end: the whole game, headless, signed in as the test server's fixture
// player over loopback, plays a mission's battle by the command bar to a win; the first command
// uploads the hero team once and its answer keeps the battle's formation; a failed upload clears
// the input lock mid-step while the step runs on to its end.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "engine/HttpClient.h"
#include "manager/R.h"
#include "support/ServerHomeEnv.h"
#include "support/SpriteUnits.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"

namespace {

using testserver::Fault;

class LocalActionServerTest : public testing_support::ServerHomeEnv {
protected:
    void TearDown() override {
        binding.reset();
        ServerHomeEnv::TearDown();
    }

    std::shared_ptr<BattleScreen> battle() const { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); }
    std::shared_ptr<LocalAction> engine() const { return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock()); }

    // A fresh battle of mission 1 with this layout; the fixture team (SonGoku, WhiteHorse) and the
    // snakes fire plain sprites. Returns once the heroes stand and the bar takes commands.
    void enterBattle(const std::vector<std::string>& layout) {
        if (!binding) binding = std::make_unique<testing_support::SpriteUnitBinding>(
                          std::vector<std::string>{"SonGoku", "WhiteHorse"}, std::vector<std::string>{"s"});
        putMission(1, layout);
        ASSERT_NO_FATAL_FAILURE(enterMissionBattle(1));
        ASSERT_TRUE(runUntil([&] { return engine() && !engine()->isPlaying() && !BattleState::heros.isEmpty(); }));
        // The bar slides back into view.
        h->runSeconds(0.2);
    }
    // Taps the bar's button and plays frames until the step has ended.
    bool step(std::string_view button) {
        if (!h->tapOn(std::string(button)) || !engine()->isStepRunning()) return false;
        return runUntil([&] { return !engine()->isStepRunning(); });
    }
    std::shared_ptr<Hero> heroOf(const std::string& code) const {
        for (const auto& [key, hero] : BattleState::heros.index())
            if (hero->code == code) return hero;
        return nullptr;
    }

    std::unique_ptr<testing_support::SpriteUnitBinding> binding;
};

}  // namespace

TEST_F(LocalActionServerTest, TheBarPlaysAMissionsBattleToAWinAndTheTeamIsUploadedOnce) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(enterBattle({"......", "......", "......", ".s....", "......", "s....s", "......", "......"}));
    auto goku = heroOf("SonGoku");
    ASSERT_TRUE(goku);
    const Cell start = goku->loc;

    // A drag before any command: a step runs, uncounted, and nothing is uploaded.
    goku->setLocX(start.x + 3);
    engine()->doDragAction(goku, goku->loc, "");
    ASSERT_TRUE(runUntil([&] { return !engine()->isStepRunning(); }));
    EXPECT_EQ(BattleState::stepNum, 0);
    EXPECT_TRUE(server->requests("set_team2").empty());
    // The bar slides back into view.
    h->runSeconds(0.2);

    // The first command sends the team as it stands on the grid, once.
    ASSERT_TRUE(step(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return server->requests("set_team2").size() == 1 && MainData::loadingNum == 0; }))
        << server->requests("set_team2").size() << " " << MainData::loadingNum;
    const auto sent = server->requests("set_team2")[0];
    const std::string* team = sent.param("team");
    ASSERT_TRUE(team);
    EXPECT_NE(team->find("{\"id\":\"" + goku->u_id + "\",\"code\":\"SonGoku\",\"x\":" + std::to_string(start.x + 3) +
                         ",\"y\":" + std::to_string(start.y) + "}"),
              std::string::npos)
        << *team;
    EXPECT_EQ(team->find(' '), std::string::npos);
    // The answer keeps the battle's formation for the next battle.
    const auto member = UserData::team.getMemberById(goku->u_id);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->loc, (Cell{start.x + 3, start.y}));

    for (int i = 0; i < 40 && !BattleState::isOver; ++i) {
        const bool refused = engine()->disAction;
        ASSERT_TRUE(step(refused ? R::UI_ACTION_HOLD : R::UI_ACTION_ADVANCE)) << i;
        h->runSeconds(0.2);
    }
    EXPECT_TRUE(BattleState::isOver);
    EXPECT_TRUE(BattleState::isWin);
    EXPECT_GE(BattleState::stepNum, 2);
    EXPECT_EQ(server->requests("set_team2").size(), 1u);
}

TEST_F(LocalActionServerTest, AFailedUploadClearsTheLockMidStepAndTheStepFlagKeepsCommandsOut) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    // A request the server holds ends with the client's time-out.
    HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
    const struct {
        const char* name;
        Fault fault;
        int waitMs;
    } cases[] = {
        {"no answer", Fault::noAnswer("set_team2"), 1500},
        {"ret 110", Fault::answer("set_team2", 110, "error_para"), 300},
        {"I/O error", Fault::drop("set_team2"), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->injectFault(c.fault);
        ASSERT_NO_FATAL_FAILURE(enterBattle({"......", "......", "......", "......", "......", ".....s", "......"}));
        auto layer = engine();
        const auto cells = UserData::team.getMemberById(heroOf("SonGoku")->u_id)->loc;
        ASSERT_TRUE(h->tapOn(std::string(R::UI_ACTION_LEFT)));
        h->runFrames(2);
        ASSERT_TRUE(layer->isStepRunning());
        // The answer (or the time-out) arrives while the hero wait still runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.waitMs));
        for (int i = 0; i < 10 && MainData::isPlaying; ++i) h->runFrames(1);
        EXPECT_FALSE(MainData::isPlaying);
        EXPECT_TRUE(layer->isStepRunning());
        const int steps = layer->stepID;
        layer->command(LocalAction::MOVE_TYPE_HOLD);
        layer->doDragAction(heroOf("WhiteHorse"), heroOf("WhiteHorse")->loc, "");
        EXPECT_EQ(layer->stepID, steps);
        ASSERT_TRUE(runUntil([&] { return !layer->isStepRunning(); }));
        // The team keeps its old cells and nothing is sent again.
        EXPECT_EQ(UserData::team.getMemberById(heroOf("SonGoku")->u_id)->loc, cells);
        server->clearFaults();
        layer->command(LocalAction::MOVE_TYPE_HOLD);
        EXPECT_TRUE(layer->isStepRunning());
        ASSERT_TRUE(runUntil([&] { return !layer->isStepRunning(); }));
        EXPECT_EQ(server->requests("set_team2").size(), 1u);
        server->clearLog();
        // Back home for the next case, the failure's notice closed.
        BaseDialog::clearAll();
        BattleState::isOver = false;
        MainData::gStatus = R::STATE_SCREEN_HOME;
        MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        ASSERT_TRUE(runUntil([&] { return home() != nullptr; }));
        settle();
    }
}
