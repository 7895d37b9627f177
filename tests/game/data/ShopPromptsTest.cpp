// The roster and warehouse prompts and the simple purchases: their dialogs on the home screen,
// their money checks, their requests on a scripted transport and what a purchase changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

// Tests here start a prompt or purchase on an opened home screen, press its dialogs by name,
// answer the scripted request and then read UserData. The helpers after the protected part are
// public because the case lambdas reach them through a ShopPromptsTest&, and a test class derived
// from the fixture may not use protected members through a reference to its base.
class ShopPromptsTest : public testing_support::HomeTestEnv {
protected:
    // Two tests call this again for their own cases, so it must rebuild whatever a case may have
    // changed. The latch is raised last, after the home screen has opened.
    void SetUp() override {
        HomeTestEnv::SetUp();
        // The placeholders are filled from the offer: with a price of 20 the first text reads
        // 花费20灵石.
        setLanguage({{"change_race_needmoney", "花费{money}灵石"},
                     {"hero_max_is_full", "英雄馆已满"},
                     {"add_heroclub_content", "花费{money}灵石，英雄馆增加{count}个空位"},
                     {"prison_full", "仓库已满"},
                     {"add_awrehouse_conten", "增加仓库{count}个容量"},
                     {"is_extend_warehouse_conten", "是否扩充仓库？"},
                     {"not_enough_money", "灵石不足"},
                     {"shop_not_ready", "商店数据尚未载入"},
                     {"energy_add_full", "体力补满"},
                     {"slave_num", "奴隶+{value}"},
                     {"furnace_num", "丹炉+{value}"},
                     {"buy_pvp", "挑战+{count}"},
                     {"equipbag_num", "背包+{value}"}});
        // emplace() drops the earlier rows, so a repeated SetUp does not pile up duplicates of the
        // same offer.
        UserData::shopBuyInfo.emplace();
        // Columns are the offer's code, its price and what one purchase gives: hero_max costs 20
        // and adds 5 places. For pvp the price is per fight, so 5 fights at 2 come to 10.
        for (auto [code, money, value] : {std::tuple{"hero_max", 20, 5}, {"prisoner_max", 20, 5}, {"energy_max", 20, 120},
                                          {"slave_max", 50, 1}, {"furnace_max", 100, 1}, {"pvp", 2, 5},
                                          {"equip_max", 30, 10}}) {
            auto offer = std::make_shared<ShopBuyModel>();
            offer->code = code;
            offer->money = money;
            offer->value = value;
            UserData::shopBuyInfo->push_back(offer);
        }
        // Enough for any one purchase in these tests; the dearest, furnace_max at 100, leaves
        // exactly 0.
        UserData::userInfo.setMoney(100);
        UserData::heroDatas.emplace();
        MainData::setWStatus(0);
        openHome();
        MainData::isTimeDelayed = true;  // the button that asked holds the latch
    }

    // Replaces the roster with three kinds of hero told apart by use_count: -1 for owned, 2 for
    // rented with battles left, 0 for used up. roster(18, 2, 3) stores 23 heroes, of which the
    // prompt counts 20.
    void roster(int owned, int rentedLeft, int rentedUsedUp) {
        // Needs heroDatas to hold a list already, which SetUp provides.
        UserData::heroDatas->clear();
        const auto add = [](int use) {
            auto h = std::make_shared<Hero>();
            h->use_count = use;
            UserData::heroDatas->push_back(h);
        };
        for (int i = 0; i < owned; ++i) add(-1);
        for (int i = 0; i < rentedLeft; ++i) add(2);
        for (int i = 0; i < rentedUsedUp; ++i) add(0);
    }
    // The loaded warehouse holding that many goods.
    void goods(int pieces, int exp = 300) {
        // The prompt is tested on a warehouse marked as loaded. The model is new on each call, so
        // counts from an earlier goods() do not add up.
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::userWarehouseDatas->exp = exp;
        UserData::userWarehouseDatas->peento1 = pieces;
    }

public:
    // Null when no child has that name or when the child is not a BaseDialog, so the result also
    // serves as the test for an open dialog.
    std::shared_ptr<BaseDialog> dialog(std::string_view name) {
        return std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
    }
    std::string message(std::string_view name) { return testing_support::dialogMessage(home(), name); }
    // Presses a dialog's button as a tap does: the dialog closes, then the button's callback runs.
    bool press(std::string_view name, BaseDialog::Callback BaseDialog::*button) {
        // The shared pointer keeps the dialog alive through close(), even if the screen lets go of
        // it there.
        auto d = dialog(name);
        if (!d) return false;
        // Copied out before closing, because the callback may open another dialog, even one of the
        // same name, and must not depend on the state of the closed one. The member pointer picks
        // doOk, doCancel or doExpand.
        auto callback = (*d).*button;
        d->close();
        // A button without a callback merely closes its dialog. The frame afterwards lets the
        // screen take in what the callback did before the test looks at it.
        if (callback) callback();
        frames(1);
        return true;
    }
    // Answers the last purchase request with success.
    void succeed() {
        // There must have been a request, since last() is dereferenced. The purchase's changes are
        // made while this answer is handled.
        ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0})"));
        frames(1);
    }
    // Counts over the whole request log, answered requests included. A request without a type
    // yields an empty string and so matches none of the types asked for.
    size_t sent(std::string_view type) {
        size_t n = 0;
        for (const auto& r : http().requests()) n += requestParams(r)["type"] == type;
        return n;
    }
};

}  // namespace

TEST_F(ShopPromptsTest, TheRosterPromptRepeatsAfterEachStepUntilThereIsRoom) {
    // Rented heroes with no battles left do not count: 20 counted heroes fill a capacity of 20.
    UserData::userInfo.hero_max = 20;
    // 18 owned and 2 rented heroes make 20 of 20. Were the 3 used-up ones counted too, this case
    // could not tell the two rules apart from a full roster alone, so the next capacity check
    // matters as well.
    roster(18, 2, 3);
    int calls = 0;
    ShopData::heroClueContent([&] { ++calls; });
    frames(1);
    EXPECT_EQ(message("showExpandDialog"), "英雄馆已满\n花费20灵石，英雄馆增加5个空位");
    ASSERT_TRUE(press("showExpandDialog", &BaseDialog::doOk));
    ASSERT_EQ(sent("hero_max"), 1u);
    // The count is in steps, not places: one step buys the 5 places of the offer.
    EXPECT_EQ(requestParams(*http().last())["count"], "1");
    // One step bought, the roster grew meanwhile: still full, so the prompt comes back.
    roster(25, 0, 0);
    // The bigger roster is set before the answer because the room is checked again while the
    // answer is handled: 20 + 5 = 25 places for 25 heroes is still full.
    succeed();
    EXPECT_EQ(UserData::userInfo.hero_max, 25);
    EXPECT_EQ(UserData::userInfo.money(), 80);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(dialog("showExpandDialog"));
    ASSERT_TRUE(press("showExpandDialog", &BaseDialog::doOk));
    // The second step gives 30 places for 25 heroes, so the waiting continuation runs at last,
    // once for the two purchases, and the money has gone 100, 80, 60.
    succeed();
    EXPECT_EQ(UserData::userInfo.hero_max, 30);
    EXPECT_EQ(UserData::userInfo.money(), 60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dialog("showExpandDialog"));
    // The continuation owns the latch now.
    EXPECT_TRUE(MainData::isTimeDelayed);

    // With room the continuation runs at once and nothing is asked.
    ShopData::heroClueContent([&] { ++calls; });
    // No frame has passed since the call, so this also shows that the continuation runs inside it.
    EXPECT_EQ(calls, 2);
}

TEST_F(ShopPromptsTest, TheWarehouseCountsItsGoodsPlusOneForTheExperience) {
    UserData::userInfo.prisoner_max = 10;
    int calls = 0;
    // 8 goods and 1 for the experience make 9 of 10, so there is room and no dialog.
    goods(8);
    ShopData::prisonerContent([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // Nine goods fill a capacity of ten.
    goods(9);
    ShopData::prisonerContent([&] { ++calls; });
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(message("prisonerLimit"), "仓库已满");
    // Expanding opens the priced offer as a second dialog; nothing is bought until that one is
    // confirmed.
    ASSERT_TRUE(press("prisonerLimit", &BaseDialog::doExpand));
    EXPECT_EQ(message("selectDialog"), "花费20灵石\n增加仓库5个容量\n是否扩充仓库？");
    ASSERT_TRUE(press("selectDialog", &BaseDialog::doOk));
    ASSERT_EQ(sent("prisoner_max"), 1u);
    // Unlike the roster's purchase, this one carries no count parameter.
    EXPECT_EQ(requestParams(*http().last()).count("count"), 0u);
    // Capacity becomes 15 against 9 + 1 = 10 used, so the continuation that was held back runs
    // after the answer.
    succeed();
    EXPECT_EQ(UserData::userInfo.prisoner_max, 15);
    EXPECT_EQ(UserData::userInfo.money(), 80);
    EXPECT_EQ(calls, 2);

    // Sell leads to the captive camp.
    goods(20);
    // 20 + 1 = 21 exceeds even the extended 15.
    ShopData::prisonerContent([&] { ++calls; });
    frames(1);
    // On this dialog doOk is the sell button. It changes the window status and drops the
    // continuation, so calls stays at 2 and the latch is free for the next window.
    ASSERT_TRUE(press("prisonerLimit", &BaseDialog::doOk));
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SALECAPTIVE);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(calls, 2);
}

TEST_F(ShopPromptsTest, CancelAtEveryStepReleasesTheLatchAndRunsNothing) {
    struct Case {
        const char* what;
        // Gets the fixture as a parameter, so the table can be written without capturing the
        // running test.
        std::function<void(ShopPromptsTest&)> steps;
    };
    const Case cases[] = {
        {"roster: cancel the offer", [](ShopPromptsTest& t) { t.press("showExpandDialog", &BaseDialog::doCancel); }},
        {"roster: too little money, cancel the pay dialog",
         [](ShopPromptsTest& t) {
             // One short of the price of 20, the nearest amount that must be refused.
             UserData::userInfo.setMoney(19);
             t.press("showExpandDialog", &BaseDialog::doOk);
             EXPECT_EQ(t.message("showPayMoneyDialog"), "灵石不足");
             t.press("showPayMoneyDialog", &BaseDialog::doCancel);
         }},
        {"warehouse: cancel", [](ShopPromptsTest& t) { t.press("prisonerLimit", &BaseDialog::doCancel); }},
        {"warehouse: expand, then cancel the offer",
         [](ShopPromptsTest& t) {
             // Two dialogs deep: the cancel of the second must release the latch just as the
             // cancel of the first does.
             t.press("prisonerLimit", &BaseDialog::doExpand);
             t.press("selectDialog", &BaseDialog::doCancel);
         }},
        {"warehouse: expand, too little money",
         [](ShopPromptsTest& t) {
             UserData::userInfo.setMoney(5);
             t.press("prisonerLimit", &BaseDialog::doExpand);
             t.press("selectDialog", &BaseDialog::doOk);
             // The check itself lets the latch go; the pay dialog still offers the recharge.
             EXPECT_FALSE(MainData::isTimeDelayed);
             EXPECT_TRUE(t.dialog("showPayMoneyDialog"));
         }},
    };
    // Each case gets its own SetUp and TearDown, so money, dialogs and latch do not leak from one
    // to the next. The text in what names the failing case.
    for (const Case& c : cases) {
        SetUp();
        // Both stores are exactly full: 1 hero for 1 place, and 1 good plus 1 for the experience
        // for 2 places. Without that the continuation would run at once and there would be no
        // dialog to cancel.
        UserData::userInfo.hero_max = 1;
        roster(1, 0, 0);
        UserData::userInfo.prisoner_max = 2;
        goods(1);
        int calls = 0;
        // rfind with position 0 tests for a prefix, so the wording of what decides which prompt is
        // opened: a new warehouse case has to begin with that word.
        const bool warehouse = std::string_view(c.what).rfind("warehouse", 0) == 0;
        if (warehouse) ShopData::prisonerContent([&] { ++calls; });
        else ShopData::heroClueContent([&] { ++calls; });
        frames(1);
        c.steps(*this);
        EXPECT_FALSE(MainData::isTimeDelayed) << c.what;
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(sent("hero_max") + sent("prisoner_max"), 0u) << c.what;
        TearDown();
    }
    // The last case ended torn down, and the framework calls TearDown once more after the body, so
    // the fixture is built again for it.
    SetUp();
}

TEST_F(ShopPromptsTest, EachSimplePurchaseHasItsPriceLineAndChange) {
    struct Case {
        const char* type;
        // A plain function pointer loses default arguments, so the hint is passed even where it is
        // empty.
        void (*buy)(ShopData::Callback, const std::string&);
        // Put as a first line above the price; an empty hint adds no blank line.
        const char* hint;
        const char* message;
        int moneyAfter;
        // Evaluated before and after the answer, to tell a change made on success from one made on
        // sending.
        std::function<bool()> changed;
        const char* count;  // the count parameter sent, "" for none
    };
    // Energy was bought twice before, and its price is 60, three times the row's 20. It is set to
    // 120 rather than raised by it: 7 becomes 120, not 127. The others add their value, such as
    // the backpack's 50 + 10 = 60.
    const Case cases[] = {
        {"energy_max", &ShopData::buyEnergy, "体力不足", "体力不足\n花费60灵石\n体力补满", 40,
         [] { return UserData::userInfo.energy() == 120 && UserData::userInfo.buy_energy_count == 3; }, ""},
        {"slave_max", &ShopData::slaveMax, "", "花费50灵石\n奴隶+1", 50, [] { return UserData::userInfo.slave_max == 4; }, ""},
        {"furnace_max", &ShopData::furnaceMax, "丹炉不足", "丹炉不足\n花费100灵石\n丹炉+1", 0,
         [] { return UserData::userInfo.furnace_max == 2; }, ""},
        {"pvp", &ShopData::connectbuyPvp, "", "花费10灵石\n挑战+5", 90, [] { return UserData::userInfo.pvp == 5; }, "5"},
        {"equip_max", &ShopData::equipMax, "", "花费30灵石\n背包+10", 70,
         [] { return UserData::userInfo.backpack_max == 60; }, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        // Starting values for which none of the changed checks holds yet.
        UserData::userInfo.buy_energy_count = 2;
        UserData::userInfo.setEnergy(7);
        UserData::userInfo.slave_max = 3;
        UserData::userInfo.furnace_max = 1;
        UserData::userInfo.pvp = 0;
        UserData::userInfo.backpack_max = 50;
        int calls = 0;
        c.buy([&] { ++calls; }, c.hint);
        frames(1);
        EXPECT_EQ(message("selectDialog"), c.message) << c.type;
        press("selectDialog", &BaseDialog::doOk);
        ASSERT_EQ(sent(c.type), 1u) << c.type;
        const auto params = requestParams(*http().last());
        EXPECT_EQ(params.count("count") ? params.at("count") : "", c.count) << c.type;
        // Held while the request is on its way, so a second tap cannot buy again.
        EXPECT_TRUE(MainData::isTimeDelayed) << c.type;
        EXPECT_FALSE(c.changed()) << c.type << ": nothing before the answer";
        succeed();
        EXPECT_EQ(UserData::userInfo.money(), c.moneyAfter) << c.type;
        EXPECT_TRUE(c.changed()) << c.type;
        // Here the purchase releases the latch itself, unlike the roster prompt, which hands it to
        // its continuation.
        EXPECT_FALSE(MainData::isTimeDelayed) << c.type;
        EXPECT_EQ(calls, 1) << c.type;
        TearDown();
    }
    // Rebuilt for the framework's own TearDown, as in the test above.
    SetUp();
}

TEST_F(ShopPromptsTest, AMissingShopRowShowsAHintAndSendsNothing) {
    // An empty list, not a missing one: the lookup runs and finds no row.
    UserData::shopBuyInfo.emplace();
    // With no capacity at all both stores count as full, so the prompts cannot pass by calling the
    // continuation and must look for their offer.
    UserData::userInfo.hero_max = 0;
    UserData::userInfo.prisoner_max = 0;
    goods(3);
    int calls = 0;
    const auto count = [&] { ++calls; };
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { ShopData::heroClueContent(count); }, [&] { ShopData::judgeHeroLimit(count); },
             [&] { ShopData::judgePrisonerLimit(count); }, [&] { ShopData::slaveMax(count); },
             [&] { ShopData::furnaceMax(count); }, [&] { ShopData::connectbuyPvp(count); },
             [&] { ShopData::equipMax(count); }, [&] { ShopData::connectBuyHero(count); },
             [&] { ShopData::connectPrisoner(count); }}) {
        // Raised anew before each run, because the run before it has let it go.
        MainData::isTimeDelayed = true;
        run();
        frames(1);
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_FALSE(dialog("selectDialog"));
        EXPECT_FALSE(dialog("showExpandDialog"));
    }
    // Checked once for all the runs together: none of them sent a request or ran its continuation.
    EXPECT_TRUE(http().requests().empty());
    EXPECT_EQ(calls, 0);
}
