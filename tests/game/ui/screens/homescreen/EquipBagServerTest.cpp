// The equipment bag and strengthening end to end: the whole game, headless, against the local test
// server over loopback with the real request road and the server's own equipment table. Taps go
// where a player's fingers go; what the next sign-in (a new process) loads is what the client held.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/EquipBag.h"
#include "ui/screens/homescreen/EquipBagScroll.h"
#include "ui/screens/homescreen/EquipJoin.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/SelectSwallowCaptiveScroll.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testsupport::LocalServer;

// Each test owns a server and a game that talks to it. signIn can be called again within a test:
// it throws the game away and keeps the server, so whatever the next game shows must have come
// from the server's stored data.
class EquipBagServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<LocalServer>();
        // Sword (quality 2, p 0.18, 2000 a copy, sold for 400) and Bar (sold for 5000) of the
        // embedded table.
        server->editWorld([](testserver::World& w) {
            // The player is edited before signIn, so the game loads these pieces and this gold
            // from the start. The bag shows one row a piece: 1 + 11 + 2 = 14 rows.
            Json& player = w.doc()["players"][0];
            player["equip"] = Json::array({{{"id", 1}, {"code", "Eyebrow"}, {"count", 1}},
                                           {{"id", 4}, {"code", "Sword"}, {"count", 11}},
                                           {{"id", 6}, {"code", "Bar"}, {"count", 2}}});
            player["user"]["gold"] = 100'000;
        });
        signIn();
    }
    void TearDown() override {
        // The game goes first because it may still be talking to the server.
        h.reset();
        server.reset();
    }

    // A new process signs in with the fixture's account and reaches home.
    void signIn() {
        // The old game is destroyed before the new one is built, so two never exist together.
        h.reset();
        h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
        // A fresh store at each sign-in keeps remembered credentials of an earlier game out of the
        // new one.
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN; }));
        int id = 0;
        DataBridge::loginPass({{"name", LocalServer::kUserName}, {"pwd", engine::md5Hex(LocalServer::kPassword)}},
                              [&id](const URLRequestOperation& op) { id = static_cast<int>(engine::jint(op.data(), "id")); });
        // The callback writes into the local id, so the function has to wait here until the login
        // answer has arrived; 0 means not yet.
        ASSERT_TRUE(runUntil([&] { return id != 0; }));
        Config::PartnerUserID = std::to_string(id);
        h->game()->loginGame();
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
    }
    bool runUntil(const std::function<bool()>& done) { return h->stage().runUntilReal(done, 30); }
    std::shared_ptr<HomeScreen> home() const { return std::dynamic_pointer_cast<HomeScreen>(h->game()->currentScreen); }
    // Frames until the window of the state is up, nothing loads and its rows have slid in.
    void settle(int state) {
        // Counts checks in a row with the window on stage and nothing loading. A single busy check
        // sets it back to 0, so a request that starts after 40 quiet ones makes the wait for 50
        // begin again.
        int quiet = 0;
        ASSERT_TRUE(runUntil([&] {
            auto screen = home();
            const bool up = screen && screen->lastState == state && screen->currentWindow &&
                            screen->currentWindow->container->stage();
            quiet = up && MainData::loadingNum == 0 ? quiet + 1 : 0;
            return quiet >= 50;
        })) << "window " << state;
    }
    void open(int state) {
        MainData::setWStatus(state);
        settle(state);
    }
    void tap(const std::string& name) { ASSERT_TRUE(h->tapOn(name)) << name; }
    // Gives null when the wait runs out, so callers assert on the result.
    std::shared_ptr<BaseDialog> waitDialog(const std::string& kind) {
        std::shared_ptr<BaseDialog> found;
        runUntil([&] {
            found = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(kind));
            return found != nullptr;
        });
        return found;
    }
    void ok(const std::string& kind) {
        auto dialog = waitDialog(kind);
        ASSERT_TRUE(dialog) << kind;
        // Calls the dialog's yes action directly instead of tapping its button. The action is
        // copied before close, so running it does not depend on what closing does to the dialog,
        // and it runs after close, so a dialog it opens is not the one being closed.
        auto run = dialog->doOk;
        dialog->close();
        if (run) run();
        h->runFrames(2);
    }
    // Works on a fresh copy of the server's world at each call, so a value taken earlier does not
    // follow later changes. Null when the player is not found.
    Json player() {
        const Json world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId) return p;
        return nullptr;
    }
    std::int64_t serverGold() { return engine::jint(engine::jget(player(), "user"), "gold"); }
    // What the bag holds, kinds with pieces only: id -> code x count.
    static std::map<int, std::string> held() {
        // Empty as long as the bag has not been fetched, so tests open the bag window before
        // comparing. Kinds with a count of 0 are left out here and in serverHeld, and both write
        // "Sword x11" in the same way, so the two maps can be compared directly.
        std::map<int, std::string> out;
        if (!UserData::userEquip) return out;
        for (const auto& e : *UserData::userEquip)
            if (e->count > 0) out[e->id] = e->code + " x" + std::to_string(e->count);
        return out;
    }
    std::map<int, std::string> serverHeld() {
        std::map<int, std::string> out;
        const Json p = player();
        for (const Json& row : engine::jlist(p, "equip"))
            if (engine::jint(row, "count") > 0)
                out[static_cast<int>(engine::jint(row, "id"))] =
                    engine::jstr(row, "code") + " x" + std::to_string(engine::jint(row, "count"));
        return out;
    }
    std::shared_ptr<EquipBagScroll> bagList() {
        auto bag = std::dynamic_pointer_cast<EquipBag>(home()->currentWindow);
        return bag ? bag->list : nullptr;
    }
    std::string dialogText(const std::string& kind) { return testing_support::dialogMessage(home(), kind); }
    // The strengthening window, its main pick made in the bag (every spare piece, at most five, copies).
    void pickMain(const std::string& row) {
        // The route is strengthening window, bag, row, and back to the strengthening window. Each
        // settle matters, since the next tap needs the new window in place.
        open(R::WINDOW_STATUS_EQUIPJOIN);
        tap(std::string(R::UI_BG_BIGEQUIPBOX));
        settle(R::WINDOW_STATUS_EQUIPBAG);
        tap(row);
        settle(R::WINDOW_STATUS_EQUIPJOIN);
    }
    // Returns once the question is answered yes, without waiting for the result; callers wait for
    // the result dialog or for the latch.
    void strengthen() {
        tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
        ok("selectDialog");
    }
    // Stays in force until set again. A roll below the success rate wins, so 0.0 succeeds and 0.99
    // fails against 5 x 0.18 = 0.9.
    void fixRoll(double roll) {
        server->editWorld([roll](testserver::World& w) { w.doc()["enhance_roll"]["fixed"] = roll; });
    }

    // Declared before the game, so it is destroyed after it even without TearDown.
    std::unique_ptr<LocalServer> server;
    std::unique_ptr<GameHarness> h;
};

}  // namespace

TEST_F(EquipBagServerTest, AFailedAndASuccessfulStrengtheningAgreeWithTheServer) {
    open(R::WINDOW_STATUS_EQUIPBAG);  // the bag is fetched
    ASSERT_EQ(held(), serverHeld());

    fixRoll(0.99);  // 5 copies x 0.18: 90 % is not enough
    pickMain("bg_4");
    auto join = std::dynamic_pointer_cast<EquipJoin>(home()->currentWindow);
    ASSERT_TRUE(join);
    // Of 11 Swords one is the main piece and 10 are spare, capped at 5 copies. At 2000 a copy the
    // cost is 10000.
    EXPECT_EQ(join->copies, 5);
    EXPECT_EQ(join->rateText->text(), "89%");
    EXPECT_EQ(join->costText->text(), "10000");
    strengthen();
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), LangManager::lang("join_lose"));
    ok("confirmationDialog");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(UserData::userInfo.gold(), 90'000);
    EXPECT_EQ(serverGold(), 90'000);
    EXPECT_EQ(held(), serverHeld());
    // A failure costs the gold and the copies but not the main piece: 11 - 5 = 6 Swords remain.
    EXPECT_EQ(held().at(4), "Sword x6");

    fixRoll(0.0);
    pickMain("bg_4");
    strengthen();
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), StringUtil::replace(LangManager::lang("join_success"), "{cName}", "七星宝剑"));
    ok("confirmationDialog");
    EXPECT_EQ(UserData::userInfo.gold(), 80'000);
    EXPECT_EQ(serverGold(), 80'000);
    EXPECT_EQ(held(), serverHeld());
    // Success uses up the main piece as well: the 6 left are 1 main and 5 copies, so none remain
    // and one SevenStars takes their place.
    EXPECT_FALSE(held().count(4));  // every Sword spent
    EXPECT_EQ(held().at(7), "SevenStars x1");
    EXPECT_EQ(server->requests("enhance_equip").size(), 2u);

    // A new process loads the same bag and gold.
    const auto before = held();
    signIn();
    open(R::WINDOW_STATUS_EQUIPBAG);
    EXPECT_EQ(held(), before);
    EXPECT_EQ(UserData::userInfo.gold(), 80'000);
}

TEST_F(EquipBagServerTest, ARefusedSaleThenAChangedSelectionSellsOnlyTheNewPieces) {
    open(R::WINDOW_STATUS_EQUIPBAG);
    auto list = bagList();
    ASSERT_TRUE(list);
    // Rows: 1 Eyebrow, 2..12 Sword, 13..14 Bar.
    ASSERT_EQ(list->dataArr->size(), 14u);

    // The fault answers a single sale with the refusal, so the second sale reaches the server's
    // real handling.
    server->injectFault(testserver::Fault::answer("sale_equip", 110, "not_enough_equip").hits(1));
    tap("bg_1");
    tap("bg_2");
    tap(std::string(R::UI_COMMON_SALE));
    ok("selectDialog");
    // The request layer's warning shows the refusal and frees the latch.
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), LangManager::lang("not_enough_equip"));
    ok("confirmationDialog");
    EXPECT_FALSE(MainData::isTimeDelayed);
    // A refused sale keeps the selection. Tapping row 1 again therefore takes it out, and adding
    // row 3 leaves rows 2 and 3, both Swords.
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2}));
    EXPECT_EQ(UserData::userInfo.gold(), 100'000);

    tap("bg_1");  // Eyebrow no longer
    tap("bg_3");
    tap(std::string(R::UI_COMMON_SALE));
    ok("selectDialog");
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
    const auto sales = server->requests("sale_equip");
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(*sales[0].param("code"), "Eyebrow:1;Sword:1");
    // Pieces of one kind are sent as a single entry with a count. Two Swords at 400 bring 800
    // gold, and the list shrinks from 14 rows to 12.
    EXPECT_EQ(*sales[1].param("code"), "Sword:2");
    EXPECT_EQ(UserData::userInfo.gold(), 100'800);
    EXPECT_EQ(serverGold(), 100'800);
    EXPECT_EQ(held(), serverHeld());
    EXPECT_EQ(list->dataArr->size(), 12u);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_EQUIPBAG);

    const auto before = held();
    signIn();
    open(R::WINDOW_STATUS_EQUIPBAG);
    EXPECT_EQ(held(), before);
    EXPECT_EQ(UserData::userInfo.gold(), 100'800);
}

TEST_F(EquipBagServerTest, AnAnswerHeldBackOrCutOffLeavesTheBagAsItWasAndFreesTheButtons) {
    open(R::WINDOW_STATUS_EQUIPBAG);
    auto list = bagList();
    ASSERT_TRUE(list);

    // Held back: taps wait; when the server hangs up, the network notice frees them.
    server->injectFault(testserver::Fault::noAnswer("sale_equip"));
    tap("bg_2");
    tap(std::string(R::UI_COMMON_SALE));
    ok("selectDialog");
    // Waits until the server has the request, so the latch checked next is held by a sale that is
    // really under way.
    ASSERT_TRUE(runUntil([&] { return !server->requests("sale_equip").empty(); }));
    EXPECT_TRUE(MainData::isTimeDelayed);
    tap("bg_3");
    // The tap on row 3 found its target but the latch made it do nothing, so row 2 is still the
    // whole selection.
    EXPECT_EQ(list->recordSelects, (std::vector<int>{2}));
    // This fault has no hit limit, so it would hold back later sales too until it is cleared.
    server->clearFaults();
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
    EXPECT_EQ(UserData::userInfo.gold(), 100'000);
    EXPECT_EQ(held().at(4), "Sword x11");
    EXPECT_EQ(dialogText("confirmationDialog"), LangManager::lang(R::NETWORK));
    ok("confirmationDialog");
    EXPECT_EQ(list->recordSelects, (std::vector<int>{2}));

    // Cut off: the error notice, nothing changed.
    server->injectFault(testserver::Fault::malformed("enhance_equip").hits(1));
    pickMain("bg_4");
    strengthen();
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
    // The client must keep its gold and pieces when it cannot read the answer. The comparison with
    // the server follows after the next strengthening, which is answered properly.
    EXPECT_EQ(UserData::userInfo.gold(), 100'000);
    EXPECT_EQ(held().at(4), "Sword x11");
    ok("confirmationDialog");

    // Slow: the answer still lands.
    server->injectFault(testserver::Fault::delay("enhance_equip", 400).hits(1));
    fixRoll(0.0);
    pickMain("bg_4");
    strengthen();
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    ok("confirmationDialog");
    // A late answer must be applied like a prompt one, leaving the client's bag and gold equal to
    // the server's.
    EXPECT_EQ(held(), serverHeld());
    EXPECT_EQ(UserData::userInfo.gold(), serverGold());
}
