/*
 * Checks the login card offer at two levels: the static parsing helpers on plain strings, and the
 * overlay on a running home screen whose requests go to a fake HTTP client. The fixture puts known
 * balances into the shared UserData; an overlay test then writes the offer to login_lottery,
 * builds the hub, taps a card by node name and answers the recorded request by its id. Payment
 * shows only once that answer has been completed and frames have run. Because the balances are
 * globals, the tests that loop over cards set them again on each pass.
 */
#include "ui/task/LoginReward.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/UserWarehouseModel.h"
#include "engine/Base64.h"
#include "engine/Image.h"
#include "manager/R.h"
#include "support/HomeTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/Home.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

// Split at ";", this gives card0 to card4 a prize in reading order and leaves the sixth piece,
// card5, empty. Gold and money both appear twice with different amounts, so a test can tell which
// card paid.
constexpr const char* kOffer = "gold:100;money:5;peento1:1;gold:300;money:10;;";

TEST(LoginRewardOffer, PiecesBelongToTheirCardsInOrder) {
    using A = std::array<std::string, 6>;
    EXPECT_EQ(LoginReward::pieces(kOffer), (A{"gold:100", "money:5", "peento1:1", "gold:300", "money:10", ""}));
    EXPECT_EQ(LoginReward::pieces("gold:1;money:2"), (A{"gold:1", "money:2", "", "", "", ""}));
    EXPECT_EQ(LoginReward::pieces("a:1;b:2;c:3;d:4;e:5;f:6;g:7;"), (A{"a:1", "b:2", "c:3", "d:4", "e:5", "f:6"}))
        << "pieces after the sixth are ignored";
    // A{} is six empty strings, so an empty offer still fills the whole array.
    EXPECT_EQ(LoginReward::pieces(""), A{});

    const auto prize = LoginReward::prizeOf("peento1:1");
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->kind, "peento1");
    EXPECT_EQ(prize->amount, "1");
    EXPECT_FALSE(LoginReward::prizeOf(""));
    EXPECT_FALSE(LoginReward::prizeOf("gold100")) << "no \":\", no prize";
    EXPECT_TRUE(LoginReward::prizeOf("gem:7")) << "another kind is offered as it stands";

    EXPECT_FALSE(LoginReward::isOffered(""));
    EXPECT_FALSE(LoginReward::isOffered("undefined"));
    EXPECT_TRUE(LoginReward::isOffered("gold:1;"));
    // Index 2 closes one row and index 3 opens the next: x falls from 430 back to 30 while y grows
    // by 240.
    EXPECT_EQ(LoginReward::cardCorner(2), (std::pair<float, float>{430, 330}));
    EXPECT_EQ(LoginReward::cardCorner(3), (std::pair<float, float>{30, 570}));
}

class LoginRewardTest : public testing_support::HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        // Level 5 keeps the player out of the newcomer case, in which the hub withholds the
        // overlay.
        UserData::userInfo.setLevel(5);
        UserData::userInfo.setGold(1000);
        UserData::userWarehouseDatas = std::make_shared<UserWarehouseModel>();
        UserData::userWarehouseDatas->peento1 = 2;
    }
    // Can be called repeatedly in one test: it sets the home status first, builds the screen and
    // lets 0.3 s pass before looking at the window. The result is null when the current window is
    // not a Home.
    std::shared_ptr<Home> openHub() {
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
        seconds(0.3);
        return std::dynamic_pointer_cast<Home>(home()->currentWindow);
    }
    // A null hub gives null, as does a hub without the overlay, so the result of openHub() can be
    // passed straight in.
    std::shared_ptr<LoginReward> reward(const std::shared_ptr<Home>& hub) const {
        return hub ? std::dynamic_pointer_cast<LoginReward>(hub->getChildByName(LoginReward::kName)) : nullptr;
    }
    // Recognises a pick by its decoded action, since other requests of the home screen may be in
    // the same list. The maps are copies, independent of the client's records.
    std::vector<std::map<std::string, std::string>> picks() {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& r : http().requests()) {
            auto p = params(r.body);
            if (p["action"] == "get_login_lottery") out.push_back(p);
        }
        return out;
    }
    // The loop runs to the end so that the latest pick wins; null means none was sent. The pointer
    // refers to the fake client's own record, so copy the id before doing anything that may send
    // another request.
    const engine::HttpFakeClient::Request* lastPick() {
        const engine::HttpFakeClient::Request* found = nullptr;
        for (const auto& r : http().requests())
            if (params(r.body)["action"] == "get_login_lottery") found = &r;
        return found;
    }
    // Splits a form body into names and decoded values. Only the first "=" separates, so base64
    // padding survives: "a=Mg==" yields the value "Mg==", which decodes to "2". A value that does
    // not decode is kept as sent, and a repeated name keeps its last value.
    static std::map<std::string, std::string> params(std::string_view body) {
        std::map<std::string, std::string> out;
        while (!body.empty()) {
            const auto amp = body.find('&');
            const std::string_view piece = body.substr(0, amp);
            // Without a further "&" the rest becomes empty, which is what ends the loop.
            body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
            const auto eq = piece.find('=');
            std::string value(eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1));
            if (auto plain = engine::base64Decode(value)) value = *plain;
            out[std::string(piece.substr(0, eq))] = value;
        }
        return out;
    }
    // Counts the cards still face down, as a turned card's cover pointer is null: 6 at first, 5
    // after a pick, 0 after an accepted answer.
    static int covers(const LoginReward& r) {
        int n = 0;
        for (const auto& c : r.covers) n += c ? 1 : 0;
        return n;
    }
};

TEST_F(LoginRewardTest, TheHubOffersThePendingCardsUnlessTheTutorialStarts) {
    UserData::userInfo.login_lottery = "";
    EXPECT_EQ(reward(openHub()), nullptr);
    UserData::userInfo.login_lottery = "undefined";
    EXPECT_EQ(reward(openHub()), nullptr);
    UserData::userInfo.login_lottery = kOffer;
    auto shown = reward(openHub());
    ASSERT_TRUE(shown);
    EXPECT_EQ(covers(*shown), 6);
    // A new player (level 1, no team) is led to the missions instead, whatever the offer.
    UserData::userInfo.setLevel(1);
    UserData::team.clearTeam();
    // Cleared first, so the value checked below must have been set by this build of the hub.
    MainData::newbieType = 0;
    EXPECT_EQ(reward(openHub()), nullptr);
    EXPECT_EQ(MainData::newbieType, R::NEWBIE_MISSION_ENTRYWAY);
}

TEST_F(LoginRewardTest, OnePickOnlyThePrizeAppliedAndTheOverlayGone) {
    UserData::userInfo.login_lottery = kOffer;
    auto hub = openHub();
    auto shown = reward(hub);
    ASSERT_TRUE(shown);
    screenshot("login_reward/unit_before.png");
    // The last card's piece is empty: no pick.
    ASSERT_TRUE(stage().tapOn("card5"));
    EXPECT_FALSE(shown->picked);
    EXPECT_TRUE(picks().empty());
    ASSERT_TRUE(stage().tapOn("card2"));
    ASSERT_TRUE(stage().tapOn("card0"));
    ASSERT_EQ(picks().size(), 1u) << "a second card while the pick is under way sends nothing";
    EXPECT_EQ(picks()[0]["code"], "peento1");
    EXPECT_EQ(picks()[0]["value"], "1");
    EXPECT_EQ(covers(*shown), 5) << "the picked card shows its prize";
    EXPECT_FALSE(shown->covers[2]);
    // Nothing has been paid up to here; the answer with ret 0 is what adds the prize and turns the
    // remaining cards.
    http().complete(lastPick()->id, R"({"ret":0})");
    frames(2);
    EXPECT_EQ(covers(*shown), 0);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 3);
    EXPECT_EQ(UserData::userInfo.gold(), 1000) << "only the picked prize";
    EXPECT_EQ(UserData::userInfo.login_lottery, "");
    // The two waits bracket the overlay's removal: still there 2.4 s after the answer, gone by
    // about 2.6 s.
    seconds(2.4);
    EXPECT_TRUE(reward(hub));
    seconds(0.2);
    EXPECT_EQ(reward(hub), nullptr);
    EXPECT_EQ(reward(openHub()), nullptr) << "no offer when the hub is built again";
}

TEST_F(LoginRewardTest, GoldAndMoneyGoToTheAccount) {
    for (const auto& [card, kind] : {std::pair{"card0", "gold"}, std::pair{"card1", "money"}}) {
        SCOPED_TRACE(kind);
        // An accepted pick empties login_lottery, so the offer has to be written again on each
        // pass. Expected sums are 1000 + 100 = 1100 gold for card0 and 20 + 5 = 25 money for
        // card1.
        UserData::userInfo.login_lottery = kOffer;
        UserData::userInfo.setGold(1000);
        UserData::userInfo.setMoney(20);
        auto hub = openHub();
        ASSERT_TRUE(reward(hub));
        ASSERT_TRUE(stage().tapOn(card));
        ASSERT_TRUE(lastPick());
        http().complete(lastPick()->id, R"({"ret":0})");
        frames(2);
        EXPECT_EQ(UserData::userInfo.gold(), std::string(kind) == "gold" ? 1100 : 1000);
        EXPECT_EQ(UserData::userInfo.money(), std::string(kind) == "money" ? 25 : 20);
    }
}

TEST_F(LoginRewardTest, AnAnswerAfterTheHubWasLeftThroughTheBottomBarStillPaysOnce) {
    struct Case {
        const char* card;
        // Balances expected after the answer; just one of the three differs from the starting
        // 1000, 20 and 2.
        int gold, money, peento1;
    };
    for (const Case& c : {Case{"card0", 1100, 20, 2}, Case{"card1", 1000, 25, 2}, Case{"card2", 1000, 20, 3}}) {
        SCOPED_TRACE(c.card);
        UserData::userInfo.login_lottery = kOffer;
        UserData::userInfo.setGold(1000);
        UserData::userInfo.setMoney(20);
        UserData::userWarehouseDatas->peento1 = 2;
        ASSERT_TRUE(reward(openHub()));
        ASSERT_TRUE(stage().tapOn(c.card));
        const auto* pick = lastPick();
        ASSERT_TRUE(pick);
        // Copied because leaving the hub may add requests to the list that pick points into.
        const auto asked = pick->id;
        // While the pick is under way only the bar's buttons that go straight in answer.
        ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTON_BATTLE)));
        seconds(1);
        ASSERT_NE(MainData::wStatus(), R::WINDOW_STATUS_HOME);
        ASSERT_FALSE(stage().find(std::string(LoginReward::kName))) << "the overlay went with the hub";
        // Completed only after the status has changed and the overlay has left the stage, so the
        // payment cannot depend on the overlay being alive.
        http().complete(asked, R"({"ret":0})");
        frames(2);
        EXPECT_EQ(UserData::userInfo.gold(), c.gold);
        EXPECT_EQ(UserData::userInfo.money(), c.money);
        EXPECT_EQ(UserData::userWarehouseDatas->peento1, c.peento1);
        EXPECT_EQ(UserData::userInfo.login_lottery, "");
        EXPECT_FALSE(shows("领取成功")) << "the hint belongs to the overlay";
        // Longer than the roughly 2.5 s after which an overlay normally closes, so a second
        // payment from a delayed step would show up in the gold.
        seconds(3);
        EXPECT_EQ(UserData::userInfo.gold(), c.gold) << "paid once";
        EXPECT_EQ(reward(openHub()), nullptr) << "the offer is gone on the next visit";
    }
}

TEST_F(LoginRewardTest, ARefusalKeepsTheOfferAndTakesNoSecondPick) {
    UserData::userInfo.login_lottery = kOffer;
    auto hub = openHub();
    auto shown = reward(hub);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(stage().tapOn("card3"));
    // A non-zero ret is a refusal: no payment, the offer text stays, and the covers of the other
    // five cards stay on.
    http().complete(lastPick()->id, R"({"ret":110,"msg":"error_para"})");
    frames(2);
    EXPECT_EQ(UserData::userInfo.login_lottery, kOffer);
    EXPECT_EQ(UserData::userInfo.gold(), 1000);
    EXPECT_EQ(covers(*shown), 5);
    ASSERT_TRUE(stage().tapOn("card0"));
    // Still one request, because the refused pick keeps the overlay locked.
    EXPECT_EQ(picks().size(), 1u);
    seconds(3);
    EXPECT_EQ(reward(hub), shown) << "it stays until the hub is left";
    // Shown again the next time the hub is built.
    EXPECT_TRUE(reward(openHub()));
}

}  // namespace
