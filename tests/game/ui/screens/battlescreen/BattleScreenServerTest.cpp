// The battle screen's two ways out end to end: the whole game, headless, signed in as the test
// server's fixture player over loopback, leaving a mission battle for the mission list or to fight it
// again; the server drops the saved battle, and a failing drop changes nothing the player sees.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

class BattleScreenServerTest : public testing_support::ServerHomeEnv {
protected:
    std::shared_ptr<BattleScreen> battle() const { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); }

    // Mission 1 of the normal missions, its battle saved on the server; the heroes have come on stage.
    void enterBattle() {
        server->editWorld([](testserver::World& w) {
            (*w.player(LocalServer::kPlayerId))["battle"] = {{"mission", 1}, {"step", 2}};
        });
        bool loaded = false;
        MissionData::getMissionInfo([&loaded] { loaded = true; });
        // The wait dialog of the load is gone before the battle starts.
        ASSERT_TRUE(runUntil([&] {
            return loaded && !MainData::isLoading && home() && !home()->getChildByName(HttpRequest::kLoadDialogName);
        }));
        h->runSeconds(0.5);
        ASSERT_NO_FATAL_FAILURE(enterMissionBattle(1));
        h->runSeconds(0.5 + 0.8 + 0.2);
        ASSERT_FALSE(BattleState::heros.isEmpty());
        ASSERT_FALSE(battle()->actionLayer()->isPlaying());
    }
    // Taps the back button, then the question's button whose name starts so.
    void leaveBy(const std::string& prefix) {
        ASSERT_TRUE(h->tapOn(std::string(R::UI_BUTTION_BACK)));
        h->runFrames(1);
        ASSERT_TRUE(battle());
        tapDialog("selectDialog", prefix);
    }
    // What the server was asked and what the client waits on, for a failure's message.
    std::string seen() {
        std::string out = "requests:";
        for (const auto& r : server->requests())
            out += " " + (r.action.empty() ? r.type : r.action) + "/" + (r.ret ? std::to_string(*r.ret) : std::string("-"));
        return out + "; loading " + std::to_string(MainData::loadingNum) + (MainData::isLoading ? " (latched)" : "") +
               "; window " + std::to_string(MainData::wStatus()) + (battle() ? "; battle screen" : "") +
               (battle() && battle()->getChildByName("selectDialog") ? " with its question" : "");
    }
    bool savedBattle() {
        bool saved = false;
        server->editWorld([&](testserver::World& w) { saved = engine::jhas(*w.player(LocalServer::kPlayerId), "battle"); });
        return saved;
    }

};

}  // namespace

TEST_F(BattleScreenServerTest, BothWaysOutDropTheSavedBattleOnTheServer) {
    const struct {
        const char* name;
        const char* button;
        int window;
    } cases[] = {
        {"leave", "combtnok_", R::WINDOW_STATUS_SELECTMISSIONLEVEL},
        {"fight again", "btnagainbattle_", R::WINDOW_STATUS_WARREADY},
    };
    ASSERT_NO_FATAL_FAILURE(signIn());
    for (const auto& c : cases) {
        server->clearLog();
        ASSERT_NO_FATAL_FAILURE(enterBattle()) << c.name;
        ASSERT_TRUE(savedBattle()) << c.name;
        ASSERT_NO_FATAL_FAILURE(leaveBy(c.button)) << c.name;
        // The window reached loads what it shows (the level list its lists, the pre-battle window its
        // item table and bag); its waiting dialog goes with the last answer.
        ASSERT_TRUE(runUntil([&] {
            return home() && server->requests("battle_dismiss").size() == 1 && !savedBattle() && !MainData::isLoading;
        })) << c.name << ": " << seen();
        EXPECT_EQ(MainData::wStatus(), c.window) << c.name;
        EXPECT_FALSE(BattleState::isGoOnBattle) << c.name;
        h->runSeconds(0.5);
        EXPECT_EQ(BaseDialog::dilogNum, 0) << c.name;
    }
}

TEST_F(BattleScreenServerTest, AFailingDropLeavesTheWayOutAsItWas) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    for (auto fault : {Fault::answer("battle_dismiss", 110, "error_para"), Fault::drop("battle_dismiss"),
                       Fault::malformed("battle_dismiss")}) {
        server->clearFaults();
        server->clearLog();
        server->injectFault(fault);
        ASSERT_NO_FATAL_FAILURE(enterBattle());
        ASSERT_NO_FATAL_FAILURE(leaveBy("combtnok_"));
        // The level list reached loads what it shows; its waiting dialog goes with the last answer.
        ASSERT_TRUE(runUntil(
            [&] { return home() && !server->requests("battle_dismiss").empty() && !MainData::isLoading; }));
        h->runSeconds(1);
        // The player is on the mission list with the battle left behind; the shell tells of the
        // failure in its own notice, whose OK leaves everything as it is.
        EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        EXPECT_FALSE(BattleState::isGoOnBattle);
        EXPECT_FALSE(BattleState::isOver);
        EXPECT_LE(BaseDialog::dilogNum, 1);
        if (dialog("confirmationDialog")) {
            tapDialog("confirmationDialog", "combtnok_");
            h->runSeconds(0.5);
        }
        EXPECT_EQ(BaseDialog::dilogNum, 0);
        EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
        EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SELECTMISSIONLEVEL);
        EXPECT_TRUE(home());
    }
}
