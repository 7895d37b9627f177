// The equipment bag and strengthening end to end: the whole game, headless, against the local test
// server over loopback with the real request road and the server's own equipment table. Taps go
// where a player's fingers go; what the next sign-in (a new process) loads is what the client held.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/equip/EquipBase.h"
#include "ui/screens/homescreen/equipment/EquipBag.h"
#include "ui/screens/homescreen/equipment/EquipBagScroll.h"
#include "ui/screens/homescreen/equipment/EquipJoin.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"
#include "utils/LangManager.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testsupport::LocalServer;

class EquipBagServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        // Sword (quality 2, p 0.18, 2000 a copy, sold for 400) and Bar (sold for 5000) of the
        // embedded table.
        server->editWorld([](testserver::World& w) {
            Json& player = w.doc()["players"][0];
            player["equip"] = Json::array({{{"id", 1}, {"code", "Eyebrow"}, {"count", 1}},
                                           {{"id", 4}, {"code", "Sword"}, {"count", 11}},
                                           {{"id", 6}, {"code", "Bar"}, {"count", 2}}});
            player["user"]["gold"] = 100'000;
        });
        signIn();
    }

    std::int64_t serverGold() { return engine::jint(engine::jget(serverPlayer(), "user"), "gold"); }
    // What the bag holds, kinds with pieces only: id -> code x count.
    static std::map<int, std::string> held() {
        std::map<int, std::string> out;
        if (!UserData::userEquip) return out;
        for (const auto& e : *UserData::userEquip)
            if (e->count > 0) out[e->id] = e->code + " x" + std::to_string(e->count);
        return out;
    }
    std::map<int, std::string> serverHeld() {
        std::map<int, std::string> out;
        const Json p = serverPlayer();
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
        open(R::WINDOW_STATUS_EQUIPJOIN);
        tap(std::string(R::UI_BG_BIGEQUIPBOX));
        settle(R::WINDOW_STATUS_EQUIPBAG);
        tap(row);
        settle(R::WINDOW_STATUS_EQUIPJOIN);
    }
    void strengthen() {
        tap(std::string(R::UI_BG_EQUIPJOIN_JOIN));
        answerDialog("selectDialog");
    }
    void fixRoll(double roll) {
        server->editWorld([roll](testserver::World& w) { w.doc()["enhance_roll"]["fixed"] = roll; });
    }

};

}  // namespace

TEST_F(EquipBagServerTest, AFailedAndASuccessfulStrengtheningAgreeWithTheServer) {
    open(R::WINDOW_STATUS_EQUIPBAG);  // the bag is fetched
    ASSERT_EQ(held(), serverHeld());

    fixRoll(0.99);  // 5 copies x 0.18: 90 % is not enough
    pickMain("bg_4");
    auto join = std::dynamic_pointer_cast<EquipJoin>(home()->currentWindow);
    ASSERT_TRUE(join);
    EXPECT_EQ(join->copies, 5);
    EXPECT_EQ(join->rateText->text(), "89%");
    EXPECT_EQ(join->costText->text(), "10000");
    strengthen();
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), LangManager::lang("join_lose"));
    answerDialog("confirmationDialog");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(UserData::userInfo.gold(), 90'000);
    EXPECT_EQ(serverGold(), 90'000);
    EXPECT_EQ(held(), serverHeld());
    EXPECT_EQ(held().at(4), "Sword x6");

    fixRoll(0.0);
    pickMain("bg_4");
    strengthen();
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), StringUtil::replace(LangManager::lang("join_success"), "{cName}", "七星宝剑"));
    answerDialog("confirmationDialog");
    EXPECT_EQ(UserData::userInfo.gold(), 80'000);
    EXPECT_EQ(serverGold(), 80'000);
    EXPECT_EQ(held(), serverHeld());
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

    server->injectFault(testserver::Fault::answer("sale_equip", 110, "not_enough_equip").hits(1));
    tap("bg_1");
    tap("bg_2");
    tap(std::string(R::UI_COMMON_SALE));
    answerDialog("selectDialog");
    // The request layer's warning shows the refusal and frees the latch.
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    EXPECT_EQ(dialogText("confirmationDialog"), LangManager::lang("not_enough_equip"));
    answerDialog("confirmationDialog");
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(list->recordSelects, (std::vector<int>{1, 2}));
    EXPECT_EQ(UserData::userInfo.gold(), 100'000);

    tap("bg_1");  // Eyebrow no longer
    tap("bg_3");
    tap(std::string(R::UI_COMMON_SALE));
    answerDialog("selectDialog");
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
    const auto sales = server->requests("sale_equip");
    ASSERT_EQ(sales.size(), 2u);
    EXPECT_EQ(*sales[0].param("code"), "Eyebrow:1;Sword:1");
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
    answerDialog("selectDialog");
    ASSERT_TRUE(runUntil([&] { return !server->requests("sale_equip").empty(); }));
    EXPECT_TRUE(MainData::isTimeDelayed);
    tap("bg_3");
    EXPECT_EQ(list->recordSelects, (std::vector<int>{2}));
    server->clearFaults();
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
    EXPECT_EQ(UserData::userInfo.gold(), 100'000);
    EXPECT_EQ(held().at(4), "Sword x11");
    EXPECT_EQ(dialogText("confirmationDialog"), LangManager::lang(R::NETWORK));
    answerDialog("confirmationDialog");
    EXPECT_EQ(list->recordSelects, (std::vector<int>{2}));

    // Cut off: the error notice, nothing changed.
    server->injectFault(testserver::Fault::malformed("enhance_equip").hits(1));
    pickMain("bg_4");
    strengthen();
    ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed; }));
    EXPECT_EQ(UserData::userInfo.gold(), 100'000);
    EXPECT_EQ(held().at(4), "Sword x11");
    answerDialog("confirmationDialog");

    // Slow: the answer still lands.
    server->injectFault(testserver::Fault::delay("enhance_equip", 400).hits(1));
    fixRoll(0.0);
    pickMain("bg_4");
    strengthen();
    ASSERT_TRUE(waitDialog("confirmationDialog"));
    answerDialog("confirmationDialog");
    EXPECT_EQ(held(), serverHeld());
    EXPECT_EQ(UserData::userInfo.gold(), serverGold());
}
