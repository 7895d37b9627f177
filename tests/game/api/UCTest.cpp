// The UC build's adapter against the UC SDK stand-in, in the whole game (headless, scripted server).

#include "api/UC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game.h"
#include "api/GameUserLoginOperation.h"
#include "api/Qh360.h"
#include "api/Qh360SdkStandIn.h"
#include "api/UCSdkStandIn.h"
#include "connection/DataBridge.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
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
using testing_support::requestParams;
using testing_support::requestsFor;

namespace {

// 8-4-4-4-12 lower-case hex digits, then six decimal digits.
bool sessionIdShape(const std::string& id) {
    // The hex part is 8+4+4+4+12 = 32 digits, four dashes bring it to 36 and the six decimals to
    // 42. An empty id is refused here, before the loop could let it through.
    if (id.size() != 42) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (i >= 36) {
            if (c < '0' || c > '9') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

class UCTest : public ::testing::Test {
protected:
    static UCSdkStandIn& sdk() { return UCSdkStandIn::get(); }
    void start(GameHarness::Options options = {}) {
        // make_unique builds the new game before the assignment drops the old one, so without this
        // reset a second start() in one test would have two games alive on the same static state,
        // such as Config and LoginManager.
        h.reset();
        h = std::make_unique<GameHarness>(options.set("API", "uc"));
    }
    // Up to the server line through the store's sign-in.
    void signIn() {
        ASSERT_TRUE(h->runUntilScreen(R::STATE_SCREEN_LOGIN));
        ASSERT_TRUE(runUntil([] { return LoginManager::status == LoginStatus::SERVICE_LIST; }));
    }
    // Asks before each frame and once more after the last, so a condition that already holds costs
    // no frame and the default 10 frames mean up to 11 checks.
    bool runUntil(const std::function<bool()>& done, int frames = 10) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            h->runFrames(1);
        }
        return done();
    }
    void raise(std::string_view event, Json data = Json::object()) {
        h->game()->container->dispatchEventWith(event, false, data);
    }
    // A call that was not made gives an empty list, so a comparison with the expected arguments
    // fails instead of reading past the end of the record.
    std::vector<std::string> args(std::string_view call, size_t index = 0) {
        const auto calls = sdk().callsOf(call);
        return index < calls.size() ? calls[index].args : std::vector<std::string>{};
    }
    size_t count(std::string_view call) { return sdk().callsOf(call).size(); }

    std::unique_ptr<GameHarness> h;
};

}  // namespace

TEST(StoreAdapters, TheApiSettingChoosesTheAdapter) {
    struct Case {
        const char* api;
        bool uc, qh360;
        const char* partner;
    };
    const Case cases[] = {{"", false, false, "2"}, {"uc", true, false, "2"}, {"qh360", false, true, "3"}};
    for (const auto& c : cases) {
        GameHarness h(GameHarness::Options().set("API", c.api));
        EXPECT_EQ(h.game()->uc != nullptr, c.uc) << c.api;
        EXPECT_EQ(h.game()->qh360 != nullptr, c.qh360) << c.api;
        EXPECT_EQ(Config::PartnerID, c.partner) << c.api;
        EXPECT_EQ(UCSdkStandIn::get().callsOf("initSDK").size(), c.uc ? 1u : 0u) << c.api;
        EXPECT_EQ(Qh360SdkStandIn::get().callsOf("init").size(), c.qh360 ? 1u : 0u) << c.api;
        // The own accounts show their sign-in layer at once; a store build waits for its SDK.
        EXPECT_EQ(LoginManager::status, c.uc || c.qh360 ? -1 : LoginStatus::LOGIN) << c.api;
    }
}

TEST_F(UCTest, CreationSetsTheSdkUpWithTheStoreSettings) {
    start(GameHarness::Options().set("uc.cpid", "31").set("uc.gameid", "4071").set("uc.serverid", "88"));
    UC& uc = *h->game()->uc;
    EXPECT_EQ(uc.cpid, 31);
    EXPECT_EQ(uc.gameid, 4071);
    EXPECT_EQ(Config::serverid, 88);
    EXPECT_EQ(uc.floatButton_x, 540);
    EXPECT_EQ(uc.floatButton_y, 760);
    std::vector<std::string> names;
    for (const auto& c : sdk().calls()) names.push_back(c.name);
    // Comparing the whole list checks the order too: the three set calls must come before initSDK,
    // and no other call may be on record.
    EXPECT_EQ(names, (std::vector<std::string>{"setLogLevel", "setOrientation", "setLoginUISwitch", "initSDK"}));
    EXPECT_EQ(args("setLogLevel"), std::vector<std::string>{"2"});
    EXPECT_EQ(args("setOrientation"), std::vector<std::string>{"portrait"});
    EXPECT_EQ(args("initSDK"), (std::vector<std::string>{"false", "2", "4071", "31", "88", "vaz", "true", "false"}));
    // initSDK has been called by now, but its report has not come in yet.
    EXPECT_FALSE(MainData::isInitSucceeded);
}

TEST_F(UCTest, SignInBeforeTheInitialisationReportOnlyClearsThePartnerId) {
    start(GameHarness::Options().withoutStart());
    h->start();
    // A value left from before makes the clearing visible; an empty id would look the same whether
    // or not the event did anything.
    Config::PartnerUserID = "old";
    raise(R::API_ACTION_LOGIN);
    EXPECT_EQ(Config::PartnerUserID, "");
    EXPECT_EQ(count("login"), 0u);
    // The report then opens the sign-in, which the sign-in screen starts as soon as it exists.
    signIn();
    EXPECT_TRUE(MainData::isInitSucceeded);
    EXPECT_EQ(count("login"), 1u);
    EXPECT_EQ(args("login"), (std::vector<std::string>{"false", ""}));
    EXPECT_EQ(Config::PartnerUserID, sdk().getSid());
    EXPECT_TRUE(sessionIdShape(Config::PartnerUserID)) << Config::PartnerUserID;
    EXPECT_TRUE(sdk().floatButtonCreated());
    EXPECT_FALSE(sdk().floatButtonShown());
    // The server line is up.
    h->runFrames(1);
    EXPECT_NE(h->currentScreen()->getChildByName("ServiceList"), nullptr);
}

TEST_F(UCTest, FailedInitialisationOrClosedSignInLeavesOnlyTheBackground) {
    struct Case {
        const char* step;
        SdkOutcome outcome;
        int status;
        const char* line;
    };
    // After a failed initialisation the status stays at -1, as no sign-in begins. When the sign-in
    // itself is closed or fails, the status is LOGIN.
    const Case cases[] = {
        {"init", SdkOutcome::Fail, -1, "UC: initialisation failed"},
        {"login", SdkOutcome::Close, LoginStatus::LOGIN, "UC: the player closed the sign-in view"},
        {"login", SdkOutcome::Fail, LoginStatus::LOGIN, "UC: sign-in failed"},
    };
    for (const auto& c : cases) {
        // withoutStart leaves room to script the outcome before the game starts and runs into it.
        // DEBUG is on because a check below reads the console's text.
        start(GameHarness::Options().set("DEBUG", "true").withoutStart());
        sdk().script(c.step, c.outcome);
        h->start();
        ASSERT_TRUE(h->runUntilScreen(R::STATE_SCREEN_LOGIN));
        // One check below is about a server line that must not appear, so the game gets five more
        // frames in which it could show up.
        h->runFrames(5);
        EXPECT_EQ(LoginManager::status, c.status) << c.step;
        EXPECT_EQ(Config::PartnerUserID, "") << c.step;
        EXPECT_NE(DebugManager::console().text().find(c.line), std::string::npos) << c.step;
        EXPECT_EQ(h->currentScreen()->getChildByName("ServiceList"), nullptr) << c.step;
    }
}

TEST_F(UCTest, GameAccountSignInGetsTheAccountsOwnSessionId) {
    start();
    // Hold leaves the sign-in view open without an answer, so the test can give the answer itself
    // through signInWithGameAccount.
    sdk().script("login", SdkOutcome::Hold);
    ASSERT_TRUE(h->runUntilScreen(R::STATE_SCREEN_LOGIN));
    ASSERT_TRUE(runUntil([] { return UCSdkStandIn::get().isOpen("login"); }));
    h->runFrames(2);
    EXPECT_EQ(sdk().signInWithGameAccount("", "secret1"), UCSdkStandIn::GAME_USER_AUTH_FAIL);
    EXPECT_EQ(sdk().signInWithGameAccount("tester", " "), UCSdkStandIn::GAME_USER_AUTH_FAIL);
    EXPECT_TRUE(sdk().isOpen("login"));
    EXPECT_EQ(sdk().signInWithGameAccount("tester", "tester123"), UCSdkStandIn::SUCCESS);
    EXPECT_FALSE(sdk().isOpen("login"));
    ASSERT_TRUE(runUntil([] { return LoginManager::status == LoginStatus::SERVICE_LIST; }));
    const std::string first = Config::PartnerUserID;
    EXPECT_EQ(first.size(), 42u);

    EXPECT_TRUE(sessionIdShape(first)) << first;

    // The same id at every sign-in of the account (and so after a restart), another for another one.
    GameUserLoginOperation op;
    // This operation object is separate from the sign-in above, yet it must give the id kept in
    // first. The id may therefore not depend on the object or on earlier sign-ins.
    const auto a = op.process("tester", "tester123");
    const auto b = op.process("tester", "tester123");
    EXPECT_EQ(a.status, UCSdkStandIn::SUCCESS);
    EXPECT_EQ(a.sid, b.sid);
    EXPECT_EQ(a.sid, first);
    EXPECT_EQ(a.sid, GameUserLoginOperation::sessionIdOf("tester"));
    const auto other = op.process("veteran", "veteran123");
    EXPECT_NE(other.sid, a.sid);
    EXPECT_TRUE(sessionIdShape(other.sid)) << other.sid;
    EXPECT_EQ(op.process("tester", "pass\tword").status, UCSdkStandIn::GAME_USER_AUTH_FAIL);
    EXPECT_EQ(op.process("tester", "pass\tword").sid, "");

    // The configured id, when there is one, is every account's.
    const std::string configured = "0123abcd-4567-89ab-cdef-0123456789ab123456";
    // The setting is changed after op was created and must still take effect, so it has to be read
    // at the sign-in.
    ASSERT_TRUE(Config::set("uc.gameUserSid", configured));
    EXPECT_EQ(op.process("tester", "tester123").sid, configured);
    EXPECT_EQ(op.process("veteran", "veteran123").sid, configured);
}

TEST_F(UCTest, RoleReportCarriesTheRecordOfThatMoment) {
    start(GameHarness::Options().set("uc.serverid", "7").set("serverName", "东海"));
    signIn();
    raise(R::API_ACTION_ENTERGAME);
    // The report is compared as text, so key order and value types count: level and zone id are
    // strings, the role id is a number. Before the player's record is filled, the name is the word
    // null in quotes and level and id are 0.
    EXPECT_EQ(args("submitExtendData"),
              (std::vector<std::string>{
                  "loginGameRole", R"({"roleLevel":"0","roleName":"null","zoneName":"东海","roleId":0,"zoneId":"7"})"}));
    // Filling the record is enough; the next report must pick up the new values without another
    // sign-in.
    UserData::userInfo.fill(Json{{"id", 42}, {"name", "悟空"}, {"level", 12}});
    raise(R::API_ACTION_ENTERGAME);
    EXPECT_EQ(args("submitExtendData", 1)[1],
              R"({"roleLevel":"12","roleName":"悟空","zoneName":"东海","roleId":42,"zoneId":"7"})");
}

TEST_F(UCTest, PaymentCancelsTheOrderWhenItFailsOrIsLeft) {
    struct Case {
        SdkOutcome outcome;
        bool cancelled;
    };
    for (const Case c : {Case{SdkOutcome::Close, true}, Case{SdkOutcome::Fail, true}, Case{SdkOutcome::Succeed, false}}) {
        start();
        signIn();
        UserData::userInfo.fill(Json{{"id", 5}, {"name", "八戒"}, {"level", 3}});
        sdk().script("pay", c.outcome);
        // The recharge list's purchase, with the order number the server gave.
        DataBridge::exchange(Json{{"code", "M60"}, {"money", 6}, {"order", "20240101007"}});
        EXPECT_TRUE(requestsFor(*h->http(), "exchange").empty());
        // The store gets the amount 6, the player's id 5, name and level 3, and the order number
        // last. The code M60 is not passed on.
        EXPECT_EQ(args("pay"), (std::vector<std::string>{"true", "6", "1", "5", "八戒", "3", "20240101007"}));
        h->runFrames(3);
        const auto cancels = requestsFor(*h->http(), "cancel_order");
        ASSERT_EQ(cancels.size(), c.cancelled ? 1u : 0u);
        if (c.cancelled) {
            // The order number is what travels as code here, not the M60 of the purchase.
            EXPECT_EQ(requestParams(cancels[0])["code"], "20240101007");
        }
        // A paid order is checked with the server.
        EXPECT_EQ(requestsFor(*h->http(), "check_exchange_money").size(), c.cancelled ? 0u : 1u);
    }
}

TEST_F(UCTest, FloatingButtonFollowsTheHomeWindowAndGoesAtLogout) {
    start();
    signIn();
    raise(R::API_ACTION_SHOWFLOATBUTTON);
    EXPECT_TRUE(sdk().floatButtonShown());
    // 540 and 760 are the floatButton_x and floatButton_y the adapter has from its creation.
    EXPECT_EQ(args("showFloatButton"), (std::vector<std::string>{"540", "760", "true"}));
    raise(R::API_ACTION_HIDEFLOATBUTTON);
    EXPECT_FALSE(sdk().floatButtonShown());
    raise(R::API_ACTION_TOOL);
    EXPECT_TRUE(sdk().floatButtonShown());
    // Menu reports only reach the console.
    sdk().tapFloatButton();
    h->runFrames(1);
    raise(R::API_ACTION_USERCENTER);
    EXPECT_EQ(count("enterUserCenter"), 1u);
    h->runFrames(1);
    EXPECT_EQ(LoginManager::status, LoginStatus::SERVICE_LIST);
    raise(R::API_ACTION_LOGOUT);
    // Logout destroys the button, which goes further than hiding it.
    EXPECT_FALSE(sdk().floatButtonCreated());
    EXPECT_EQ(count("destroyFloatButton"), 1u);
    EXPECT_EQ(count("logout"), 1u);
}

TEST_F(UCTest, LogoutStartsANewSignInThatOnlyChangesTheStoreIdentity) {
    start();
    signIn();
    const std::string first = Config::PartnerUserID;
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h->runFrames(1);
    // The store logs the player out during play.
    raise(R::API_ACTION_LOGOUT);
    EXPECT_EQ(count("logout"), 1u);
    // The status is still SERVICE_LIST from the first sign-in. Without setting it back, the second
    // wait below could be over at once and prove nothing.
    LoginManager::status = -1;
    ASSERT_TRUE(runUntil([&] { return count("login") == 2; }));
    ASSERT_TRUE(runUntil([] { return LoginManager::status == LoginStatus::SERVICE_LIST; }));
    EXPECT_NE(Config::PartnerUserID, first);
    EXPECT_EQ(Config::PartnerUserID, sdk().getSid());
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
    EXPECT_TRUE(sdk().floatButtonCreated());
}

TEST_F(UCTest, TheResetLogsOutAndSignsInAgain) {
    start();
    signIn();
    const std::string first = Config::PartnerUserID;
    h->game()->resetting();
    EXPECT_EQ(count("logout"), 1u);
    EXPECT_EQ(count("destroyFloatButton"), 1u);
    ASSERT_TRUE(runUntil([] { return LoginManager::status == LoginStatus::SERVICE_LIST; }, 30));
    EXPECT_NE(Config::PartnerUserID, first);
    // The reset's own sign-in and the logout's meet one open view.
    EXPECT_GE(count("login"), 2u);
    h->runFrames(5);
    EXPECT_FALSE(sdk().isOpen("login"));
}

TEST_F(UCTest, ExitAsksTheSdkAndLeaves) {
    struct Case {
        SdkOutcome outcome;
        bool released;
    };
    for (const Case c : {Case{SdkOutcome::Succeed, true}, Case{SdkOutcome::Close, false}}) {
        start();
        signIn();
        sdk().script("exit", c.outcome);
        MainData::gStatus = R::STATE_EXIT;
        h->runFrames(1);
        EXPECT_EQ(count("exitSDK"), 1u);
        EXPECT_TRUE(h->app().exitRequested());
        h->runFrames(2);
        EXPECT_EQ(sdk().released(), c.released);
        EXPECT_EQ(count("exitSDK"), 1u);
    }
}

TEST_F(UCTest, TheConsoleNeverShowsTheSessionId) {
    start(GameHarness::Options().set("DEBUG", "true"));
    signIn();
    sdk().script("pay", SdkOutcome::Succeed);
    DataBridge::exchange(Json{{"code", "M60"}, {"money", 6}, {"order", "77"}});
    h->runFrames(2);
    const std::string text = DebugManager::console().text();
    // Finding this line first shows that the console has text at all; otherwise the absence of the
    // id below would mean little.
    EXPECT_NE(text.find("UC: paid order 77, store order UC1, amount 6, pay way 1 支付宝"), std::string::npos);
    // An empty id would be found at position 0 and fail the check, so this also needs a completed
    // sign-in.
    EXPECT_EQ(text.find(Config::PartnerUserID), std::string::npos);
}

TEST(StoreAdapters, StoreSettingsAreKnownNamesOnly) {
    // Settings are static and outlive a test, so earlier ones are cleared before the first check.
    Config::reset();
    std::string error;
    EXPECT_TRUE(Config::set("uc.cpid", " 77 ", &error));
    // The blanks around 77 are gone. The second argument is what comes back when a setting is
    // absent, as gameid shows with 5.
    EXPECT_EQ(Config::storeSetting("uc.cpid", "1"), "77");
    EXPECT_EQ(Config::storeSetting("uc.gameid", "5"), "5");
    EXPECT_FALSE(Config::set("uc.cpidd", "1", &error));
    EXPECT_EQ(error, "unknown setting uc.cpidd");
    Config::reset();
    EXPECT_EQ(Config::storeSetting("uc.cpid", "1"), "1");
}
