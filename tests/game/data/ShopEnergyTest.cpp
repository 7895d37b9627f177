// The energy purchase offered when the energy runs short: its dialog, its price, its refusals and
// what a purchase changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace {

// Opens the home screen with one energy offer of 20, two purchases already made today, 100 in
// money and 7 energy; the expected prices and balances below follow from these values.
class ShopEnergyTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        // The texts are set here so that the dialog message can be compared in full, with the
        // price in place of {money}.
        LangManager::langugeMap["change_race_needmoney"] = "花费{money}灵石";
        LangManager::langugeMap["energy_add_full"] = "体力补满";
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = "energy_max";
        offer->money = 20;
        UserData::shopBuyInfo.emplace({offer});
        UserData::userInfo.buy_energy_count = 2;
        UserData::userInfo.setMoney(100);
        UserData::userInfo.setEnergy(7);
        MainData::setWStatus(0);
        openHome();
        MainData::isTimeDelayed = true;  // the button that ran short holds the latch
    }
    // Gives null when the home screen has no child of that name or the child is not a BaseDialog,
    // so it also serves to check that no dialog is shown.
    std::shared_ptr<BaseDialog> dialog(const char* name) {
        return std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
    }
    size_t purchases() { return testing_support::requestsFor(http(), "add").size(); }
};

}  // namespace

TEST_F(ShopEnergyTest, ThePriceGrowsWithTheDaysPurchasesAndAPurchaseFillsTheEnergy) {
    int calls = 0;
    ShopData::buyEnergy([&] { ++calls; }, "体力不足");
    frames(1);
    // The price is the offer's 20 times the purchases made plus one: 20 * (2 + 1) = 60. The hint
    // passed in stands on the first line.
    EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"), "体力不足\n花费60灵石\n体力补满");
    auto select = dialog("selectDialog");
    ASSERT_TRUE(select && select->doOk);
    select->doOk();
    auto sent = testing_support::requestsFor(http(), "add");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(testing_support::requestParams(sent[0])["type"], "energy_max");
    // Confirming only sends the request. The latch stays held until the answer arrives, and the
    // count, money and energy are checked after that.
    EXPECT_TRUE(MainData::isTimeDelayed);
    ASSERT_TRUE(http().complete(sent[0].id, R"({"ret":0})"));
    frames(1);
    EXPECT_EQ(UserData::userInfo.buy_energy_count, 3);
    // 100 less the 60 shown in the dialog.
    EXPECT_EQ(UserData::userInfo.money(), 40);
    EXPECT_EQ(UserData::userInfo.energy(), R::UI_ENERGY_MAX);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(calls, 1);
}

TEST_F(ShopEnergyTest, RefusalsReleaseTheLatchAndBuyNothing) {
    struct Case {
        const char* what;
        int money;
        bool cancel;
        const char* shownAfter;  // the dialog left on the screen
    };
    // At 59 the player is one short of the price of 60, the closest amount that must still be
    // refused.
    const Case cases[] = {
        {"cancelled", 100, true, nullptr},
        {"too little premium currency: the recharge is offered", 59, false, "showPayMoneyDialog"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh environment, with the latch held again and the energy back
        // at 7.
        SetUp();
        UserData::userInfo.setMoney(c.money);
        int calls = 0;
        ShopData::buyEnergy([&] { ++calls; });
        frames(1);
        // Without a hint the message starts with the price.
        EXPECT_EQ(testing_support::dialogMessage(home(), "selectDialog"), "花费60灵石\n体力补满") << c.what;
        auto select = dialog("selectDialog");
        ASSERT_TRUE(select) << c.what;
        (c.cancel ? select->doCancel : select->doOk)();
        frames(1);
        EXPECT_FALSE(MainData::isTimeDelayed) << c.what;
        EXPECT_EQ(purchases(), 0u) << c.what;
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(UserData::userInfo.energy(), 7) << c.what;
        if (c.shownAfter) {
            auto pay = dialog(c.shownAfter);
            ASSERT_TRUE(pay && pay->doOk) << c.what;
            // Accepting the recharge offer moves the game to the recharge state; it does not buy
            // the energy.
            pay->doOk();
            EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE) << c.what;
        }
        TearDown();
    }
    // The last case has already torn its environment down, so a new one is made for the fixture's
    // own TearDown to take down.
    SetUp();
}

TEST_F(ShopEnergyTest, WithoutAnEnergyOfferThereIsNothingToAsk) {
    // Replaces the offers with a list that is loaded but empty, so no price can be found. The
    // latch must be released all the same, since no dialog will be there to do it.
    UserData::shopBuyInfo.emplace();
    ShopData::buyEnergy();
    frames(1);
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(purchases(), 0u);
}
