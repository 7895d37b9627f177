// Purchases, draws and tasks end to end: the whole game, headless, signed in to the hub against the
// local test server over loopback, and every request of the shop and the tasks under the server's
// faults.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "Game.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/TaskModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/TaskNewbie.h"
#include "ui/screens/homescreen/TaskScroll.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testserver::Fault;
using testsupport::LocalServer;

class ShopTaskServerTest : public ::testing::Test {
public:
    void SetUp() override {
        server = std::make_unique<LocalServer>();
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
    }
    void TearDown() override {
        h.reset();
        server.reset();
    }
    bool runUntil(const std::function<bool()>& done) { return h->stage().runUntilReal(done, 30); }

    // The fixture player signed in, on the hub, its task list loaded.
    void signIn() {
        h.reset();
        h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN; }));
        bool done = false;
        DataBridge::loginPass({{"name", LocalServer::kUserName}, {"pwd", engine::md5Hex(LocalServer::kPassword)}},
                              [&](const URLRequestOperation& op) {
                                  Config::PartnerUserID = engine::jtext(op.data(), "id");
                                  done = true;
                              });
        ASSERT_TRUE(runUntil([&] { return done; }));
        h->game()->loginGame();
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && UserData::taskDatas; }));
        ASSERT_TRUE(runUntil([&] { return !MainData::isLoading; }));
        // A request the server holds ends with the client's own time-out.
        HttpRequest::client()->setTimeouts({std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)});
    }
    std::shared_ptr<GameScreen> screen() { return h->currentScreen(); }
    std::shared_ptr<BaseDialog> dialog(std::string_view name) {
        auto s = screen();
        auto d = s ? std::dynamic_pointer_cast<BaseDialog>(s->getChildByName(name)) : nullptr;
        return d && !d->isClosed() ? d : nullptr;
    }
    // Taps the button of the dialog whose name begins with the prefix.
    bool press(std::string_view name, std::string_view prefix) {
        auto d = dialog(name);
        if (!d) return false;
        for (const auto& child : d->childrens.values()) {
            auto b = std::dynamic_pointer_cast<UIButton>(child);
            if (b && b->name.rfind(prefix, 0) == 0) {
                const bool tapped = h->tapOn(b->name);
                h->runFrames(2);
                return tapped;
            }
        }
        return false;
    }
    Json account() {
        const Json world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId) return p;
        return nullptr;
    }
    void editPlayer(const std::function<void(Json&)>& edit) {
        server->editWorld([&](testserver::World& w) { edit(w.doc()["players"][0]); });
    }
    // Waits until the server has answered the requests of that action or type, and a frame after.
    bool answered(std::string_view actionOrType, size_t count) {
        return runUntil([&] {
            size_t n = 0;
            for (const auto& r : server->requests())
                if ((r.action == actionOrType || (r.action == "add" && r.type == actionOrType)) && r.ret) ++n;
            return n >= count && !MainData::isLoading;
        });
    }

    std::unique_ptr<LocalServer> server;
    std::unique_ptr<GameHarness> h;
};

}  // namespace

TEST_F(ShopTaskServerTest, EnergyBoughtThreeTimesInADayCosts20Then40Then60) {
    editPlayer([](Json& p) { p["user"]["money"] = 150; });
    signIn();
    ASSERT_EQ(UserData::userInfo.money(), 150);
    int bought = 0;
    for (int price : {20, 40, 60}) {
        const int before = UserData::userInfo.money();
        MainData::isTimeDelayed = true;
        ShopData::buyEnergy([&] { ++bought; });
        h->runFrames(1);
        EXPECT_NE(testing_support::dialogMessage(screen(), "selectDialog").find(std::to_string(price)), std::string::npos)
            << price;
        ASSERT_TRUE(press("selectDialog", "combtnok_")) << price;
        ASSERT_TRUE(answered("energy_max", static_cast<size_t>(price / 20)));
        EXPECT_EQ(UserData::userInfo.money(), before - price);
        EXPECT_EQ(engine::jint(engine::jget(account(), "user"), "money"), before - price);
        EXPECT_EQ(UserData::userInfo.energy(), 120);
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    EXPECT_EQ(bought, 3);
    EXPECT_EQ(UserData::userInfo.buy_energy_count, 3);
    // The status bar shows what was left.
    ASSERT_TRUE(ShowUserInfo::userMoneyText);
    EXPECT_EQ(ShowUserInfo::userMoneyText->text(), "30");

    // A new sign-in reads back what the client holds.
    const int money = UserData::userInfo.money();
    signIn();
    EXPECT_EQ(UserData::userInfo.money(), money);
    EXPECT_EQ(UserData::userInfo.buy_energy_count, 3);
}

TEST_F(ShopTaskServerTest, ATaskTheServerHoldsDoneIsClaimedFromTheNewbieTab) {
    signIn();
    const auto battle = TaskData::getTask(R::TASK_NEWBIE_BATTLE);
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->isComplete, 1);
    // The hub's badge says a task waits.
    EXPECT_TRUE(h->find("newTask"));

    // The hub's reward building opens the newbie tab.
    h->runSeconds(1);  // the hub settles
    ASSERT_TRUE(h->tapOn("reward"));
    ASSERT_TRUE(runUntil([&] {
        auto window = std::dynamic_pointer_cast<TaskNewbie>(HomeScreen::homeScreen ? HomeScreen::homeScreen->currentWindow : nullptr);
        return window && window->list && window->list->isBuilt;
    }));
    h->runSeconds(0.5);
    const int gold = UserData::userInfo.gold();
    ASSERT_TRUE(h->tapOn("bg_yes" + std::to_string(battle->id)));
    ASSERT_TRUE(answered("take_task", 1));
    h->runFrames(2);
    EXPECT_EQ(UserData::userInfo.gold(), gold + 20000);
    ASSERT_TRUE(ShowUserInfo::userGoldText);
    EXPECT_EQ(ShowUserInfo::userGoldText->text(), std::to_string(gold + 20000));
    EXPECT_FALSE(TaskData::getTask(R::TASK_NEWBIE_BATTLE));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(engine::jint(engine::jget(account(), "tasks"), "newbie_battle"), 1);

    // Signed in again: the gold is the server's, the task stays claimed.
    signIn();
    EXPECT_EQ(UserData::userInfo.gold(), gold + 20000);
    EXPECT_FALSE(TaskData::getTask(R::TASK_NEWBIE_BATTLE));
}

TEST_F(ShopTaskServerTest, ATaskTakenMeanwhileReloadsTheListOnScreen) {
    signIn();
    const auto battle = TaskData::getTask(R::TASK_NEWBIE_BATTLE);
    ASSERT_TRUE(battle);
    MainData::setWStatus(R::WINDOW_STATUS_ASSIGNMENTREWARD);
    ASSERT_TRUE(runUntil([&] { return TaskScroll::_this.lock() && TaskScroll::_this.lock()->isBuilt; }));
    h->runSeconds(0.5);
    // Claimed elsewhere in the meantime.
    editPlayer([](Json& p) { p["tasks"]["newbie_battle"] = 1; });
    const size_t loads = server->requests("task").size();
    ASSERT_TRUE(h->tapOn("bg_yes" + std::to_string(battle->id)));
    ASSERT_TRUE(answered("take_task", 1));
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
    h->runSeconds(0.5);
    ASSERT_FALSE(TaskScroll::_this.lock());
    editPlayer([](Json& p) { p["tasks"]["newbie_buy_hero"] = 1; });
    ASSERT_TRUE(runUntil([&] { return UserData::taskDatas.has_value(); }));
    auto buy = std::make_shared<TaskModel>(*TaskData::readTable()[12]);
    ASSERT_EQ(buy->code, "newbie_buy_hero");
    MainData::isTimeDelayed = true;
    TaskData::takeTask(buy);
    ASSERT_TRUE(answered("take_task", 2));
    h->runFrames(2);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ShopTaskServerTest, EveryRequestUnderEveryFaultChangesNothingAndFreesTheButtons) {
    editPlayer([](Json& p) {
        p["user"]["money"] = 500;
        p["user"]["hero_max"] = 3;  // the three heroes fill the roster
        p["user"]["prisoner_max"] = 4;  // three goods and the experience fill the warehouse
    });
    signIn();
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
             t.press("selectDialog", "combtnok_");
         }},
        {"roster step", "add", "hero_max",
         [](ShopTaskServerTest& t) {
             ShopData::heroClueContent([] {});
             t.h->runFrames(1);
             t.press("showExpandDialog", "combtnExpand_");
         }},
        {"warehouse step", "add", "prisoner_max",
         [](ShopTaskServerTest& t) {
             ShopData::prisonerContent([] {});
             t.h->runFrames(1);
             t.press("prisonerLimit", "combtnExpand_");
             t.press("selectDialog", "combtnok_");
         }},
        {"pvp", "add", "pvp",
         [](ShopTaskServerTest& t) {
             ShopData::connectbuyPvp();
             t.h->runFrames(1);
             t.press("selectDialog", "combtnok_");
         }},
        {"draw", "add", "lottery_money", [](ShopTaskServerTest&) { ShopData::lottery(1, [](const ShopData::Prizes&) {}); }},
        {"task list", "task", "",
         [](ShopTaskServerTest&) {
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
    const auto on = [](Fault f, const Request& r) {
        f.onPath(r.type[0] ? "system" : "user");
        if (r.type[0]) f.onType(r.type);
        return f;
    };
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
            const Json before = account();
            const int money = UserData::userInfo.money();
            const int heroMax = UserData::userInfo.hero_max;
            const int prisonerMax = UserData::userInfo.prisoner_max;
            const size_t heroes = UserData::heroDatas->size();
            const size_t sent = server->requests().size();
            MainData::isTimeDelayed = true;
            r.start(*this);
            ASSERT_TRUE(runUntil([&] {
                for (size_t i = sent; i < server->requests().size(); ++i)
                    if (server->requests()[i].action == r.action) return true;
                return false;
            }));
            if (std::string_view(f.name) == "no answer") {
                h->runSeconds(0.3);
                EXPECT_TRUE(MainData::isTimeDelayed);  // still waiting
            }
            // A capacity step that went through leaves the latch to its continuation.
            ASSERT_TRUE(runUntil([&] { return !MainData::isLoading && (f.succeeds || !MainData::isTimeDelayed); }));
            MainData::isTimeDelayed = false;
            h->runFrames(2);
            if (!f.succeeds) {
                EXPECT_EQ(UserData::userInfo.money(), money);
                EXPECT_EQ(UserData::userInfo.hero_max, heroMax);
                EXPECT_EQ(UserData::userInfo.prisoner_max, prisonerMax);
                EXPECT_EQ(UserData::heroDatas->size(), heroes);
                EXPECT_EQ(engine::jget(account(), "user"), engine::jget(before, "user"));
                // The refusal is told in a dialog.
                EXPECT_TRUE(dialog("confirmationDialog"));
            }
            // Whatever is left open is closed before the next case.
            BaseDialog::clearAll();
            h->runFrames(2);
            UserData::userInfo.hero_max = heroMax;
            UserData::userInfo.prisoner_max = prisonerMax;
            if (!UserData::taskDatas) UserData::taskDatas = TaskData::readTable();
        }
    }
}
