// The shop window: its buttons sliding in and out, the purchases it starts with their latch, its own
// capacity offers, the friend capacity from the answer and the way to the friendship draw.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/shop/Shop.h"
#include "utils/LangManager.h"

namespace {

using testing_support::requestParams;

// Drives the real shop window inside a home screen, with HTTP answers supplied by the test. The
// fixture seeds the offers, the funds and the caps, and open() brings the window up at rest. A
// test then taps a button, settles the dialog with press() and completes the request with
// answer(), in that order, because each step creates what the next one looks for. The outcome is
// read from UserData::userInfo, the hint on screen and MainData::isTimeDelayed, the latch that has
// to be free again at the end of each path.
class ShopTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        UserData::shopBuyInfo.emplace();
        // Only the first entry spells out std::tuple: the element type is deduced from it and the
        // bare braces convert to it. The figures are price and step, so "hero_max" costs 20 and
        // adds 5, which is where the expected 80 money and +5 capacity come from.
        for (auto [code, money, value] : {std::tuple{"hero_max", 20, 5}, {"prisoner_max", 20, 5}, {"energy_max", 20, 120},
                                          {"slave_max", 50, 1}, {"furnace_max", 100, 1}, {"pvp", 2, 5},
                                          {"equip_max", 30, 10}, {"friend_max", 20, 5}}) {
            auto offer = std::make_shared<ShopBuyModel>();
            offer->code = code;
            offer->money = money;
            offer->value = value;
            UserData::shopBuyInfo->push_back(offer);
        }
        UserData::rechargeInfo.emplace();
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::FragmentDatasArr.emplace();
        UserData::heroDatas.emplace();
        // 100 covers one purchase at 20 and leaves the 80 that the tests expect.
        UserData::userInfo.setMoney(100);
        UserData::userInfo.setEnergy(50);
        UserData::userInfo.hero_max = 20;
        UserData::userInfo.prisoner_max = 50;
        UserData::userInfo.friend_max = 20;
    }
    // The status is set before openHome(), which shows the window belonging to it. The 0.4 s
    // outlast the slide-in, whose buttons are at rest after 0.35 s in the first test. The result
    // is null if another window is showing.
    std::shared_ptr<Shop> open() {
        MainData::setWStatus(R::WINDOW_STATUS_SHOP);
        openHome();
        seconds(0.4);
        return std::dynamic_pointer_cast<Shop>(home()->currentWindow);
    }
    // A dialog can still be a child of the home screen after it was closed, so a closed one counts
    // as absent and gives null.
    std::shared_ptr<BaseDialog> dialog(std::string_view name) {
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
        return d && !d->isClosed() ? d : nullptr;
    }
    std::string message(std::string_view name) { return testing_support::dialogMessage(home(), name); }
    // Picks the dialog's button through a pointer to its callback member, for example
    // &BaseDialog::doOk. The callback is copied before close() and run after it, so it doesn't
    // depend on the closed dialog, and a dialog it opens comes after the old one is gone. An empty
    // callback still counts as pressed; only a missing dialog gives false.
    bool press(std::string_view name, BaseDialog::Callback BaseDialog::*button) {
        auto d = dialog(name);
        if (!d) return false;
        auto callback = (*d).*button;
        d->close();
        if (callback) callback();
        frames(1);
        return true;
    }
    // Completes the newest request, so answer one before the next goes out. A failed ASSERT leaves
    // only this helper, and the calling test carries on.
    void answer(const std::string& body) {
        ASSERT_TRUE(http().complete(http().last()->id, body));
        frames(1);
    }
    // Counts requests of every kind; an unchanged count across a tap shows that nothing was sent.
    size_t sent() { return http().requests().size(); }
    bool hinted(std::string_view key) { return testing_support::showsText(*home()->container, LangManager::lang(key)); }
    static std::string lang(std::string_view key) { return LangManager::lang(key); }
};

}  // namespace

TEST_F(ShopTest, TheElevenButtonsSlideInFromBothSidesAndOutWhenLeaving) {
    // Opened by hand, because open() would wait until the slide is over.
    MainData::setWStatus(R::WINDOW_STATUS_SHOP);
    openHome();
    auto shop = std::dynamic_pointer_cast<Shop>(home()->currentWindow);
    ASSERT_TRUE(shop && shop->isBuilt);
    seconds(0.05);
    for (size_t i = 0; i < Shop::kButtons.size(); ++i) {
        ASSERT_TRUE(shop->buttons[i]) << Shop::kButtons[i].picture;
        // The absolute value covers both sides, as some buttons start left of their place and
        // others right. Below kSlideIn means the movement has begun.
        EXPECT_LT(std::abs(shop->buttons[i]->container->x()), Shop::kSlideIn) << "still sliding";
    }
    seconds(0.3);
    for (const auto& b : shop->buttons) EXPECT_FLOAT_EQ(b->container->x(), 0);
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());

    ASSERT_TRUE(stage().tapOn("tx_back"));
    seconds(0.1);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SHOP) << "the state changes 120 ms after the press";
    // On leaving, button 0 goes left and button 6 goes right, each past 60 by now, while they
    // fade.
    EXPECT_LT(shop->buttons[0]->container->x(), -60);
    EXPECT_GT(shop->buttons[6]->container->x(), 60);
    EXPECT_LT(shop->buttons[0]->container->alpha(), 1);
    // Brings the wait to 150 ms, just past the 120 ms at which the state changes.
    seconds(0.05);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HOME);
}

TEST_F(ShopTest, EnergyAtItsCapSaysSoAndSendsNothing) {
    open();
    UserData::userInfo.setEnergy(R::UI_ENERGY_MAX);
    const size_t before = sent();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BUY_ENERGY)));
    frames(1);
    EXPECT_TRUE(hinted("energy_full"));
    EXPECT_FALSE(dialog("selectDialog"));
    EXPECT_EQ(sent(), before);
    // The refusal has to free the latch as well, or the second tap below would be ignored.
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Below the cap the purchase runs and ends with its hint.
    UserData::userInfo.setEnergy(10);
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BUY_ENERGY)));
    frames(1);
    ASSERT_TRUE(press("selectDialog", &BaseDialog::doOk));
    EXPECT_EQ(requestParams(*http().last())["type"], "energy_max");
    // The body names no energy figure, so the client itself sets the energy to the cap.
    answer(R"({"ret":0})");
    EXPECT_EQ(UserData::userInfo.energy(), R::UI_ENERGY_MAX);
    EXPECT_TRUE(hinted("buy_success"));
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ShopTest, PurchaseButtonsDoNothingWhileAPurchaseIsUnderWay) {
    open();
    // The first purchase holds the latch while its dialog is open.
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BUY_PVP)));
    frames(1);
    const std::string first = message("selectDialog");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(MainData::isTimeDelayed);
    const size_t before = sent();
    for (const auto& row : Shop::kButtons) {
        if (row.picture == R::BUT_CHANGE || row.picture == "tx_gengainicheng") continue;
        ASSERT_TRUE(stage().tapOn(std::string(row.picture))) << row.picture;
        frames(1);
        // An unchanged text shows that no other purchase dialog took the place of the first.
        EXPECT_EQ(message("selectDialog"), first) << row.picture;
        EXPECT_FALSE(dialog("showExpandDialog")) << row.picture;
    }
    EXPECT_EQ(sent(), before);
    ASSERT_TRUE(press("selectDialog", &BaseDialog::doCancel));
    EXPECT_FALSE(MainData::isTimeDelayed);

    // The race change and nickname buttons take no latch.
    MainData::isTimeDelayed = true;
    // The latch was set by hand just above, and the tap still has to lead to the other state.
    ASSERT_TRUE(stage().tapOn(std::string(R::BUT_CHANGE)));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHANGERACE);
}

TEST_F(ShopTest, TheShopsOwnCapacityOffersSellAStepEvenWithRoom) {
    // The member pointer lets one loop body check hero_max and prisoner_max alike.
    struct Case {
        std::string_view button;
        const char* type;
        const char* content;
        int UserInfo::*field;
    };
    const Case cases[] = {{R::UI_BUTTION_HEROLIMIT, "hero_max", "hero_camp_num", &UserInfo::hero_max},
                          {R::UI_TX_BUYWAREHOUSEMAX, "prisoner_max", "prisoner_camp_num", &UserInfo::prisoner_max}};
    for (const Case& c : cases) {
        open();
        // The round before spent 20, so the money is reset for the 80 to hold in both rounds.
        UserData::userInfo.setMoney(100);
        const int before = UserData::userInfo.*c.field;
        ASSERT_TRUE(stage().tapOn(std::string(c.button))) << c.type;
        frames(1);
        // "{value}" is 7 characters long and gives way to the step of 5. A text without that
        // placeholder would make replace() throw.
        EXPECT_EQ(message("selectDialog"), "需要花费20灵石\n" + lang(c.content).replace(lang(c.content).find("{value}"), 7, "5"))
            << c.type;
        ASSERT_TRUE(press("selectDialog", &BaseDialog::doOk));
        const auto params = requestParams(*http().last());
        EXPECT_EQ(params.at("type"), c.type);
        if (std::string_view(c.type) == "hero_max") {
            EXPECT_EQ(params.at("count"), "1");
        }
        answer(R"({"ret":0})");
        // The answer carries no capacity, so the client adds the step itself: 20 becomes 25 for
        // heroes, 50 becomes 55 for prisoners.
        EXPECT_EQ(UserData::userInfo.*c.field, before + 5) << c.type;
        EXPECT_EQ(UserData::userInfo.money(), 80) << c.type;
        EXPECT_TRUE(hinted("buy_success"));
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    // Short of money: the pay dialog, nothing sent; its Pay leads to the recharge window.
    open();
    // One short of the price of 20, the nearest amount that must be refused.
    UserData::userInfo.setMoney(19);
    const size_t before = sent();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_HEROLIMIT)));
    frames(1);
    ASSERT_TRUE(press("selectDialog", &BaseDialog::doOk));
    EXPECT_EQ(sent(), before);
    ASSERT_TRUE(press("showPayMoneyDialog", &BaseDialog::doOk));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ShopTest, TheFriendCapacityIsWhatTheAnswerSays) {
    open();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_FRIEND_LIMIT)));
    frames(1);
    EXPECT_EQ(message("selectDialog"), "需要花费20灵石\n好友上限增加5个");
    ASSERT_TRUE(press("selectDialog", &BaseDialog::doOk));
    EXPECT_EQ(requestParams(*http().last())["type"], "friend_max");
    // 77 differs from the 25 that adding the step to 20 would give, so it can only come from the
    // answer. It arrives as a string and has to be converted.
    answer(R"({"ret":0,"friend_max":"77"})");
    EXPECT_EQ(UserData::userInfo.friend_max, 77);
    EXPECT_EQ(UserData::userInfo.money(), 80);
    EXPECT_TRUE(hinted("buy_success"));
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Too little money: the pay dialog, whose cancel frees the buttons.
    UserData::userInfo.setMoney(5);
    const size_t before = sent();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_FRIEND_LIMIT)));
    frames(1);
    ASSERT_TRUE(press("selectDialog", &BaseDialog::doOk));
    ASSERT_TRUE(press("showPayMoneyDialog", &BaseDialog::doCancel));
    EXPECT_EQ(sent(), before);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ShopTest, TheFriendshipDrawOpensOnlyOnceTheRosterHasRoom) {
    open();
    // Twenty heroes fill the roster exactly to the hero_max of 20 from SetUp().
    for (int i = 0; i < 20; ++i) {
        auto hero = std::make_shared<Hero>();
        hero->use_count = -1;
        UserData::heroDatas->push_back(hero);
    }
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_FRIEND_LOTTERY_S)));
    frames(1);
    ASSERT_TRUE(dialog("showExpandDialog"));
    ASSERT_TRUE(press("showExpandDialog", &BaseDialog::doCancel));
    // Waits longer than the leaving animation takes, so that a late change of state would show up.
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_SHOP);
    EXPECT_FALSE(MainData::isTimeDelayed);

    // With the roster empty, the same button has to lead on to the draw without asking.
    UserData::heroDatas->clear();
    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_FRIEND_LOTTERY_S)));
    seconds(0.2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_FRIENDSHIP);
    frames(2);
    EXPECT_FALSE(MainData::isTimeDelayed) << "the draw window frees the latch";
}
