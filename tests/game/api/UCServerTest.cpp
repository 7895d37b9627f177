// The UC build end to end: the store's sign-in through the UC SDK stand-in, then the game's login
// against the local test server over loopback, player creation and the loading chain to home.

#include <gtest/gtest.h>

#include <functional>

#include "Game.h"
#include "api/UCSdkStandIn.h"
#include "connection/DataBridge.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/UserData.h"
#include "engine/CredentialStore.h"
#include "engine/Json.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/LocalServer.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/LoginStatus.h"

using engine::Json;
using testing_support::GameHarness;
using testsupport::LocalServer;

namespace {

class UCServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<LocalServer>();
        h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()).set("API", "uc"));
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
    }
    void TearDown() override {
        h.reset();
        server.reset();
    }
    bool runUntil(const std::function<bool()>& done) { return h->stage().runUntilReal(done, 30); }
    bool onScreen(int state) { return h->game()->lastState == state && h->game()->currentScreen; }
    std::shared_ptr<GameObject> serverLine() {
        auto screen = h->currentScreen();
        return screen && h->game()->lastState == R::STATE_SCREEN_LOGIN ? screen->getChildByName("ServiceList") : nullptr;
    }

    std::unique_ptr<LocalServer> server;
    std::unique_ptr<GameHarness> h;
};

}  // namespace

TEST_F(UCServerTest, AStoreSignInCreatesAPlayerAndReachesHome) {
    UCSdkStandIn& sdk = UCSdkStandIn::get();
    ASSERT_TRUE(runUntil([&] { return serverLine() != nullptr; }));
    const std::string sid = Config::PartnerUserID;
    ASSERT_FALSE(sid.empty());
    EXPECT_EQ(sid, sdk.getSid());

    ASSERT_TRUE(h->tapOn("tx_btnenter"));
    // The store identity is new to the server: the create-player screen.
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_WELCOME); }));
    const auto login = server->requests("login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].ret, 119);
    EXPECT_EQ(*login[0].param("partner_id"), "2");
    EXPECT_EQ(*login[0].param("partner_user_id"), sid);

    DataBridge::createUser({{"partner_id", Config::PartnerID}, {"partner_user_id", Config::PartnerUserID},
                            {"name", "云游僧"}, {"race", "human"}},
                           [](const URLRequestOperation& op) { Game::game->loginCall(op); });
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    const auto created = server->requests("create_user");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].ret, 0);
    EXPECT_EQ(*created[0].param("partner_user_id"), sid);
    EXPECT_EQ(UserData::userInfo.name, "云游僧");

    // Two role reports: the enter tap's, before any login answer, and the creation answer's.
    const auto roles = sdk.callsOf("submitExtendData");
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles[0].args[1], R"({"roleLevel":"0","roleName":"null","zoneName":"vaz","roleId":0,"zoneId":"1"})");
    const Json second = Json::parse(roles[1].args[1]);
    EXPECT_EQ(second["roleName"], "云游僧");
    EXPECT_EQ(second["roleId"], UserData::userInfo.id);
    EXPECT_EQ(second["roleLevel"], std::to_string(UserData::userInfo.level()));
    // The home window shows the store's floating button.
    EXPECT_TRUE(sdk.floatButtonShown());

    // Signing in again with the same store identity finds that player.
    const int id = UserData::userInfo.id;
    sdk.nextSessionIds = {sid};
    h->game()->resetting();
    ASSERT_TRUE(runUntil([&] { return serverLine() != nullptr && LoginManager::status == LoginStatus::SERVICE_LIST; }));
    EXPECT_EQ(Config::PartnerUserID, sid);
    ASSERT_TRUE(h->tapOn("tx_btnenter"));
    ASSERT_TRUE(runUntil([&] { return onScreen(R::STATE_SCREEN_HOME); }));
    EXPECT_EQ(UserData::userInfo.id, id);
    EXPECT_EQ(server->requests("login").back().ret, 0);
}
