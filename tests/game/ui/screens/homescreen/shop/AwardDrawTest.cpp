// The friendship and money draw windows and their result grids: the numbers they show, the money
// check, the latch that lets one draw out at a time, and the grid's places and names.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "ui/screens/homescreen/shop/AwardFriendShip.h"
#include "ui/screens/homescreen/shop/AwardFriendShipEffect.h"
#include "ui/screens/homescreen/shop/AwardLifeStone.h"
#include "ui/screens/homescreen/shop/AwardLifeStoneEffect.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using testing_support::requestParams;
using testing_support::requestsFor;

// The helpers chain together: open() brings up the window that belongs to a status, a tap sends a
// request, draws() counts the requests by their type parameter, and answerDraw() answers the
// newest one with a list that goods() wrote.
class AwardDrawTest : public testing_support::HomeTestEnv {
protected:
    // The prices, the user's data and the prize lists are static members that outlast a test, so
    // they are filled or emptied here before a window reads them.
    void SetUp() override {
        HomeTestEnv::SetUp();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        // Both ten-draws cost less than ten single draws, 90 against 100 and 450 against 500, so
        // the balance after a draw tells which price was taken. One price is text among numbers so
        // that both forms get read.
        SystemData::systemDataModel->price = {{"lottery_friendship", 10},
                                              {"lottery_friendship10", "90"},
                                              {"lottery_money", 50},
                                              {"lottery_money10", 450}};
        UserData::heroDatas.emplace();
        UserData::userInfo.hero_max = 20;
        UserData::userInfo.prisoner_max = 50;
        // The warehouse counts as loaded and starts from an empty model, so a stock figure checked
        // after a draw comes from the prizes of that test alone.
        PrisonerData::isLoaderUserWarehouse = true;
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::userInfo.setMoney(500);
        AwardFriendShipEffect::prizes.clear();
        AwardLifeStoneEffect::prizes.clear();
        // The summon window, where the money draw's result leads, finds its lists held.
        UserData::shopBuyInfo.emplace();
        UserData::FragmentDatasArr.emplace();
    }
    // The status has to be set before openHome(), because it decides which window comes up. If the
    // window is not a W the cast gives null, which callers assert on before they use it.
    template <class W>
    std::shared_ptr<W> open(int state) {
        MainData::setWStatus(state);
        openHome();
        frames(2);
        return std::dynamic_pointer_cast<W>(home()->currentWindow);
    }
    // Counts over the whole test, answered requests included. A test that draws the same type more
    // than once must therefore compare with a count taken beforehand.
    size_t draws(std::string_view type) {
        size_t n = 0;
        for (const auto& r : http().requests()) n += requestParams(r)["type"] == type;
        return n;
    }
    // Answers whichever request was sent last, so nothing else may go out between the draw and
    // this call. The list is pasted into the JSON as it is and must not hold quotes. A failed
    // ASSERT leaves this helper only, not the calling test.
    void answerDraw(const std::string& prizes) {
        ASSERT_TRUE(http().complete(http().last()->id, R"({"ret":0,"id":")" + prizes + R"("})"));
        frames(2);
    }
    // A dialog that is closed but still hangs on the home screen counts as absent, so a non-null
    // result means an open one.
    std::shared_ptr<BaseDialog> dialog(std::string_view name) {
        auto d = std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(name));
        return d && !d->isClosed() ? d : nullptr;
    }
    // Writes the prize list as the server sends it, entries parted by commas: goods(2) gives
    // "0:Peento1:0:0:0,0:Peento1:0:0:0", and goods(0) gives an empty text.
    static std::string goods(int n, const char* code = "Peento1") {
        std::string text;
        for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + "0:" + code + ":0:0:0";
        return text;
    }
};

}  // namespace

TEST_F(AwardDrawTest, TheFriendshipWindowShowsPriceBalanceAndAffordableCount) {
    UserData::userInfo.setFriendship(25);
    auto window = open<AwardFriendShip>(R::STATE_FRIENDSHIP);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->priceText->text(), "10");
    EXPECT_EQ(window->balanceText->text(), "25");
    EXPECT_EQ(window->countText->text(), "2");
    EXPECT_GT(window->countText->fontSize(), window->priceText->fontSize());

    struct Case {
        int balance, price, count;
    };
    // The count is the balance divided by the price, rounded down: 25 / 10 gives 2 and 9 / 10
    // gives 0. A price of zero or less gives 0 instead of a division, and the largest int must
    // come through without overflow.
    for (const Case& c : {Case{25, 10, 2}, Case{9, 10, 0}, Case{25, 0, 0}, Case{25, -5, 0}, Case{2147483647, 1, 2147483647}})
        EXPECT_EQ(AwardFriendShip::affordable(c.balance, c.price), c.count) << c.balance << "/" << c.price;
    // The price may come as text.
    EXPECT_EQ(AwardFriendShip::price("lottery_friendship10"), 90);
}

TEST_F(AwardDrawTest, AFriendshipDrawGoesOutOnceAndShowsItsPrizes) {
    UserData::userInfo.setFriendship(100);
    open<AwardFriendShip>(R::STATE_FRIENDSHIP);
    ASSERT_TRUE(stage().tapOn(std::string(R::LOTTERYDRAW_TENTIMES)));
    // The frame lets the first tap be handled before the next two arrive. Those hit both the same
    // button and the other one, since the latch has to hold across the two kinds of draw.
    frames(1);
    ASSERT_TRUE(stage().tapOn(std::string(R::LOTTERYDRAW_TENTIMES)));
    ASSERT_TRUE(stage().tapOn(std::string(R::LOTTERYDRAW_ONCE)));
    frames(1);
    EXPECT_EQ(draws("lottery_friendship10"), 1u);
    EXPECT_EQ(draws("lottery_friendship"), 0u);
    answerDraw(goods(10));
    // The answer carries no balance, so the client takes the price off itself: 100 less the
    // ten-draw's 90 leaves 10.
    EXPECT_EQ(UserData::userInfo.friendship(), 10);
    EXPECT_EQ(MainData::wStatus(), R::STATE_AWARDFRIENDSHIPEFFECT);
    EXPECT_FALSE(MainData::isTimeDelayed);
    frames(2);
    auto result = std::dynamic_pointer_cast<AwardFriendShipEffect>(home()->currentWindow);
    ASSERT_TRUE(result && result->prizeContent);
    EXPECT_EQ(result->prizeContent->childrens.size(), 10u);
    EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite->visible());

    // Back to the draw window, which shows the bottom menu again.
    ASSERT_TRUE(stage().tapOn("tx_back"));
    frames(2);
    EXPECT_EQ(MainData::wStatus(), R::STATE_FRIENDSHIP);
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());

}

TEST_F(AwardDrawTest, TheMoneyDrawChecksTheMoneyAgainstThePriceOfItsKind) {
    struct Case {
        int money;
        const char* button;
        const char* type;
        bool sent;
    };
    // The first four rows stand in pairs on the two sides of a price: exactly 50 or 450 is enough,
    // one less is not.
    const Case cases[] = {
        {50, "tx_chouyici", "lottery_money", true},      {49, "tx_chouyici", "lottery_money", false},
        {450, "tx_shilianchou", "lottery_money10", true}, {449, "tx_shilianchou", "lottery_money10", false},
        // Ten times the single price is not the ten-draw's price.
        {500, "tx_shilianchou", "lottery_money10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + " " + c.type);
        UserData::userInfo.setMoney(c.money);
        auto window = open<AwardLifeStone>(R::STATE_AWARDLIFESTONE);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->balanceText->text(), std::to_string(c.money));
        // Several rows share a type, so the requests of earlier rows have to be left out of the
        // comparison.
        const size_t before = draws(c.type);
        ASSERT_TRUE(stage().tapOn(c.button));
        frames(1);
        EXPECT_EQ(draws(c.type), before + (c.sent ? 1 : 0));
        if (!c.sent) {
            ASSERT_TRUE(dialog("showPayMoneyDialog"));
            auto d = dialog("showPayMoneyDialog");
            // The handler is copied out first so that it can be called after the dialog has
            // closed. Cancel must free the latch, or the next row's draw would not go out.
            auto cancel = d->doCancel;
            d->close();
            cancel();
            EXPECT_FALSE(MainData::isTimeDelayed);
            continue;
        }
        answerDraw(goods(std::string_view(c.type) == "lottery_money" ? 1 : 10));
        const int price = std::string_view(c.type) == "lottery_money" ? 50 : 450;
        EXPECT_EQ(UserData::userInfo.money(), c.money - price);
        EXPECT_EQ(MainData::wStatus(), R::STATE_AWARDLIFESTONEEFFECT);
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    // Re-entered, the window shows the new balance and count; the pay dialog's recharge opens 61.
    UserData::userInfo.setMoney(120);
    // 120 at 50 a draw makes 2. That is one digit, so the field is one kDigitWidth wide, and the
    // text behind it starts 4 units after the field's end.
    auto window = open<AwardLifeStone>(R::STATE_AWARDLIFESTONE);
    EXPECT_EQ(window->countText->text(), "2");
    EXPECT_FLOAT_EQ(window->countText->width(), AwardLifeStone::kDigitWidth);
    EXPECT_FLOAT_EQ(window->countEnd->x(), window->countText->x() + window->countText->width() + 4);
    // The money drops while the window is open, so the tap has to check the current 10 and not the
    // 120 the window was opened with.
    UserData::userInfo.setMoney(10);
    ASSERT_TRUE(stage().tapOn("tx_chouyici"));
    frames(1);
    auto d = dialog("showPayMoneyDialog");
    ASSERT_TRUE(d);
    auto ok = d->doOk;
    d->close();
    ok();
    frames(1);
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
    // The tab leads to the friendship draw.
    open<AwardLifeStone>(R::STATE_AWARDLIFESTONE);
    ASSERT_TRUE(stage().tapOn(std::string(R::PAGE_FRIENDSHIP)));
    EXPECT_EQ(MainData::wStatus(), R::STATE_FRIENDSHIP);
}

TEST_F(AwardDrawTest, TheGridPlacesAndNamesEveryToken) {
    openHome();
    // The sizes cover an empty grid, the single prize with its own place and name, a part of a
    // row, one full row of five and two full rows.
    for (int n : {0, 1, 2, 5, 10}) {
        SCOPED_TRACE(n);
        ShopData::Prizes prizes;
        for (int i = 0; i < n; ++i) {
            auto token = std::make_shared<BattleObject>();
            // Two goods of one kind, and a hero token without a name.
            token->name = i == 3 ? "" : "Peento1";
            prizes.push_back(token);
        }
        AwardLifeStoneEffect::show(prizes);
        frames(2);
        auto result = std::dynamic_pointer_cast<AwardLifeStoneEffect>(home()->currentWindow);
        ASSERT_TRUE(result && result->prizeContent);
        EXPECT_EQ(result->getChildByName("prizeContent"), result->prizeContent);
        EXPECT_EQ(result->prizeContent->childrens.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const auto& t = prizes[static_cast<size_t>(i)];
            // A single prize does not follow the grid's rule: it stands at x 10 instead of 75, and
            // its name ends in _1 although its index is 0.
            if (n == 1) {
                EXPECT_EQ(t->name, "Peento1_1");
                EXPECT_EQ(t->x(), 10);
                EXPECT_EQ(t->y(), 144);
                continue;
            }
            // The index keeps names apart when two goods are of one kind, and a token without a
            // name still gets one: index 3 becomes "_3".
            EXPECT_EQ(t->name, (i == 3 ? "" : "Peento1") + std::string("_") + std::to_string(i));
            // Five to a row, 96 apart: index 7 stands in column 2 of the second row, at x 75 + 192
            // = 267 and y 250.
            EXPECT_EQ(t->x(), 75 + 96 * (i % 5));
            EXPECT_EQ(t->y(), i < 5 ? 144 : 250);
        }
        // The back button leads to the summon window with the bottom menu back.
        EXPECT_FALSE(HomeScreen::addHomeScreenBtnSprite->visible());
        ASSERT_TRUE(stage().tapOn("tx_back"));
        frames(2);
        EXPECT_EQ(MainData::wStatus(), R::STATE_SUMMON);
        EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());
    }
}

TEST_F(AwardDrawTest, FurtherDrawsReplaceTheGridInPlace) {
    UserData::userInfo.setFriendship(1000);
    // Called before the home screen exists, show() leaves the prizes and the status behind, and
    // openHome() then comes up with the result window.
    AwardFriendShipEffect::show({});
    openHome();
    frames(2);
    auto result = std::dynamic_pointer_cast<AwardFriendShipEffect>(home()->currentWindow);
    ASSERT_TRUE(result && result->prizeContent);
    EXPECT_EQ(result->prizeContent->childrens.size(), 0u) << "an empty list opens an empty grid";

    ASSERT_TRUE(stage().tapOn(std::string(R::LOTTERYDRAW_TENTIMES_AGAIN)));
    frames(1);
    ASSERT_TRUE(stage().tapOn(std::string(R::LOTTERYDRAW_TENTIMES_AGAIN)));
    ASSERT_TRUE(stage().tapOn(std::string(R::LOTTERYDRAW_ONCE_AGAIN)));
    frames(1);
    // The two kinds are added up because the latch covers both: of the three taps one request may
    // go out, whichever button was hit.
    EXPECT_EQ(draws("lottery_friendship10") + draws("lottery_friendship"), 1u);
    answerDraw(goods(10, "Phoenix1"));
    // This copy keeps the first grid's object alive after the window has let go of it, so that
    // isReleased() can still be asked below.
    const auto first = result->prizeContent;
    EXPECT_EQ(first->childrens.size(), 10u);
    EXPECT_EQ(home()->currentWindow, result) << "not rebuilt";

    ASSERT_TRUE(stage().tapOn(std::string(R::LOTTERYDRAW_TENTIMES_AGAIN)));
    frames(1);
    answerDraw(goods(10, "Peento2"));
    EXPECT_TRUE(first->isReleased());
    EXPECT_EQ(result->prizeContent->childrens.size(), 10u);
    // rfind with position 0 is a test for a prefix, needed because the grid has added an index to
    // each name. A token left from the first draw would start with Phoenix1 and fail.
    for (const auto& t : AwardFriendShipEffect::prizes) EXPECT_EQ(t->name.rfind("Peento2_", 0), 0u) << t->name;
    EXPECT_EQ(UserData::userWarehouseDatas->peento2, 10);
    EXPECT_FALSE(MainData::isTimeDelayed);
}
