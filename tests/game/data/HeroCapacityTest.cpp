// The roster capacity purchase and the rented-hero warning, with their dialogs on a screen and the
// purchase on a scripted transport.

#include <gtest/gtest.h>

#include <algorithm>

#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ShopBuyModel.h"
#include "engine/Base64.h"
#include "engine/HttpFakeClient.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "support/TableFixtures.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"

namespace {

using testing_support::tableRow;

// Puts the dialogs on a test screen and a fake HTTP client behind HttpRequest. A purchase takes
// three moves: HeroData::heroMax opens the dialog, press taps its button, and answerLast plays the
// server's reply. No reply comes by itself, so a test can check the state between the moves.
class HeroCapacityTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        installAtlas("ui_2", {{"bg_commombox", 400, 300}, {"btn_middlestone", 120, 50}, {"tx_btnok", 60, 20},
                              {"tx_btncancel", 60, 20}, {"tx_kuochongrongliang", 60, 20},
                              {"tx_chongzhimiddle", 60, 20}});
        setLanguage({{"add_heroclub_content", "花费{money}灵石，英雄馆增加{count}个空位"},
                     {"tenancy_has_come", "{hero}的租用次数已用完"},
                     {"not_enough_money", "灵石不足"},
                     {"shop_not_ready", "商店数据尚未载入"}});
        Config::APIUrl = "http://game.test/";
        Config::md5_key = "quendaltest";
        http = std::make_shared<engine::HttpFakeClient>();
        // The fixture keeps its own pointer to this client, so a test can read and answer what
        // HttpRequest sends through it.
        HttpRequest::setClient(http);
        testing_support::installHeroTable({tableRow({{"id", "1"}, {"code", "WhiteHorse"}, {"cname", "白龙马"}}),
                                           tableRow({{"id", "2"}, {"code", "TangMonk"}, {"cname", "唐僧"}})});
        // Builds the pubHeros prototypes from the table installed just above, so it must come
        // after it; roster and the tests clone from them.
        HeroData::setPubData();
        UserData::heroDatas.emplace();
    }
    void TearDown() override {
        HttpRequest::setClient(nullptr);
        ScreenTestEnv::TearDown();
    }

    std::shared_ptr<BaseDialog> dialog(const std::string& name) const {
        // Null both when no child has the name and when the child is not a BaseDialog.
        return std::dynamic_pointer_cast<BaseDialog>(screen()->getChildByName(name));
    }
    // Taps the dialog's button whose name begins with the prefix.
    bool press(const std::string& dialogName, const std::string& prefix) {
        auto d = dialog(dialogName);
        if (!d) return false;
        for (const auto& child : d->childrens.values()) {
            auto b = std::dynamic_pointer_cast<UIButton>(child);
            if (b && b->name.rfind(prefix, 0) == 0) {
                // The tap goes by the full name that was found, since callers know only its
                // beginning. The frame run afterwards lets the tap take effect before the caller
                // checks anything.
                stage().tapOn(b->name);
                stage().runFrames(1);
                return true;
            }
        }
        return false;
    }
    // Reads one field of the newest request's form body by cutting it at each "&" and then at "=".
    // Values travel as base64, so they are decoded here. A missing field and an undecodable value
    // both give "", and at least one request must have been sent.
    std::string lastParam(std::string_view name) const {
        std::string_view body = http->last()->body;
        while (!body.empty()) {
            const auto amp = body.find('&');
            const auto piece = body.substr(0, amp);
            body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
            const auto eq = piece.find('=');
            if (piece.substr(0, eq) == name) return engine::base64Decode(piece.substr(eq + 1)).value_or("");
        }
        return "";
    }
    void answerLast(const std::string& body) {
        // A failed assertion here leaves only this helper, not the test that called it. The poll
        // after complete hands the reply on, so the effects are visible on return.
        ASSERT_TRUE(http->complete(http->last()->id, body));
        http->poll();
    }
    // Fills the roster with heroes that count against the capacity: use_count -1 marks an owned
    // hero, which has no battle limit. Each is a clone with its own u_id, so the shared prototype
    // stays unchanged.
    void roster(int counted) {
        for (int i = 0; i < counted; ++i) {
            auto h = HeroData::pubHeros.get("WhiteHorse")->clone();
            h->u_id = std::to_string(i);
            h->use_count = -1;
            HeroData::clubAddHero(h);
        }
    }
    // Makes the hero_max offer the only one in the shop: each step costs price and adds step
    // places.
    static void shop(int price, int step) {
        auto offer = std::make_shared<ShopBuyModel>();
        offer->code = "hero_max";
        offer->money = price;
        offer->value = step;
        UserData::shopBuyInfo = std::vector<std::shared_ptr<ShopBuyModel>>{offer};
    }

    std::shared_ptr<engine::HttpFakeClient> http;
};

}  // namespace

TEST_F(HeroCapacityTest, OneStepWhenTheExcessFitsInIt) {
    roster(19);
    auto usedUp = HeroData::pubHeros.get("TangMonk")->clone();
    usedUp->u_id = "r_9";
    usedUp->use_count = 0;  // a rented hero with no battles left does not count
    HeroData::clubAddHero(usedUp);
    UserData::userInfo.hero_max = 20;
    UserData::userInfo.setMoney(100);
    shop(10, 5);
    MainData::isTimeDelayed = true;

    int calls = 0;
    // 19 counted heroes plus 3 wanted exceed 20 by 2, and one step of 5 covers that for 10 money.
    HeroData::heroMax(3, [&] { ++calls; }, "英雄馆已满");
    auto d = dialog("showExpandDialog");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->txt->text(), "英雄馆已满\n花费10灵石，英雄馆增加5个空位");
    // The action waits for the server's answer; opening the dialog must not run it.
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(press("showExpandDialog", "combtnExpand_"));
    EXPECT_EQ(lastParam("type"), "hero_max");
    EXPECT_EQ(lastParam("action"), "add");
    // The request carries the number of steps, not the number of places.
    EXPECT_EQ(lastParam("count"), "1");
    answerLast(R"({"ret":0})");
    // The answer holds only ret, so the new values are worked out locally: 20 + 5 places and 100 -
    // 10 money.
    EXPECT_EQ(UserData::userInfo.hero_max, 25);
    EXPECT_EQ(UserData::userInfo.money(), 90);
    EXPECT_EQ(calls, 1);
    // Passes whether the dialog has left the screen or is still there but closed.
    EXPECT_FALSE(dialog("showExpandDialog") && !dialog("showExpandDialog")->isClosed());
}

TEST_F(HeroCapacityTest, EnoughStepsForALargeExcess) {
    roster(19);
    UserData::userInfo.hero_max = 20;
    UserData::userInfo.setMoney(1000);
    shop(10, 5);
    int calls = 0;
    // No message is given this time, so the dialog text starts with a bare line break.
    HeroData::heroMax(30, [&] { ++calls; });
    ASSERT_TRUE(dialog("showExpandDialog"));
    // Excess 29: ceil(29 / 5) = 6 steps, 60 money for 30 places.
    EXPECT_EQ(dialog("showExpandDialog")->txt->text(), "\n花费60灵石，英雄馆增加30个空位");
    ASSERT_TRUE(press("showExpandDialog", "combtnExpand_"));
    EXPECT_EQ(lastParam("count"), "6");
    answerLast(R"({"ret":0})");
    EXPECT_EQ(UserData::userInfo.hero_max, 50);
    EXPECT_EQ(UserData::userInfo.money(), 940);
    EXPECT_EQ(calls, 1);
}

TEST_F(HeroCapacityTest, RoomEnoughRunsAtOnce) {
    roster(5);
    UserData::userInfo.hero_max = 20;
    int calls = 0;
    // 5 + 3 = 8 is within 20, so the action runs inside the call, with no dialog and no request.
    HeroData::heroMax(3, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dialog("showExpandDialog"));
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(HeroCapacityTest, TooLittleMoneyOffersTheRechargeAndReleasesTheLatch) {
    roster(20);
    UserData::userInfo.hero_max = 20;
    UserData::userInfo.setMoney(5);
    shop(10, 5);
    MainData::isTimeDelayed = true;
    HeroData::heroMax(1, [] {});
    // One step costs 10 and only 5 is there. The dialog still opens; the shortage shows when its
    // button is pressed, before any request goes out.
    ASSERT_TRUE(press("showExpandDialog", "combtnExpand_"));
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(MainData::isTimeDelayed);
    ASSERT_TRUE(dialog("showPayMoneyDialog"));
    ASSERT_TRUE(press("showPayMoneyDialog", "combtnPayMoney_"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_RECHARGE);
}

TEST_F(HeroCapacityTest, CancelReleasesTheLatchAndRunsNothing) {
    roster(20);
    UserData::userInfo.hero_max = 20;
    shop(10, 5);
    MainData::isTimeDelayed = true;
    int calls = 0;
    HeroData::heroMax(1, [&] { ++calls; });
    ASSERT_TRUE(press("showExpandDialog", "combtncancel_"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(calls, 0);
}

TEST_F(HeroCapacityTest, WithoutACapacityOfferAHintAndTheLatchGoes) {
    roster(20);
    UserData::userInfo.hero_max = 20;
    struct Case {
        const char* what;
        std::function<void()> setup;
    };
    // Three ways to have no usable offer: no list, an empty list, and an offer whose step of 0
    // could never cover an excess.
    const Case cases[] = {
        {"no shop list", [] { UserData::shopBuyInfo.reset(); }},
        {"no hero_max offer", [] { UserData::shopBuyInfo.emplace(); }},
        {"step 0", [] { shop(10, 0); }},
    };
    for (const auto& c : cases) {
        c.setup();
        // Set again for each case, because the case before has released it.
        MainData::isTimeDelayed = true;
        int calls = 0;
        HeroData::heroMax(1, [&] { ++calls; });
        EXPECT_FALSE(MainData::isTimeDelayed) << c.what;
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_FALSE(dialog("showExpandDialog")) << c.what;
        EXPECT_TRUE(http->requests().empty()) << c.what;
    }
}

TEST_F(HeroCapacityTest, RentedHeroOnItsLastBattleWarnsByName) {
    // A clone, so that the changed use_count does not reach the prototype.
    auto monk = HeroData::pubHeros.get("TangMonk")->clone();
    monk->u_id = "r_1";
    monk->use_count = 1;
    UserData::team.addMember(monk, 1);
    std::vector<std::string> log;
    EXPECT_TRUE(HeroData::checkReHireHero([&] { log.push_back("team"); }, [&] { log.push_back("ok"); },
                                          [&] { log.push_back("cancel"); }));
    auto d = dialog("selectDialog");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->txt->text(), "【唐僧】的租用次数已用完");
    ASSERT_TRUE(press("selectDialog", "combtncancel_"));
    // Cancelling runs the cancel callback first and the team callback after it; the ok callback
    // stays out.
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "team"}));
}
