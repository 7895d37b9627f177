// The requests of a left battle's offer over loopback, each failing as a server or network can: the
// check at sign-in, the resume after the offer's OK and the drop after its cancel, held, slow, cut
// off, garbled and refused. Whatever fails, the player is never stuck: no wait or info dialog stays,
// the re-entry latch is free, the home screen opens its windows, and the battle is offered again
// at the next sign-in while the server still keeps it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/HttpClient.h"
#include "manager/R.h"
#include "support/ServerHomeEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/MissionScroll.h"
#include "ui/screens/homescreen/BaseWindow.h"

namespace {

using testserver::Fault;

struct FaultCase {
    const char* name;
    Fault (*make)(const std::string& action);
};

const std::vector<FaultCase> kFaults = {
    {"no answer", [](const std::string& a) { return Fault::noAnswer(a); }},
    {"delay", [](const std::string& a) { return Fault::delay(a, 700); }},
    {"drop", [](const std::string& a) { return Fault::drop(a); }},
    {"malformed", [](const std::string& a) { return Fault::malformed(a); }},
    {"ret 110", [](const std::string& a) { return Fault::answer(a, 110, "error_para"); }},
};

class StepSyncResumeFaultServerTest : public testing_support::ServerHomeEnv {
protected:
    void saveBattle() {
        editPlayer([](engine::Json& p) {
            p["battle"] = {{"mission", 5}, {"mission_type", "normal"}, {"vit", ""}, {"gridrow", 1},
                           {"step", 2}, {"action_id", 3}, {"units", engine::Json::object()}};
        });
    }
    std::shared_ptr<BattleScreen> battle() const { return std::dynamic_pointer_cast<BattleScreen>(h->game()->currentScreen); }
    // A client time-out short enough that a held request ends within the test.
    void shortTimeouts() {
        HttpRequest::client()->setTimeouts({std::chrono::milliseconds(1000), std::chrono::milliseconds(1200)});
    }
    // Closes whatever notice the failure brought up, as the player would.
    void dismissNotices() {
        // The failure reaches the client some time after the server saw the request.
        EXPECT_TRUE(runUntil([] { return HttpRequest::client()->inFlight() == 0; })) << "a request stays open";
        // The resume's "battle_initing" box has no button: it must go by itself.
        EXPECT_TRUE(runUntil([] { return !InfoDialog::existing() && !MainData::isTimeDelayed; })) << "the info dialog stays";
        h->runSeconds(0.3);
        BaseDialog::clearAll();
        h->runSeconds(0.2);
    }
    // A saved battle offered at a new sign-in, the offer answered (resumed or dropped) with the fault
    // on that answer's request.
    void answerOfferUnder(const FaultCase& fault, const std::string& action, bool resume) {
        server->clearFaults();
        saveBattle();
        ASSERT_NO_FATAL_FAILURE(signIn());
        shortTimeouts();
        ASSERT_TRUE(waitDialog("selectDialog"));
        server->injectFault(fault.make(action).hits(1));
        answerDialog("selectDialog", resume);
    }
    // The server still keeps the battle: the next sign-in offers it.
    void expectOfferedAgain() {
        ASSERT_NO_FATAL_FAILURE(signIn());
        EXPECT_TRUE(waitDialog("selectDialog"));
        BaseDialog::clearAll();
    }
    // Nothing holds the player: no wait or info dialog, no latch, and the mission list opens.
    void expectUsableHome() {
        ASSERT_TRUE(runUntil([&] { return home() && MainData::loadingNum == 0; }));
        h->runSeconds(0.3);
        BaseDialog::clearAll();
        h->runSeconds(0.2);
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_FALSE(home()->getChildByName(HttpRequest::kLoadDialogName));
        EXPECT_EQ(h->game()->lastState, R::STATE_SCREEN_HOME);
        ASSERT_TRUE(h->tapOn("mission"));
        EXPECT_TRUE(runUntil([&] {
            auto w = home() ? home()->currentWindow : nullptr;
            return w && std::dynamic_pointer_cast<MissionScroll>(w->getChildByName("bg_captal")) != nullptr;
        }));
    }
};

}  // namespace

TEST_F(StepSyncResumeFaultServerTest, AFailedCheckOffersNothingAndLeavesTheHomeScreenUsable) {
    // The check holds the loading notice while it is out: a held one must end within the sign-in.
    signInTimeouts = engine::HttpTimeouts{std::chrono::milliseconds(1000), std::chrono::milliseconds(1200)};
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        server->clearFaults();
        saveBattle();
        server->injectFault(fault.make("battle_check").hits(1));
        ASSERT_NO_FATAL_FAILURE(signIn());
        const bool slow = std::string(fault.name) == "delay";
        if (slow) {
            // A slow answer still brings the offer.
            ASSERT_TRUE(waitDialog("selectDialog"));
            answerDialog("selectDialog", false);
            ASSERT_TRUE(answered("battle_dismiss", 1));
            EXPECT_FALSE(serverPlayer().contains("battle"));
        } else {
            h->runSeconds(0.5);
            EXPECT_FALSE(dialog("selectDialog"));
        }
        ASSERT_NO_FATAL_FAILURE(expectUsableHome());
        server->clearFaults();
        if (slow) continue;
        ASSERT_NO_FATAL_FAILURE(expectOfferedAgain());
    }
}

TEST_F(StepSyncResumeFaultServerTest, AFailedResumeReleasesTheLatchAndTheBattleIsOfferedAgain) {
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        ASSERT_NO_FATAL_FAILURE(answerOfferUnder(fault, "battle_resume", true));
        if (std::string(fault.name) == "delay") {
            // Slow, but it comes: the battle opens where it was left.
            ASSERT_TRUE(runUntil([&] { return battle() != nullptr; }));
            EXPECT_TRUE(BattleState::isGoOnBattle);
            EXPECT_EQ(BattleState::lastBattleSetp, 2);
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return !server->requests("battle_resume").empty(); }));
        dismissNotices();
        ASSERT_NO_FATAL_FAILURE(expectUsableHome());
        EXPECT_FALSE(battle());
        EXPECT_TRUE(serverPlayer().contains("battle"));
        server->clearFaults();
        ASSERT_NO_FATAL_FAILURE(expectOfferedAgain());
    }
}

TEST_F(StepSyncResumeFaultServerTest, AFailedDropLeavesTheHomeScreenUsableAndTheBattleOfferedAgain) {
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        ASSERT_NO_FATAL_FAILURE(answerOfferUnder(fault, "battle_dismiss", false));
        ASSERT_TRUE(runUntil([&] { return !server->requests("battle_dismiss").empty(); }));
        const bool slow = std::string(fault.name) == "delay";
        if (slow) {
            ASSERT_TRUE(answered("battle_dismiss", 1));
        }
        dismissNotices();
        ASSERT_NO_FATAL_FAILURE(expectUsableHome());
        server->clearFaults();
        EXPECT_EQ(serverPlayer().contains("battle"), !slow);
        ASSERT_NO_FATAL_FAILURE(signIn());
        if (slow) {
            h->runSeconds(0.5);
            EXPECT_FALSE(dialog("selectDialog"));
        } else {
            EXPECT_TRUE(waitDialog("selectDialog"));
            BaseDialog::clearAll();
        }
    }
}
