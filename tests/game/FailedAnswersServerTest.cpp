// Failed answers end to end: the whole game, headless, against the local test server over loopback.
// A failure that ends the loading chain leads back to a fresh sign-in at its notice's OK; a request
// whose connection drops after the server read it is sent once and reported; an answer of any size
// ends in a notice of bounded text.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Game.h"
#include "connection/HttpRequest.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "engine/CredentialStore.h"
#include "engine/HttpClient.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/login/Login.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testing_support::GameHarness;
using testserver::Fault;
using testsupport::LocalServer;

constexpr const char* kConfirm = "confirmationDialog";

class FailedAnswersServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<LocalServer>();
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
        h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
        ASSERT_TRUE(runUntil([&] { return formShown(); }));
    }
    void TearDown() override {
        h.reset();
        server.reset();
    }

    bool runUntil(const std::function<bool()>& done, int seconds = 30) { return h->stage().runUntilReal(done, seconds); }
    bool onScreen(int state) { return h->game()->lastState == state && h->game()->currentScreen; }
    std::shared_ptr<GameObject> layer(const std::string& name) {
        auto screen = h->currentScreen();
        return screen ? screen->getChildByName(name) : nullptr;
    }
    // The layer is up and takes taps: no answer is awaited and the loading dialog, which closes a
    // moment after the last answer, is gone (a slow answer on a loaded machine brings it up).
    bool ready(const std::string& name) {
        return layer(name) && MainData::loadingNum == 0 && !layer(std::string(HttpRequest::kLoadDialogName));
    }
    bool formShown() {
        auto login = std::dynamic_pointer_cast<Login>(layer("login"));
        return login && login->initLayout && ready("login");
    }
    std::string confirmation() { return testing_support::dialogMessage(h->currentScreen(), kConfirm); }
    void type(const std::string& fieldName, const std::string& text) {
        auto f = std::dynamic_pointer_cast<engine::TextInput>(h->find(fieldName));
        ASSERT_NE(f, nullptr) << fieldName;
        while (!f->text().empty()) f->playerBackspace();
        f->playerInsert(text);
    }
    // From the form to the server line, as the player signs in.
    void signIn() {
        type("txtUserName", LocalServer::kUserName);
        type("txtPassWord", LocalServer::kPassword);
        ASSERT_TRUE(h->tapOn("tx_btnlogin"));
        ASSERT_TRUE(runUntil([&] { return ready("ServiceList"); })) << seen() << "; notice: " << confirmation();
    }
    std::string seen() {
        std::string out = "state " + std::to_string(h->game()->lastState) + "; requests:";
        for (const auto& r : server->requests())
            out += " " + (r.action.empty() ? r.type : r.action) + "/" + (r.ret ? std::to_string(*r.ret) : std::string("-"));
        return out;
    }

    std::unique_ptr<LocalServer> server;
    std::unique_ptr<GameHarness> h;
};

}  // namespace

TEST_F(FailedAnswersServerTest, EveryFailureThatEndsTheLoadingChainLeadsBackToAFreshSignIn) {
    const std::string oneMegabyte(1 << 20, 'x');
    const std::string aboveTheCap(engine::HttpClient::kMaxAnswerBytes + 1, 'x');
    struct Case {
        std::string name;
        Fault fault;
        std::string notice;  // the notice's text; empty: the server-error text
    };
    auto onLogin = [](Fault f) { return f.onPath("user"); };
    auto onSettings = [](Fault f) { return f.onPath("system").onType("param"); };
    const std::string cutOff = "解析json错误：{\"ret\":0,\"msg\":";
    const std::string network = LangManager::lang("network");
    const Case cases[] = {
        {"login cut off", onLogin(Fault::malformed("login")), cutOff},
        {"login 777", onLogin(Fault::answer("login", 777, "odd")), ""},
        {"login 777 without msg", onLogin(Fault::answer("login", 777, std::nullopt)), ""},
        {"user_hero cut off", Fault::malformed("user_hero"), cutOff},
        {"user_hero 777", Fault::answer("user_hero", 777, "odd"), ""},
        {"user_hero 777 without msg", Fault::answer("user_hero", 777, std::nullopt), ""},
        {"param cut off", onSettings(Fault::malformed("")), cutOff},
        {"param 777", onSettings(Fault::answer("", 777, "odd")), ""},
        {"param 777 without msg", onSettings(Fault::answer("", 777, std::nullopt)), ""},
        // Success answers without their list.
        {"settings without item", onSettings(Fault::answer("", 0, std::nullopt)), ""},
        {"shop without item", Fault::answer("", 0, std::nullopt).onPath("system").onType("shop"), ""},
        {"warehouse without item", Fault::answer("user_warehouse", 0, std::nullopt), ""},
        // A megabyte on one line shows its beginning; more than an answer may hold is a broken transfer.
        {"login of 1 MB", onLogin(Fault::malformed("login", oneMegabyte)), "解析json错误：" + std::string(200, 'x') + "……"},
        {"login above the cap", onLogin(Fault::malformed("login", aboveTheCap)), network},
        {"ret 1 while loading", Fault::answer("user_hero", 1, "exchange_close"), LangManager::lang("exchangeclose")},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->injectFault(c.fault);
        ASSERT_TRUE(h->tapOn("tx_btnenter"));
        ASSERT_TRUE(runUntil([&] { return !confirmation().empty(); })) << seen();
        const std::string want = c.notice.empty() ? LangManager::lang("error_server") : c.notice;
        EXPECT_TRUE(confirmation() == want) << confirmation().size() << " bytes: " << confirmation().substr(0, 80);
        EXPECT_FALSE(h->game()->isGameStart);
        EXPECT_FALSE(MainData::isTimeDelayed);
        const auto stopped = h->currentScreen();

        // OK: within a few seconds a fresh sign-in screen shows the server line again.
        ASSERT_TRUE(testing_support::tapPrefixed(*h, "combtnok_"));
        ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_LOGIN) && ready("ServiceList"); }, 3)) << seen();
        EXPECT_NE(h->currentScreen(), stopped);
        EXPECT_TRUE(stopped->isReleased());
        EXPECT_FALSE(h->game()->isLogin);
    }

    // With the server mended, the same way in reaches home.
    server->clearFaults();
    ASSERT_TRUE(h->tapOn("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); })) << seen();
    ASSERT_TRUE(UserData::heroDatas);
    EXPECT_EQ(UserData::heroDatas->size(), 3u);
}

TEST_F(FailedAnswersServerTest, ARequestWhoseConnectionDropsAfterTheServerReadItIsSentOnce) {
    signIn();
    ASSERT_TRUE(h->tapOn("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); })) << seen();
    ASSERT_TRUE(runUntil([] { return SystemData::serverTime > 0 && !MainData::isLoading; }));
    bool listed = false;
    HeroData::getBuyHeroData([&] { listed = true; });
    ASSERT_TRUE(runUntil([&] { return listed; }));
    const auto money = [&] {
        const Json world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == LocalServer::kPlayerId)
                return engine::jint(engine::jget(p, "user"), "money");
        return std::int64_t{-1};
    };
    const std::int64_t before = money();
    const size_t owned = UserData::heroDatas->size();

    // The server buys, and the answer is lost: the connection closes once the request was read. It
    // hits once, so a second sending would be answered.
    server->injectFault(Fault::dropAfter("buy_hero").hits(1));
    bool bought = false;
    HeroData::buyHero("Pigsy", [&] { bought = true; });
    ASSERT_TRUE(runUntil([&] { return !confirmation().empty(); })) << seen();
    EXPECT_EQ(confirmation(), LangManager::lang("network"));
    h->runFrames(10);
    EXPECT_EQ(server->requests("buy_hero").size(), 1u);
    EXPECT_FALSE(bought);
    EXPECT_EQ(UserData::heroDatas->size(), owned);
    EXPECT_LT(money(), before);
    const std::int64_t afterOne = money();
    // On the home screen the notice only tells; the purchase was made once.
    ASSERT_TRUE(testing_support::tapPrefixed(*h, "combtnok_"));
    h->runFrames(5);
    EXPECT_TRUE(onScreen(R::STATE_SCREEN_HOME));
    EXPECT_EQ(money(), afterOne);
}
