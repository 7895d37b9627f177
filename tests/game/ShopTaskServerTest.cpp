// Purchases, draws and tasks end to end: the whole game, headless, signed in to the hub against the
// local test server over loopback, and every request of the shop and the tasks under the server's
// faults.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/shop/TaskNewbie.h"
#include "ui/screens/homescreen/shop/TaskScroll.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testserver::Fault;
using testsupport::LocalServer;

// Fixture for the purchase and task tests. Many of them call ShopData or TaskData directly instead
// of tapping a button, so they set the MainData::isTimeDelayed latch themselves and then check
// that the finished request releases it.
class ShopTaskServerTest : public testing_support::ServerHomeEnv {
public:
    // The table of requests below drives the game through a fixture reference.
    using ServerHomeEnv::h;
    std::shared_ptr<GameScreen> screen() { return h->currentScreen(); }
    using ServerHomeEnv::tapDialog;

};

}  // namespace

// The price rises by 20 with each purchase: 150 - 20 = 130, then 130 - 40 = 90, then 90 - 60 = 30.
TEST_F(ShopTaskServerTest, EnergyBoughtThreeTimesInADayCosts20Then40Then60) {
    editPlayer([](Json& p) { p["user"]["money"] = 150; });
    signInWithTasks();
    ASSERT_EQ(UserData::userInfo.money(), 150);
    int bought = 0;
    for (int price : {20, 40, 60}) {
        const int before = UserData::userInfo.money();
        // No button is tapped here, so the latch is set by hand; otherwise the check at the end of
        // the round would pass without the purchase having released anything.
        MainData::isTimeDelayed = true;
        ShopData::buyEnergy([&] { ++bought; });
        // One frame puts the dialog on screen, where its message can be searched for the price.
        h->runFrames(1);
        EXPECT_NE(testing_support::dialogMessage(screen(), "selectDialog").find(std::to_string(price)), std::string::npos)
            << price;
        ASSERT_NO_FATAL_FAILURE(tapDialog("selectDialog", "combtnok_")) << price;
        // price / 20 turns 20, 40 and 60 into 1, 2 and 3, the number of energy answers expected so
        // far.
        ASSERT_TRUE(answered("energy_max", static_cast<size_t>(price / 20)));
        EXPECT_EQ(UserData::userInfo.money(), before - price);
        EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "money"), before - price);
        // The energy is 120 after each of the three purchases, so buying again does not stack.
        EXPECT_EQ(UserData::userInfo.energy(), 120);
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    EXPECT_EQ(bought, 3);
    // The number of purchases is kept with the player; it has to survive the new sign-in below
    // along with the money.
    EXPECT_EQ(UserData::userInfo.buy_energy_count, 3);
    // The status bar shows what was left.
    ASSERT_TRUE(ShowUserInfo::userMoneyText);
    EXPECT_EQ(ShowUserInfo::userMoneyText->text(), "30");

    // A new sign-in reads back what the client holds.
    const int money = UserData::userInfo.money();
    // The balance is noted before this call because signing in again replaces the client's data
    // with the server's.
    signInWithTasks();
    EXPECT_EQ(UserData::userInfo.money(), money);
    EXPECT_EQ(UserData::userInfo.buy_energy_count, 3);
}

TEST_F(ShopTaskServerTest, ATaskTheServerHoldsDoneIsClaimedFromTheNewbieTab) {
    signInWithTasks();
    const auto battle = TaskData::getTask(R::TASK_NEWBIE_BATTLE);
    ASSERT_TRUE(battle);
    // The player was not edited, so the task is already complete in the data the server starts
    // with.
    EXPECT_EQ(battle->isComplete, 1);
    // The hub's badge says a task waits.
    EXPECT_TRUE(h->find("newTask"));

    // The hub's reward building opens the newbie tab.
    h->runSeconds(1);  // the hub settles
    ASSERT_TRUE(h->tapOn("reward"));
    ASSERT_TRUE(runUntil([&] {
        // The home screen pointer can be null, which counts as not there yet. The wait ends only
        // when the right window is showing and its list has built its rows, since a tap before
        // that would find no button.
        auto window = std::dynamic_pointer_cast<TaskNewbie>(HomeScreen::homeScreen ? HomeScreen::homeScreen->currentWindow : nullptr);
        return window && window->list && window->list->isBuilt;
    }));
    h->runSeconds(0.5);
    // Read before the tap so that the reward can be checked as a difference of 20000.
    const int gold = UserData::userInfo.gold();
    ASSERT_TRUE(h->tapOn("bg_yes" + std::to_string(battle->id)));
    ASSERT_TRUE(answered("take_task", 1));
    h->runFrames(2);
    EXPECT_EQ(UserData::userInfo.gold(), gold + 20000);
    ASSERT_TRUE(ShowUserInfo::userGoldText);
    EXPECT_EQ(ShowUserInfo::userGoldText->text(), std::to_string(gold + 20000));
    // A claimed task drops out of the lookup, so an empty result here means claimed.
    EXPECT_FALSE(TaskData::getTask(R::TASK_NEWBIE_BATTLE));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "tasks"), "newbie_battle"), 1);

    // Signed in again: the gold is the server's, the task stays claimed.
    signInWithTasks();
    EXPECT_EQ(UserData::userInfo.gold(), gold + 20000);
    EXPECT_FALSE(TaskData::getTask(R::TASK_NEWBIE_BATTLE));
}

// The client's list is made stale on purpose: the task is marked as claimed on the server after
// the client loaded it. The claim then has to end in a reload of the list when one is on screen,
// and in a plain release of the latch when none is.
TEST_F(ShopTaskServerTest, ATaskTakenMeanwhileReloadsTheListOnScreen) {
    signInWithTasks();
    const auto battle = TaskData::getTask(R::TASK_NEWBIE_BATTLE);
    ASSERT_TRUE(battle);
    MainData::setWStatus(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    // _this is a weak pointer to the list on screen; lock() gives null when there is no list.
    ASSERT_TRUE(runUntil([&] { return TaskScroll::_this.lock() && TaskScroll::_this.lock()->isBuilt; }));
    h->runSeconds(0.5);
    // Claimed elsewhere in the meantime.
    editPlayer([](Json& p) { p["tasks"]["newbie_battle"] = 1; });
    // Sign-in has already loaded the tasks, so the reload is recognised by the count rising above
    // this value.
    const size_t loads = server->requests("task").size();
    ASSERT_TRUE(h->tapOn("bg_yes" + std::to_string(battle->id)));
    ASSERT_TRUE(answered("take_task", 1));
    // The server logs a request before the client has worked through the answer, so the wait also
    // needs isLoading to be off.
    ASSERT_TRUE(runUntil([&] { return server->requests("task").size() > loads && !MainData::isLoading; }));
    h->runFrames(3);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_FALSE(TaskData::getTask(R::TASK_NEWBIE_BATTLE));
    if (auto list = TaskScroll::_this.lock()) {
        for (const auto& t : list->rows) EXPECT_NE(t->code, "newbie_battle");
    } else {
        ADD_FAILURE() << "the list went";
    }

    // With no list on screen the buttons are freed at once.
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    // Half a second of frames lets the task window go, after which the weak pointer is empty.
    h->runSeconds(0.5);
    ASSERT_FALSE(TaskScroll::_this.lock());
    editPlayer([](Json& p) { p["tasks"]["newbie_buy_hero"] = 1; });
    ASSERT_TRUE(runUntil([&] { return UserData::taskDatas.has_value(); }));
    // The row is copied into a model of its own, so the claim does not depend on any list. The
    // check of its code below guards against a change in the table's order.
    auto buy = std::make_shared<TaskModel>(*TaskData::readTable()[12]);
    ASSERT_EQ(buy->code, "newbie_buy_hero");
    MainData::isTimeDelayed = true;
    TaskData::takeTask(buy);
    // The second claim of this test, after the one made from the list.
    ASSERT_TRUE(answered("take_task", 2));
    h->runFrames(2);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

// Runs 7 requests under 5 faults, 35 cases in one signed-in session. Each case must therefore
// leave the client ready for the next one, which is what the end of the inner loop takes care of.
TEST_F(ShopTaskServerTest, EveryRequestUnderEveryFaultChangesNothingAndFreesTheButtons) {
    editPlayer([](Json& p) {
        p["user"]["money"] = 500;
        p["user"]["hero_max"] = 3;  // the three heroes fill the roster
        p["user"]["prisoner_max"] = 4;  // three goods and the experience fill the warehouse
    });
    signInWithTasks();
    // action is the name the server receives. type tells apart the purchases that share "add" and
    // is empty for requests with an action of their own. start performs all steps up to the
    // sending of the request, including the dialogs on the way.
    struct Request {
        const char* name;
        const char* action;
        const char* type;
        std::function<void(ShopTaskServerTest&)> start;
    };
    const Request requests[] = {
        {"energy", "add", "energy_max",
         [](ShopTaskServerTest& t) {
             ShopData::buyEnergy();
             t.h->runFrames(1);
             t.tapDialog("selectDialog", "combtnok_");
         }},
        {"roster step", "add", "hero_max",
         [](ShopTaskServerTest& t) {
             ShopData::heroClueContent([] {});
             t.h->runFrames(1);
             t.tapDialog("showExpandDialog", "combtnExpand_");
         }},
        {"warehouse step", "add", "prisoner_max",
         [](ShopTaskServerTest& t) {
             // The warehouse step asks twice, first in the limit dialog and then in a
             // confirmation, so both have to be answered before a request goes out.
             ShopData::prisonerContent([] {});
             t.h->runFrames(1);
             t.tapDialog("prisonerLimit", "combtnExpand_");
             t.tapDialog("selectDialog", "combtnok_");
         }},
        {"pvp", "add", "pvp",
         [](ShopTaskServerTest& t) {
             ShopData::connectbuyPvp();
             t.h->runFrames(1);
             t.tapDialog("selectDialog", "combtnok_");
         }},
        {"draw", "add", "lottery_money", [](ShopTaskServerTest&) { ShopData::lottery(1, [](const ShopData::Prizes&) {}); }},
        {"task list", "task", "",
         [](ShopTaskServerTest&) {
             // The list is dropped first so that the call starts from an unloaded state. If it is
             // still empty when the case ends, it is filled again from the table.
             UserData::taskDatas.reset();
             TaskData::getTaskDatas();
         }},
        {"claim", "take_task", "",
         [](ShopTaskServerTest&) { TaskData::takeTask(std::make_shared<TaskModel>(*TaskData::readTable()[6])); }},
    };
    struct FaultCase {
        const char* name;
        std::function<Fault(const Request&)> make;
        bool succeeds;
    };
    // Limits a fault to one request: typed ones go to the "system" path, the others to "user".
    // Energy becomes system with energy_max, while the claim becomes user with no type.
    const auto on = [](Fault f, const Request& r) {
        f.onPath(r.type[0] ? "system" : "user");
        if (r.type[0]) f.onType(r.type);
        return f;
    };
    // Only the delay ends in success, so it skips the checks that nothing changed.
    const FaultCase faults[] = {
        {"delay", [&](const Request& r) { return on(Fault::delay(r.action, 300), r); }, true},
        {"no answer", [&](const Request& r) { return on(Fault::noAnswer(r.action), r); }, false},
        {"malformed", [&](const Request& r) { return on(Fault::malformed(r.action), r); }, false},
        {"110", [&](const Request& r) { return on(Fault::answer(r.action, 110, "error_para"), r); }, false},
        {"119", [&](const Request& r) { return on(Fault::answer(r.action, 119, "error_para"), r); }, false},
    };
    for (const Request& r : requests) {
        for (const FaultCase& f : faults) {
            SCOPED_TRACE(std::string(r.name) + " / " + f.name);
            server->clearFaults();
            server->injectFault(f.make(r));
            const Json before = serverPlayer();
            const int money = UserData::userInfo.money();
            const int heroMax = UserData::userInfo.hero_max;
            const int prisonerMax = UserData::userInfo.prisoner_max;
            const size_t heroes = UserData::heroDatas->size();
            // Only log entries from this index on are searched below; an earlier case with the
            // same action would otherwise end the wait at once.
            const size_t sent = server->requests().size();
            MainData::isTimeDelayed = true;
            r.start(*this);
            ASSERT_TRUE(runUntil([&] {
                for (size_t i = sent; i < server->requests().size(); ++i)
                    if (server->requests()[i].action == r.action) return true;
                return false;
            }));
            if (std::string_view(f.name) == "no answer") {
                // 0.3 seconds without an answer must not release the latch, as the request is
                // still open. The wait that follows covers its release.
                h->runSeconds(0.3);
                EXPECT_TRUE(MainData::isTimeDelayed);  // still waiting
            }
            // A capacity step that went through leaves the latch to its continuation.
            ASSERT_TRUE(runUntil([&] { return !MainData::isLoading && (f.succeeds || !MainData::isTimeDelayed); }));
            // The capacity steps were given empty continuations, so after a success nothing else
            // would release the latch.
            MainData::isTimeDelayed = false;
            h->runFrames(2);
            if (!f.succeeds) {
                EXPECT_EQ(UserData::userInfo.money(), money);
                EXPECT_EQ(UserData::userInfo.hero_max, heroMax);
                EXPECT_EQ(UserData::userInfo.prisoner_max, prisonerMax);
                EXPECT_EQ(UserData::heroDatas->size(), heroes);
                // Only the user part is compared, against the snapshot taken before the request.
                EXPECT_EQ(engine::jget(serverPlayer(), "user"), engine::jget(before, "user"));
                // The refusal is told in a dialog.
                EXPECT_TRUE(dialog("confirmationDialog"));
            }
            // Whatever is left open is closed before the next case.
            BaseDialog::clearAll();
            h->runFrames(2);
            // A delayed capacity step succeeds and may raise the limit. Putting back the old
            // values keeps the roster and the warehouse full, so the next case meets the limit
            // dialog again.
            UserData::userInfo.hero_max = heroMax;
            UserData::userInfo.prisoner_max = prisonerMax;
            if (!UserData::taskDatas) UserData::taskDatas = TaskData::readTable();
        }
    }
}
