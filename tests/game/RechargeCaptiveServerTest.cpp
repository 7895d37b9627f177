// Recharge, the friendship draw and the captive sale end to end: the whole game, headless, signed in
// to the hub against the local test server over loopback, with the order and exchange under the
// server's faults.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/TaskData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/TaskModel.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/homescreen/shop/AwardFriendShipEffect.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/shop/PrisonersCampScroll.h"
#include "ui/screens/homescreen/shop/SaleCaptive.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testserver::Fault;
using testsupport::LocalServer;

// Fixture for the recharge, draw and sale tests, which start from a signed-in home screen. The
// tests read results twice, once from the client's own data (UserData, PrisonerData) and once from
// serverPlayer(), so a balance that moved on one side only shows up. MainData::isTimeDelayed is
// the latch that blocks further taps while a request is under way; each test checks that it is
// free again.
class RechargeCaptiveServerTest : public testing_support::ServerHomeEnv {
public:
    std::shared_ptr<GameScreen> screen() { return h->currentScreen(); }
    // Requests a window through the window status, then waits until the home screen has taken that
    // state and no load is pending. The comma expression runs 30 more frames and yields true, so
    // the window settles before the first tap; when the wait fails, && skips those frames and the
    // result is false.
    bool open(int state) {
        MainData::setWStatus(state);
        return runUntil([&] {
            auto s = home();
            return s && s->lastState == state && MainData::loadingNum == 0;
        }) && (h->runFrames(30), true);
    }

};

}  // namespace

TEST_F(RechargeCaptiveServerTest, APurchaseShortOfMoneyLeadsThroughRechargeToTheFirstRechargeSuit) {
    // The balance is edited before sign-in because the client takes it over while signing in. 10
    // is too little for the purchase below, and it is the base of the later sum.
    editPlayer([](Json& p) { p["user"]["money"] = 10; });
    signInWithTasks();
    ASSERT_TRUE(open(R::WINDOW_STATUS_SHOP));
    ASSERT_TRUE(h->tapOn(std::string(R::UI_BUTTION_HEROLIMIT)));
    h->runFrames(2);
    ASSERT_NO_FATAL_FAILURE(answerDialog("selectDialog"));
    ASSERT_TRUE(dialog("showPayMoneyDialog"));
    ASSERT_NO_FATAL_FAILURE(answerDialog("showPayMoneyDialog"));
    ASSERT_TRUE(runUntil([&] { return home()->lastState == R::STATE_RECHARGE && MainData::loadingNum == 0; }));
    h->runFrames(30);
    // The latch has to be free by now, or the taps on the offers below would be ignored.
    EXPECT_FALSE(MainData::isTimeDelayed);
    // Each offer's detail line ends in its bonus text, never in a bare "+".
    ASSERT_TRUE(UserData::rechargeInfo);
    ASSERT_EQ(UserData::rechargeInfo->size(), 3u);
    for (const auto& offer : *UserData::rechargeInfo) {
        EXPECT_FALSE(offer->desc.empty()) << offer->code;
        // The line is built from the price at ten to one: an offer with money 6 must show "60灵石+"
        // followed by its description.
        EXPECT_TRUE(testing_support::showsText(h->stage().stage(),
                                               std::to_string(offer->money * 10) + "灵石+" + offer->desc))
            << offer->code;
    }

    // The offer of 6 for 60, tapped twice.
    ASSERT_TRUE(h->tapOn("bg_101"));
    // The second tap comes while the first one's order is still being handled. The latch has to
    // swallow it, which the counts of one order and one exchange below confirm.
    ASSERT_TRUE(h->tapOn("bg_101"));
    ASSERT_TRUE(answered("exchange", 1));
    h->runFrames(2);
    EXPECT_EQ(server->requests("order").size(), 1u);
    EXPECT_EQ(server->requests("exchange").size(), 1u);
    // 10 held plus 60 bought gives 70; crediting both taps would give 130.
    EXPECT_EQ(UserData::userInfo.money(), 70);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "money"), 70);
    ASSERT_TRUE(dialog("confirmationDialog"));
    ASSERT_NO_FATAL_FAILURE(answerDialog("confirmationDialog"));
    // The trigger is taken up next frame: the task is claimable.
    h->runFrames(3);
    ASSERT_TRUE(TaskData::getTask(R::TASK_NEWBIE_RECHARGE));
    EXPECT_EQ(TaskData::getTask(R::TASK_NEWBIE_RECHARGE)->isComplete, 1);

    // Claimed from the newbie tab: the purple suit.
    ASSERT_TRUE(open(R::WINDOW_STATUS_ASSIGNMENTREWARD));
    h->runFrames(40);
    // Counted before the claim, since the reward is checked as growth of this list and not as a
    // fixed size.
    const size_t beadsBefore = engine::jlist(serverPlayer(), "vit").size();
    // Claim buttons are named bg_yes followed by the id of the task, here 9.
    ASSERT_TRUE(h->tapOn("bg_yes9"));
    ASSERT_TRUE(answered("take_task", 1));
    EXPECT_EQ(server->requests("take_task").back().ret, 0);
    // The server keeps a claimed task as a nonzero value under its code.
    EXPECT_NE(engine::jint(engine::jget(serverPlayer(), "tasks"), "newbie_recharge"), 0);
    EXPECT_GT(engine::jlist(serverPlayer(), "vit").size(), beadsBefore) << "the purple beads";
}

// A purchase is a chain of two requests, order and then exchange. The cases break it at either
// link, and in each one the balance has to stay at the 100 the player signed in with, on the
// client and on the server.
TEST_F(RechargeCaptiveServerTest, EveryFailureOfAnOrderOrExchangeFreesTheRowsAndCreditsNothing) {
    signInWithTasks();
    struct Case {
        const char* name;
        Fault fault;
    };
    // The faults on "order" stop the chain at its first request, while those on "exchange" strike
    // after the order was accepted. The malformed exchange is valid JSON with ret 0 and nothing
    // else, so a success code alone must not credit the player.
    const Case cases[] = {
        {"closed channel", Fault::answer("order", 1, "exchange_close")},
        {"closed channel on exchange", Fault::answer("exchange", 1, "exchange_close")},
        {"refused", Fault::answer("exchange", 110, "order_exchanged")},
        {"malformed", Fault::malformed("order")},
        {"malformed exchange", Fault::malformed("exchange", R"({"ret":0})")},
        {"no answer", Fault::noAnswer("order")},
        {"dropped", Fault::drop("exchange")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(R::STATE_RECHARGE));
        // Clearing first keeps a fault left from the previous case from acting together with the
        // new one.
        server->clearFaults();
        server->injectFault(c.fault);
        // The server's request log grows through the whole loop, so each case compares with the
        // count at its own start: exactly one more order.
        const size_t orders = server->requests("order").size();
        ASSERT_TRUE(h->tapOn("bg_102"));
        ASSERT_TRUE(runUntil([&] { return !MainData::isTimeDelayed && MainData::loadingNum == 0; }));
        EXPECT_EQ(server->requests("order").size(), orders + 1);
        EXPECT_EQ(UserData::userInfo.money(), 100);
        EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "money"), 100);
        // A dialog is not required in each case, but one that is open has to be answered, or it
        // would stay over the rows in the next round.
        if (dialog("confirmationDialog")) answerDialog("confirmationDialog");
        // Going home changes the state, so the next open() waits for a real switch. If the state
        // stayed on recharge, its condition could be met at once by the old window.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        h->runFrames(3);
    }
    // A delay only holds the rows until the answer.
    server->clearFaults();
    server->injectFault(Fault::delay("order", 300));
    ASSERT_TRUE(open(R::STATE_RECHARGE));
    ASSERT_TRUE(h->tapOn("bg_101"));
    // Tapped again while the order is held back, the longest stretch in which a second purchase
    // could slip through.
    ASSERT_TRUE(h->tapOn("bg_101"));
    ASSERT_TRUE(answered("exchange", 1));
    h->runFrames(2);
    // One purchase of 60 on top of the untouched 100 gives 160; a second one would give 220.
    EXPECT_EQ(UserData::userInfo.money(), 160);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "money"), 160);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(RechargeCaptiveServerTest, ATenDrawWithAFullWarehouseSellsFirstThenShowsTenPrizes) {
    editPlayer([](Json& p) {
        p["user"]["friendship"] = 2000;
        p["user"]["prisoner_max"] = 4;  // 1 sapodilla + 2 peento1 + the experience: full
    });
    signInWithTasks();
    ASSERT_TRUE(open(R::STATE_FRIENDSHIP));
    ASSERT_TRUE(h->tapOn(std::string(R::LOTTERYDRAW_TENTIMES)));
    h->runFrames(2);
    // With 4 places taken out of 4, the tap leads to the limit dialog instead of the draw.
    ASSERT_TRUE(dialog("prisonerLimit"));
    // Sell: to the captive camp.
    ASSERT_NO_FATAL_FAILURE(answerDialog("prisonerLimit"));
    ASSERT_TRUE(runUntil([&] { return home()->lastState == R::WINDOW_STATUS_SALECAPTIVE && MainData::loadingNum == 0; }));
    h->runFrames(40);
    auto camp = std::dynamic_pointer_cast<SaleCaptive>(home()->currentWindow);
    // The cast gives null when another window is showing, and the rows can be tapped only once the
    // list is built.
    ASSERT_TRUE(camp && camp->list && camp->list->isBuilt);
    // The sapodilla sold.
    const auto rows = PrisonerData::userWarehouseDataList;
    // Rows are named by id, not by code, so the id is looked up first. It stays 0 if no row
    // carries the code.
    int sapodilla = 0;
    for (const auto& r : rows) if (r->code == "sapodilla") sapodilla = r->id;
    ASSERT_TRUE(h->tapOn("bg_" + std::to_string(sapodilla)));
    h->runFrames(2);
    ASSERT_TRUE(h->tapOn(std::string(R::UI_COMMON_SALE)));
    h->runFrames(2);
    ASSERT_NO_FATAL_FAILURE(answerDialog("selectDialog"));
    ASSERT_TRUE(answered("sale_prisoner", 1));
    h->runFrames(2);
    EXPECT_EQ(server->requests("sale_prisoner").back().ret, 0);
    // Goods are sent as code:count pairs.
    EXPECT_EQ(*server->requests("sale_prisoner").back().param("ids"), "sapodilla:1");
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "warehouse"), "sapodilla"), 0);
    // The client's gold is compared with the server's balance, so the test does not depend on the
    // selling price.
    EXPECT_EQ(UserData::userInfo.gold(), engine::jint(engine::jget(serverPlayer(), "user"), "gold"));
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Back to the draw, now with room.
    ASSERT_TRUE(open(R::STATE_FRIENDSHIP));
    // The sale leaves 3 of 4 places taken. One free place is enough for a draw of ten: the check
    // asks whether the warehouse is full, not whether all the prizes fit.
    ASSERT_TRUE(h->tapOn(std::string(R::LOTTERYDRAW_TENTIMES)));
    ASSERT_TRUE(answered("lottery_friendship10", 1));
    ASSERT_TRUE(runUntil([&] { return home()->lastState == R::STATE_AWARDFRIENDSHIPEFFECT; }));
    h->runFrames(3);
    auto result = std::dynamic_pointer_cast<AwardFriendShipEffect>(home()->currentWindow);
    ASSERT_TRUE(result && result->prizeContent);
    EXPECT_EQ(result->prizeContent->childrens.size(), 10u);
    // The ten draws cost 1800 points: 2000 - 1800 = 200.
    EXPECT_EQ(UserData::userInfo.friendship(), 200);
    EXPECT_FALSE(MainData::isTimeDelayed);
    h->stage().saveScreenshot("windows/55-AwardFriendShipEffect-ten.png");

    // A refused further draw leaves the grid and the points, and the next tap works.
    UserData::userInfo.prisoner_max = 100;
    // The limit is raised just above so that the new prizes cannot bring up the limit dialog
    // before the request is sent. "add" is shared by several purchases, so onType narrows the
    // refusal to the single draw.
    server->injectFault(Fault::answer("add", 110, "not_enough_friendship").onType("lottery_friendship"));
    ASSERT_TRUE(h->tapOn(std::string(R::LOTTERYDRAW_ONCE_AGAIN)));
    ASSERT_TRUE(answered("lottery_friendship", 1));
    h->runFrames(2);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(UserData::userInfo.friendship(), 200);
    EXPECT_EQ(result->prizeContent->childrens.size(), 10u);
}

TEST_F(RechargeCaptiveServerTest, ACaptiveSaleMatchesTheServersWarehouse) {
    signInWithTasks();
    ASSERT_TRUE(open(R::WINDOW_STATUS_SALECAPTIVE));
    auto camp = std::dynamic_pointer_cast<SaleCaptive>(home()->currentWindow);
    ASSERT_TRUE(camp && camp->list && camp->list->isBuilt);
    // Every row of the page by a long press on the first.
    const std::string first = "bg_" + std::to_string(PrisonerData::userWarehouseDataList.front()->id);
    // The press is held through half a second of frames before the release, which makes it a long
    // press instead of a tap.
    ASSERT_TRUE(h->stage().pressOn(first));
    h->stage().runSeconds(0.5);
    ASSERT_TRUE(h->stage().releaseOn(first));
    h->runFrames(2);
    // 1 sapodilla, 2 peento1 and the experience, which counts as one whatever its amount.
    EXPECT_EQ(camp->list->selectNum(), 4);
    const int total = camp->list->goldCount();
    // 6000 for the sapodilla, 2 * 2000 for the peento1 and 250 experience at 2 gold each come to
    // 10500.
    EXPECT_EQ(total, 6000 + 2 * 2000 + 250 * 2);
    ASSERT_TRUE(h->tapOn(std::string(R::UI_COMMON_SALE)));
    h->runFrames(2);
    ASSERT_NO_FATAL_FAILURE(answerDialog("selectDialog"));
    ASSERT_TRUE(answered("sale_prisoner", 1));
    h->runFrames(2);
    const auto sale = server->requests("sale_prisoner").back();
    EXPECT_EQ(sale.ret, 0);
    // The two peento1 travel as one entry with count 2, and the experience is sent with its full
    // amount of 250, although the selection counted it as one.
    EXPECT_EQ(*sale.param("ids"), "sapodilla:1,peento1:2,exp:250");
    const Json warehouse = engine::jget(serverPlayer(), "warehouse");
    for (const char* code : {"exp", "sapodilla", "peento1"}) {
        EXPECT_EQ(engine::jint(warehouse, code), 0) << code;
        EXPECT_EQ(*UserData::userWarehouseDatas->count(code), 0) << code;
    }
    // 5000 held at sign-in plus 10500 gives 15500 on both sides.
    EXPECT_EQ(UserData::userInfo.gold(), 5000 + total);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "user"), "gold"), 5000 + total);
    // The client's list still has one entry after the three goods are gone, so an emptied
    // warehouse shows as size 1 and not 0.
    ASSERT_EQ(PrisonerData::userWarehouseDataList.size(), 1u);
}
