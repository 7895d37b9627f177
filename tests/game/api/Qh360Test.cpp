// The 360 build's adapter against the 360 SDK stand-in, in the whole game (headless, scripted server).

#include "api/Qh360.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game.h"
#include "api/Qh360SdkStandIn.h"
#include "connection/DataBridge.h"
#include "data/Config.h"
#include "engine/Json.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/DebugManager.h"
#include "utils/LoginStatus.h"

using engine::Json;
using testing_support::GameHarness;
using testing_support::requestsFor;

namespace {

class Qh360Test : public ::testing::Test {
protected:
    static Qh360SdkStandIn& sdk() { return Qh360SdkStandIn::get(); }
    // The old game is destroyed before the new one is built. Assigning alone would construct the
    // second while the first was still alive, and both would use the same shared state.
    void start(GameHarness::Options options = {}) {
        h.reset();
        h = std::make_unique<GameHarness>(options.set("API", "qh360"));
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame and one met by the final frame still counts.
    bool runUntil(const std::function<bool()>& done, int frames = 10) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            h->runFrames(1);
        }
        return done();
    }
    // Succeeds once the login screen has reached the server list. A failed ASSERT returns from
    // this helper only, not from the test that called it.
    void signIn() {
        ASSERT_TRUE(h->runUntilScreen(R::STATE_SCREEN_LOGIN));
        ASSERT_TRUE(runUntil([] { return LoginManager::status == LoginStatus::SERVICE_LIST; }));
    }
    // Sends an event through the game's container, the way the adapter receives it, with an empty
    // object when there is no data.
    void raise(std::string_view event, Json data = Json::object()) {
        h->game()->container->dispatchEventWith(event, false, data);
    }
    size_t count(std::string_view call) { return sdk().callsOf(call).size(); }

    std::unique_ptr<GameHarness> h;
};

}  // namespace

TEST_F(Qh360Test, CreationGivesTheEightTextsOfTheSettings) {
    start(GameHarness::Options()
              .set("qh360.productId", "gold_pack")
              .set("qh360.tokenByCodeUrl", "https://auth.example/t?type=get_token_by_code&debug=1&code=")
              .set("qh360.userByTokenUrl", "https://auth.example/u?type=get_userinfo_by_token&debug=1&token="));
    const auto init = sdk().callsOf("init");
    ASSERT_EQ(init.size(), 1u);
    const Qh360& q = *h->game()->qh360;
    // The order of the eight arguments matters. The three set above must arrive unchanged at
    // places four, seven and eight, with the & and = of the addresses intact; the rest are the
    // adapter's own values.
    EXPECT_EQ(init[0].args, (std::vector<std::string>{q.fixedPayAmount, q.unfixedPayAmount, q.exchangeRate, "gold_pack",
                                                       q.appUserId, q.notifyUrl,
                                                       "https://auth.example/t?type=get_token_by_code&debug=1&code=",
                                                       "https://auth.example/u?type=get_userinfo_by_token&debug=1&token="}));
    EXPECT_FALSE(q.isLang);
}

TEST_F(Qh360Test, SignInEndsOnTheServerLineWithTheStoreUser) {
    start();
    sdk().nextUserIds = {"360777"};
    signIn();
    EXPECT_EQ(Config::PartnerUserID, "360777");
    EXPECT_EQ(Config::PartnerID, "3");
    const auto login = sdk().callsOf("login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].args, (std::vector<std::string>{"false", "true"}));
    // The code and then the token went to their addresses, appended to the open parameter.
    const auto& fetched = sdk().fetched();
    ASSERT_EQ(fetched.size(), 2u);
    const Qh360& q = *h->game()->qh360;
    EXPECT_TRUE(fetched[0].starts_with(q.tokenByCodeUrl));
    // Longer than the configured address, so something was appended after its open parameter.
    EXPECT_GT(fetched[0].size(), q.tokenByCodeUrl.size());
    EXPECT_TRUE(fetched[1].starts_with(q.userByTokenUrl));
}

TEST_F(Qh360Test, FailedStepsStayOnTheConsoleWithoutTheirSecrets) {
    struct Case {
        const char* step;
        SdkOutcome outcome;
        int status;
    };
    // A failed init leaves the status at -1, before any login. A login that is closed or fails
    // leaves it at LOGIN.
    for (const Case c : {Case{"init", SdkOutcome::Fail, -1}, Case{"login", SdkOutcome::Close, LoginStatus::LOGIN},
                         Case{"login", SdkOutcome::Fail, LoginStatus::LOGIN}}) {
        // The game is built without starting, because init runs during the start and its outcome
        // has to be scripted before that.
        start(GameHarness::Options().set("DEBUG", "true").withoutStart());
        sdk().script(c.step, c.outcome);
        h->start();
        ASSERT_TRUE(h->runUntilScreen(R::STATE_SCREEN_LOGIN));
        h->runFrames(5);
        EXPECT_EQ(LoginManager::status, c.status) << c.step;
        EXPECT_EQ(Config::PartnerUserID, "") << c.step;
        // The adapter stays: its events still reach the SDK.
        raise(R::API_ACTION_LOGIN);
        // At least one, since the two login cases have already made a call before the raised
        // event, while the init case may have only this one.
        EXPECT_GE(count("login"), 1u) << c.step;
    }
    start(GameHarness::Options().set("DEBUG", "true"));
    signIn();
    const std::string text = DebugManager::console().text();
    // Shows that the console did record the sign-in; without this, the checks for missing secrets
    // would also pass on an empty console.
    EXPECT_NE(text.find("360: qh360_userinfo status 0"), std::string::npos);
    EXPECT_EQ(text.find(Config::PartnerUserID), std::string::npos);
    for (const auto& url : sdk().fetched()) {
        // The secret is whatever follows the last "=": an address ending in "&code=abc" gives
        // "abc".
        const std::string secret = url.substr(url.rfind('=') + 1);
        EXPECT_EQ(text.find(secret), std::string::npos);
    }
}

TEST_F(Qh360Test, EventsOfItsColumn) {
    start(GameHarness::Options().set("qh360.payName", "元宝礼包").set("qh360.payId", "p60"));
    signIn();
    raise(R::API_ACTION_PAY);
    ASSERT_EQ(count("pay"), 1u);
    EXPECT_EQ(sdk().callsOf("pay")[0].args, (std::vector<std::string>{"true", "元宝礼包", "p60"}));
    // The purchase request raises nothing in this build.
    DataBridge::exchange(Json{{"code", "M60"}, {"money", 6}, {"order", "9"}});
    // Still the one payment raised above, so the exchange call added none.
    EXPECT_EQ(count("pay"), 1u);
    EXPECT_TRUE(requestsFor(*h->http(), "exchange").empty());
    // Events only the UC build answers.
    const size_t before = sdk().calls().size();
    for (auto e : {R::API_ACTION_ENTERGAME, R::API_ACTION_EXIT, R::API_ACTION_SHOWFLOATBUTTON,
                   R::API_ACTION_HIDEFLOATBUTTON, R::API_ACTION_TOOL, R::API_ACTION_USERCENTER})
        raise(e);
    EXPECT_EQ(sdk().calls().size(), before);
    // Two frames give a request time to go out before its absence is checked.
    h->runFrames(2);
    EXPECT_TRUE(requestsFor(*h->http(), "cancel_order").empty());
}

TEST_F(Qh360Test, LogoutCallsExitAndTheResetSignsInAgain) {
    start();
    // One id is handed out per sign-in, so the second one appearing after the reset proves a new
    // login and not a kept user.
    sdk().nextUserIds = {"360001", "360002"};
    signIn();
    EXPECT_EQ(Config::PartnerUserID, "360001");
    h->game()->resetting();
    EXPECT_EQ(count("exitGame"), 1u);
    // 30 frames instead of the usual 10, since the reset has to come back round to the server
    // list.
    ASSERT_TRUE(runUntil([] { return LoginManager::status == LoginStatus::SERVICE_LIST; }, 30));
    EXPECT_EQ(Config::PartnerUserID, "360002");
    EXPECT_EQ(count("login"), 2u);
}
