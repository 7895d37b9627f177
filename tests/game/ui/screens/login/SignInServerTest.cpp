// Signing up and in against the local test server through the real request road: a new account
// registers, signs in, reaches the server line and creates its player.
#include <gtest/gtest.h>

#include <functional>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "engine/TextInput.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "ui/NativeFields.h"
#include "ui/UIButton.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/WelcomeScreen.h"
#include "ui/screens/login/Login.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/EventManager.h"
#include "utils/LoginStatus.h"

using testing_support::GameHarness;

namespace {

class SignInServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<testsupport::LocalServer>();
        harness = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
        store = std::make_shared<engine::FakeCredentialStore>();
        UserConfigManager::setCredentialStore(store);
    }
    void TearDown() override {
        harness.reset();
        server.reset();
    }
    GameHarness& h() { return *harness; }

    bool runUntil(const std::function<bool()>& done) { return h().stage().runUntilReal(done, 30); }
    std::shared_ptr<GameObject> layer(const std::string& name) {
        auto screen = h().currentScreen();
        return screen ? screen->getChildByName(name) : nullptr;
    }
    // The layer is up and takes taps: no answer is awaited and the loading dialog, which closes a
    // moment after the last answer, is gone (a slow answer on a loaded machine brings it up).
    bool ready(const std::string& name) {
        return layer(name) && MainData::loadingNum == 0 && !layer(std::string(HttpRequest::kLoadDialogName));
    }
    void type(const std::string& fieldName, const std::string& text) {
        auto f = std::dynamic_pointer_cast<engine::TextInput>(h().find(fieldName));
        ASSERT_NE(f, nullptr) << fieldName;
        while (!f->text().empty()) f->playerBackspace();
        f->playerInsert(text);
    }
    std::shared_ptr<BaseDialog> confirmation() {
        auto screen = h().currentScreen();
        auto d = screen ? std::dynamic_pointer_cast<BaseDialog>(screen->getChildByName("confirmationDialog")) : nullptr;
        return d && !d->isClosed() ? d : nullptr;
    }
    void tapOk() {
        auto d = confirmation();
        ASSERT_NE(d, nullptr);
        for (const auto& child : d->childrens.values())
            if (std::dynamic_pointer_cast<UIButton>(child)) {
                ASSERT_TRUE(h().tapOn(child->name));
            }
        h().runFrames(1);
    }

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<GameHarness> harness;
    std::shared_ptr<engine::FakeCredentialStore> store;
};

}  // namespace

TEST_F(SignInServerTest, ANewAccountRegistersSignsInReachesTheServerLineAndCreatesItsPlayer) {
    // The version table of the server equals the embedded one: straight to the form.
    ASSERT_TRUE(runUntil([&] {
        auto login = std::dynamic_pointer_cast<Login>(layer("login"));
        return login && login->initLayout && ready("login");
    }));
    EXPECT_EQ(server->requests("ver").size(), 1u);

    // Registration.
    ASSERT_TRUE(h().tapOn("tx_nouser"));
    ASSERT_TRUE(runUntil([&] { return ready("Register"); }));
    type("txtUserName", "xiaoming");
    type("txtPassWord", "mima1234");
    type("txtConfirm", "mima1234");
    type("txtEmail", "xiaoming@example.com");
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    ASSERT_TRUE(h().tapOn("tx_btnregister"));
    ASSERT_TRUE(runUntil([&] { return confirmation() != nullptr; }));
    const auto registered = server->requests("register");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].signature, "ok");
    EXPECT_EQ(registered[0].ret, 0);
    std::string accountId;
    server->editWorld([&](testserver::World& w) {
        const engine::Json* account = w.accountByName("xiaoming");
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(engine::jstr(*account, "pwd"), engine::md5Hex("mima1234"));
        EXPECT_EQ(engine::jstr(*account, "email"), "xiaoming@example.com");
        accountId = engine::jstr(*account, "id");
    });
    EXPECT_EQ(Config::PartnerUserID, accountId);
    tapOk();
    ASSERT_TRUE(runUntil([&] { return ready("ServiceList"); }));
    EXPECT_EQ(NativeFields::liveCount(), 0u);

    // Signing in with the new account, from a later sign-in layer (as after a re-sign-in).
    Config::PartnerUserID = "";
    LoginManager::status = LoginStatus::LOGIN;
    ASSERT_TRUE(runUntil([&] { return ready("login"); }));
    type("txtUserName", "xiaoming");
    type("txtPassWord", "mima1234");
    ASSERT_TRUE(h().tapOn("bg_checkbox"));  // remember me
    ASSERT_TRUE(h().tapOn("tx_btnlogin"));
    ASSERT_TRUE(runUntil([&] { return ready("ServiceList"); }));
    const auto logins = server->requests("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].path, "platform");
    EXPECT_EQ(*logins[0].param("pwd"), engine::md5Hex("mima1234"));
    EXPECT_EQ(logins[0].ret, 0);
    EXPECT_EQ(Config::PartnerUserID, accountId);
    ASSERT_TRUE(store->stored());
    EXPECT_EQ(store->stored()->account, "xiaoming");
    EXPECT_EQ(store->stored()->secret, engine::md5Hex("mima1234"));
    // The version table was asked once in the run, the password never travelled in clear.
    EXPECT_EQ(server->requests("ver").size(), 1u);
    for (const auto& r : server->requests()) EXPECT_EQ(r.raw.find("mima1234"), std::string::npos) << r.action;

    // The server line: the enter button hands over to the game's login, which hears that this
    // account has no player yet.
    int entered = 0;
    std::vector<std::string> notices;
    EventManager::addEventListener(EventManager::TYPE_ACCOUNT_NOTICE, [&](CommEvent& e) { notices.push_back(e.data()); });
    h().game()->container->addEventListener(R::API_ACTION_ENTERGAME, [&](engine::Event&) { ++entered; });
    ASSERT_TRUE(h().tapOn("tx_btnenter"));
    EXPECT_EQ(entered, 1);
    ASSERT_TRUE(runUntil([&] { return layer("ServiceList") == nullptr; }));
    ASSERT_TRUE(runUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<std::string>{"need_create_player"});

    // The create-player screen.
    MainData::gStatus = R::STATE_SCREEN_WELCOME;
    ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_WELCOME));
    ASSERT_TRUE(h().tapOn("selectImgGodbtn"));
    type("textInput", "二郎神");
    ASSERT_TRUE(h().tapOn("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return h().find("textInput") == nullptr; }));
    const auto created = server->requests("create_user");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].method, "POST");
    EXPECT_EQ(created[0].signature, "ok");
    EXPECT_EQ(created[0].ret, 0);
    EXPECT_EQ(*created[0].param("partner_user_id"), accountId);
    server->editWorld([&](testserver::World& w) {
        const engine::Json* player = w.playerOf(Config::PartnerID, accountId);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(engine::jstr(engine::jget(*player, "user"), "name"), "二郎神");
        EXPECT_EQ(engine::jstr(engine::jget(*player, "user"), "race"), "god");
    });
    EXPECT_EQ(h().game()->lastState, R::STATE_SCREEN_WELCOME);

    // The account now signs in to its player.
    std::string name;
    DataBridge::login([&](const URLRequestOperation& op) { name = engine::jstr(op.data(), "name"); });
    ASSERT_TRUE(runUntil([&] { return !name.empty(); }));
    EXPECT_EQ(name, "二郎神");
}
