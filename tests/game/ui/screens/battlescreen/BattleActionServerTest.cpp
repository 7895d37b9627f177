// Battles the server resolves, end to end: the whole game, headless, signed in as the test server's
// fixture player over loopback. A battle against monsters in the server-driven mode is played by
// the command bar against the server's scripted answers of mission 1 to its game over, through a
// refusal and an answer for another key; lost, malformed and refused answers leave the command
// pending, and the dialogs' resend and the next command send it again with its key. The world's
// sample fights are replayed on the fight screen to their win and their loss overlays, which lead to
// the society ranking or the arena list by the kind of fight.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "engine/HttpClient.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/ServerHomeEnv.h"
#include "support/SpriteUnits.h"
#include "ui/Misc.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/LoadDialog.h"
#include "ui/screens/battlescreen/BattleAction.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

using engine::Json;
using testserver::Fault;

class BattleActionServerTest : public testing_support::ServerHomeEnv {
protected:
    std::shared_ptr<BattleScreen> battle() const { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); }
    std::shared_ptr<BattleAction> engine() const { return std::dynamic_pointer_cast<BattleAction>(BattleState::actionLayer.lock()); }

    // A fresh server-driven battle of mission 1, started on the server as its start request leaves
    // it; returns once the heroes stand and the bar takes commands.
    void enterBattle() {
        Config::actionStatus = R::BATTLE_NET;
        editPlayer([](Json& player) { player["battle"] = Json{{"mission", 1}, {"mission_type", "normal"}, {"vit", 0}}; });
        putMission(1, {"......", "......", "......"});
        ASSERT_NO_FATAL_FAILURE(enterMissionBattle(1));
        ASSERT_TRUE(runUntil([&] { return engine() && !MainData::isPlaying && !BattleState::heros.isEmpty(); }));
        h->runSeconds(0.2);
    }
    // The commands the server received in this battle.
    Json commands() const { return engine::jget(engine::jget(serverPlayer(), "battle"), "commands"); }
    std::size_t commandCount() const { return engine::asList(commands()).size(); }
    // Taps the button; false when the tap took no effect.
    bool press(std::string_view button) {
        const std::size_t before = commandCount();
        if (!h->tapOn(std::string(button))) return false;
        return runUntil([&] { return commandCount() > before; });
    }
    // Waits for the lock to be released with no command pending.
    bool idle() {
        return runUntil([&] { return !MainData::isPlaying && engine() && engine()->requestKey.empty() && engine()->actionStream.empty(); });
    }
    Cell cellOf(const std::string& name) const {
        auto unit = Misc::getCharacterByName(name);
        return unit ? unit->loc : Cell{-99, -99};
    }
};

TEST_F(BattleActionServerTest, ABattleDrivenByTheServerIsPlayedThroughTheBarToItsGameOver) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(enterBattle());
    ASSERT_TRUE(BattleState::heros.containsKey("SonGoku0_0"));
    ASSERT_TRUE(BattleState::heros.containsKey("WhiteHorse1_0"));
    // Every switch on the mode takes its server-driven branch: the screen built the BattleAction.
    EXPECT_EQ(battle()->actionLayer()->name, "BattleAction");

    // 1: played as the server says.
    ASSERT_TRUE(press(R::UI_ACTION_LEFT));
    ASSERT_TRUE(idle());
    EXPECT_EQ(engine::jstr(commands()[0], "action"), "ML");
    EXPECT_EQ(BattleState::stepNum, 1);

    // 2: refused; the heroes stand on their cells and the lock is released.
    ASSERT_TRUE(press(R::UI_ACTION_HOLD));
    ASSERT_TRUE(idle());
    EXPECT_EQ(BattleState::stepNum, 2);

    // 3: the answer names another key, so the command goes again with its own key and takes the
    // next answer.
    ASSERT_TRUE(press(R::UI_ACTION_RIGHT));
    ASSERT_TRUE(runUntil([&] { return commandCount() == 4; }));
    EXPECT_EQ(engine::jstr(commands()[2], "action_id"), engine::jstr(commands()[3], "action_id"));
    EXPECT_EQ(engine::jstr(commands()[3], "action"), "MR");
    ASSERT_TRUE(idle());
    EXPECT_EQ(cellOf("WhiteHorse1_0"), (Cell{2, 0}));

    // 4: the last answer ends the battle after its list: won, the heroes march off.
    ASSERT_TRUE(press(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runUntil([&] { return engine()->isOver; }));
    ASSERT_TRUE(runUntil([&] { return BattleState::isWin; }));
    ASSERT_TRUE(UserData::pathMissionData);
    EXPECT_EQ(engine::jint(*UserData::pathMissionData, "star_count"), 3);
    EXPECT_EQ(commandCount(), 5u);
    const auto sounds = h->playedSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "pk_win"), sounds.end());
}

TEST_F(BattleActionServerTest, LostMalformedAndRefusedAnswersLeaveTheCommandPendingUntilItIsSentAgain) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    // How the pending command goes again.
    enum Resend { NetworkDialog, WaitDialog, NextCommand };
    const struct {
        const char* name;
        Fault fault;
        Resend resend;
    } cases[] = {
        {"dropped", Fault::drop("ML").hits(1), NetworkDialog},
        {"no answer, the request timed out", Fault::noAnswer("ML").hits(1), NetworkDialog},
        {"no answer, the wait dialog gave up", Fault::noAnswer("ML").hits(1), WaitDialog},
        {"malformed", Fault::malformed("ML").hits(1), NextCommand},
        {"ret 110", Fault::answer("ML", 110, "wait_me").hits(1), NextCommand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        editPlayer([](Json& player) { player.erase("battle"); });
        server->injectFault(c.fault);
        ASSERT_NO_FATAL_FAILURE(enterBattle());
        const std::size_t before = server->requests("ML").size();
        ASSERT_TRUE(h->tapOn(std::string(R::UI_ACTION_LEFT)));
        const std::string key = engine()->requestKey;
        ASSERT_FALSE(key.empty());
        if (c.resend == WaitDialog) {
            // The request outlasts the wait dialog, whose network message sends the command again.
            HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(60000)});
            h->runSeconds(LoadDialog::timeOut / 12.0 + 1);
            EXPECT_EQ(engine()->requestKey, key);
            ASSERT_NO_FATAL_FAILURE(answerDialog("confirmationDialog"));
        } else {
            HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(800)});
            // The failure frees the input, and the command stays pending.
            ASSERT_TRUE(runUntil([&] { return !MainData::isPlaying; }));
            EXPECT_EQ(engine()->requestKey, key);
            if (c.resend == NetworkDialog) {
                ASSERT_NO_FATAL_FAILURE(answerDialog("confirmationDialog"));
            } else {
                BaseDialog::clearAll();
                ASSERT_TRUE(h->tapOn(std::string(R::UI_ACTION_RIGHT)));
            }
        }
        ASSERT_TRUE(runUntil([&] { return commandCount() >= 1 && engine()->requestKey.empty(); }));
        // Sent again with the same key and the same action; the server answered it once.
        const auto sent = server->requests("ML");
        EXPECT_GE(sent.size(), before + 2);
        EXPECT_EQ(engine::jstr(commands()[commandCount() - 1], "action_id"), key);
        EXPECT_EQ(engine::jstr(commands()[commandCount() - 1], "action"), "ML");
        ASSERT_TRUE(idle());
        // A held request is let go; its failure is over before the next case.
        server->clearFaults();
        h->runSeconds(0.5);
        // Back home for the next case.
        BaseDialog::clearAll();
        BattleState::isOver = false;
        MainData::gStatus = R::STATE_SCREEN_HOME;
        MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        ASSERT_TRUE(runUntil([&] { return home() != nullptr; }));
        settle();
        server->clearLog();
    }
}

TEST_F(BattleActionServerTest, TheSampleFightsAreReplayedToTheirOverlaysAndOnToTheListWindows) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    // The fighters shoot plain sprites, so that the replayed hits land.
    const testing_support::SpriteUnitBinding shooters({"SonGoku", "WhiteHorse", "TangMonk", "Pigsy"}, {});
    struct Case {
        const char* which;
        bool society;  // the fight window that started it
        int list;      // where the overlay leads
    };
    for (const Case& c : {Case{"win", true, R::STATE_SOCIETYLIST}, Case{"loss", false, R::STATE_CHALLENGELIST},
                          Case{"win", false, R::STATE_CHALLENGELIST}, Case{"loss", true, R::STATE_SOCIETYLIST}}) {
        SCOPED_TRACE(std::string(c.which) + (c.society ? " society" : " arena"));
        SocietyData::isSocietyFight = false;
        SocietyData::checkFightStatus = c.society;
        UserData::societyBattleData = engine::jget(engine::jget(server->world(), "sample_fights"), c.which);
        ASSERT_TRUE(UserData::societyBattleData->is_object());
        const std::size_t heard = h->playedSounds().size();
        MainData::gStatus = R::STATE_SCREEN_PVP;
        ASSERT_TRUE(runUntil([&] { return battle() != nullptr && engine() != nullptr; }));
        EXPECT_TRUE(MainData::isPlaying);
        const bool won = std::string(c.which) == "win";
        if (won && c.society) {
            // The win's fifth round has no trigger: the second round of the fight.
            ASSERT_TRUE(runUntil([&] { return testing_support::showsText(h->stage().stage(), "第2/30回合"); }));
            h->stage().saveScreenshot("pvp/fight-round-2.png");
        }
        ASSERT_TRUE(runUntil([&] { return !MainData::isPlaying; }));
        // The result comes 2 s after the lock is released.
        ASSERT_TRUE(runUntil([&] {
            const auto sounds = h->playedSounds();
            return std::find(sounds.begin() + static_cast<long>(heard), sounds.end(), won ? "pk_win" : "pk_fail") !=
                   sounds.end();
        }));
        EXPECT_EQ(SocietyData::isSocietyFight, won);
        EXPECT_EQ(UserData::pathMissionData.has_value(), won);
        EXPECT_EQ(UserData::currentGridRow, 1);
        // A fallen unit has left the grid.
        const auto fallen = [](const char* name) {
            auto unit = Misc::getCharacterByName(name);
            return !unit || unit->health <= 0;
        };
        if (won) {
            EXPECT_TRUE(fallen("TangMonk2_8"));
            EXPECT_TRUE(fallen("Pigsy3_8"));
            EXPECT_FALSE(fallen("SonGoku2_1"));
        } else {
            EXPECT_TRUE(fallen("SonGoku2_1"));
            EXPECT_FALSE(fallen("TangMonk2_8"));
        }
        // Only a won society fight shows the score it gained.
        const bool scored = won && c.society;
        h->runSeconds(1.5);
        ASSERT_TRUE(battle()->getChildByName("SettleAccounts"));
        EXPECT_EQ(testing_support::showsText(h->stage().stage(), "12"), scored);
        if (scored) h->stage().saveScreenshot("pvp/sample-win-society.png");
        ASSERT_TRUE(h->tapOn("SettleAccounts"));
        ASSERT_TRUE(runUntil([&] { return home() != nullptr; }));
        settle(c.list, 50, true);
        // A list clears the won-fight flag only for its own kind of fight.
        EXPECT_FALSE(SocietyData::isSocietyFight);
    }
}

}  // namespace
