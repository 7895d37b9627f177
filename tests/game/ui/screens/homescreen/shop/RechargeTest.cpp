// The recharge window: its rows in the order of the offers, what a row says, and a tap's order and
// exchange with the latch that keeps a double tap to one order and one credit (the failures, which
// the game root's handlers answer, are in RechargeCaptiveServerTest).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/TaskData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Event.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/shop/Recharge.h"
#include "ui/screens/homescreen/shop/RechargeScroll.h"
#include "ui/screens/homescreen/drawItem/RechargeListItem.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

// A recharge takes two requests, "order" and then "exchange". tapRow() starts it and answerLast()
// moves it on a step at a time, so a test can look at the latch and the balance between the
// answers.
class RechargeTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        UserData::shopBuyInfo.emplace();
        UserData::rechargeInfo.emplace();
        // Dearest first, as the shop list keeps them.
        for (auto [id, code, money, value, desc] : {std::tuple{103, "money_980", 98, 980, "赠送120"},
                                                    {102, "money_300", 30, 300, "赠送30"},
                                                    {101, "money_60", 6, 60, "首充"}}) {
            // money is what the offer costs and value is what it brings, so offer 101 costs 6 and
            // credits 60. The code is what the requests send, while the id names the row.
            auto offer = std::make_shared<ShopBuyModel>();
            offer->id = id;
            offer->code = code;
            offer->money = money;
            offer->value = value;
            offer->type = 2;
            offer->desc = desc;
            UserData::rechargeInfo->push_back(offer);
        }
        UserData::taskDatas = TaskData::readTable();
        UserData::userInfo.setMoney(100);
        // The list keeps its scroll place in static fields. They are zeroed so that a place left
        // by another test cannot move the rows that are tapped here.
        RechargeScroll::keepPrevY = 0;
        RechargeScroll::keepCurrentPanel = 0;
    }
    // Half a second of game time passes before the window is handed out, since the tests expect
    // the rows to be built and ready for a tap. Another kind of window gives null.
    std::shared_ptr<Recharge> open() {
        MainData::setWStatus(R::STATE_RECHARGE);
        openHome();
        seconds(0.5);
        return std::dynamic_pointer_cast<Recharge>(home()->currentWindow);
    }
    // A row is hit through its background, which carries the offer's id: 101 is found as "bg_101".
    // The frame after it lets the tap be handled.
    void tapRow(int id) {
        ASSERT_TRUE(stage().tapOn("bg_" + std::to_string(id)));
        frames(1);
    }
    // Takes the newest request of that action, so an order sent earlier in the same test is not
    // answered twice. The two frames let the answer's follow-up, such as the exchange request, go
    // out before the caller looks.
    void answerLast(std::string_view action, const std::string& body) {
        const auto asked = requestsFor(http(), action);
        ASSERT_FALSE(asked.empty()) << action;
        ASSERT_TRUE(http().complete(asked.back().id, body));
        frames(2);
    }
    std::shared_ptr<BaseDialog> confirmation() {
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName("confirmationDialog"));
        return d && !d->isClosed() ? d : nullptr;
    }
};

}  // namespace

TEST_F(RechargeTest, RowsFollowTheOffersAndSayWhatEachBrings) {
    auto window = open();
    ASSERT_TRUE(window && window->list && window->list->isBuilt);
    ASSERT_EQ(window->list->itemArr.size(), 3u);
    EXPECT_EQ(window->list->itemArr[0]->name(), "103");
    EXPECT_EQ(window->list->itemArr[2]->name(), "101");
    // The offer of 6 for 60.
    const auto& row = window->list->itemArr[2];
    const auto texts = testing_support::textsUnder(*row);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "60灵石");
    EXPECT_EQ(texts[1], "￥6元");
    EXPECT_EQ(texts[2], "60灵石+首充");
    EXPECT_TRUE(row->getChildByName("bg_101"));
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
}

TEST_F(RechargeTest, WithoutOffersOnlyTheTitleAndButtonsShow) {
    UserData::rechargeInfo->clear();
    auto window = open();
    ASSERT_TRUE(window && window->list);
    EXPECT_TRUE(window->list->isBuilt);
    // With no rows the list still reports itself as built, but its mask is not put on the stage,
    // which shows as a missing parent.
    EXPECT_FALSE(window->list->maskLayer->parent());
    EXPECT_TRUE(stage().find("tx_chongzhi"));
    EXPECT_TRUE(stage().find("tx_shangcheng"));
    EXPECT_TRUE(stage().find("tx_back"));
    // The shop tab switches at once.
    ASSERT_TRUE(stage().tapOn("tx_shangcheng"));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SHOP);
}

TEST_F(RechargeTest, OwnAccountsOrderExchangeCreditAndRaiseTheFirstRechargeOnOk) {
    open();
    // Emptied so that the code found at the end can only have been set during this recharge.
    MainData::taskCode.clear();
    tapRow(101);
    EXPECT_TRUE(MainData::isTimeDelayed);
    // A second tap while the order is under way orders nothing more.
    tapRow(101);
    tapRow(102);
    ASSERT_EQ(requestsFor(http(), "order").size(), 1u);
    EXPECT_EQ(requestParams(requestsFor(http(), "order")[0])["code"], "money_60");

    answerLast("order", R"({"ret":0,"order":"9f1c"})");
    // The server's order id is kept on the offer itself, 101 being the last in the list, and the
    // exchange has to send it back with the same code.
    EXPECT_EQ(UserData::rechargeInfo->back()->order, "9f1c");
    ASSERT_EQ(requestsFor(http(), "exchange").size(), 1u);
    auto params = requestParams(requestsFor(http(), "exchange")[0]);
    EXPECT_EQ(params["code"], "money_60");
    EXPECT_EQ(params["order"], "9f1c");
    // The latch must also hold between the two requests: the order is answered here, but the
    // exchange is not, so a tap still orders nothing.
    tapRow(101);
    EXPECT_EQ(requestsFor(http(), "order").size(), 1u);

    answerLast("exchange", R"({"ret":0,"value":"60"})");
    // The value arrives as text and is added as a number: 100 + 60 = 160. This happens with the
    // answer, so the credit does not depend on the player closing the dialog.
    EXPECT_EQ(UserData::userInfo.money(), 160) << "credited before OK";
    EXPECT_FALSE(MainData::isTimeDelayed);
    auto dialog = confirmation();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(testing_support::dialogMessage(home(), "confirmationDialog"), "充值成功，获得60灵石");
    EXPECT_TRUE(MainData::taskCode.empty());
    // The handler is copied before the dialog closes and run afterwards. It raises the task but
    // must not credit again, which is why the balance is compared with 160 a second time.
    auto ok = dialog->doOk;
    dialog->close();
    ok();
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_RECHARGE);
    EXPECT_EQ(UserData::userInfo.money(), 160);
}

TEST_F(RechargeTest, TheStoreBuildsHandTheOfferOverOrDoNothing) {
    // Config::API decides what follows an answered order: here the offer goes out as a pay event,
    // where the test above saw an exchange request.
    Config::API = std::string(R::API_UC);
    // The root's store channel, as the game wires it at start.
    DataBridge::raiseStoreEvent = [](std::string_view event, const engine::Json& data) {
        Game::game->container->dispatchEventWith(event, false, data);
    };
    engine::Json paid;
    int pays = 0;
    // The pointer form of any_cast gives null for data of another type, so a wrong payload leaves
    // paid empty and fails the checks below instead of throwing.
    const auto id = Game::game->container->addEventListener(R::API_ACTION_PAY, [&](engine::Event& e) {
        ++pays;
        if (const auto* data = std::any_cast<engine::Json>(&e.data())) paid = *data;
    });
    open();
    tapRow(101);
    answerLast("order", R"({"ret":0,"order":"uc-42"})");
    EXPECT_EQ(pays, 1);
    EXPECT_EQ(engine::jint(paid, "money"), 6);
    EXPECT_EQ(engine::jstr(paid, "order"), "uc-42");
    EXPECT_EQ(engine::jstr(paid, "code"), "money_60");
    EXPECT_TRUE(requestsFor(http(), "exchange").empty());
    EXPECT_FALSE(MainData::isTimeDelayed) << "free at the hand-over";
    EXPECT_EQ(UserData::userInfo.money(), 100);

    // The setting changes while the window stays open, and the next order must follow it. For this
    // channel neither a pay event nor an exchange goes out, yet the latch is freed.
    Config::API = std::string(R::API_QH360);
    tapRow(102);
    answerLast("order", R"({"ret":0,"order":"q-1"})");
    EXPECT_EQ(pays, 1);
    EXPECT_TRUE(requestsFor(http(), "exchange").empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The listener holds references to paid and pays, which die with this test, so it has to be
    // taken off before they go.
    Game::game->container->removeEventListener(id);
}
