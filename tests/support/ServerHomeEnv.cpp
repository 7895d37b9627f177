#include "support/ServerHomeEnv.h"

#include <gtest/gtest.h>

#include <string>

#include "Game.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

using testsupport::LocalServer;

void ServerHomeEnv::SetUp() { server = std::make_unique<LocalServer>(); }

void ServerHomeEnv::TearDown() {
    h.reset();
    server.reset();
}

void ServerHomeEnv::signIn() {
    h.reset();
    h = std::make_unique<GameHarness>(GameHarness::Options().server(server->baseUrl()));
    UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN; }));
    int id = 0;
    DataBridge::loginPass({{"name", LocalServer::kUserName}, {"pwd", engine::md5Hex(LocalServer::kPassword)}},
                          [&id](const URLRequestOperation& op) { id = static_cast<int>(engine::jint(op.data(), "id")); });
    ASSERT_TRUE(runUntil([&] { return id != 0; }));
    Config::PartnerUserID = std::to_string(id);
    h->game()->loginGame();
    ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_HOME && home(); }));
    settle();
}

bool ServerHomeEnv::runUntil(const std::function<bool()>& done) { return h->stage().runUntilReal(done, 30); }

std::shared_ptr<HomeScreen> ServerHomeEnv::home() const {
    return std::dynamic_pointer_cast<HomeScreen>(h->game()->currentScreen);
}

void ServerHomeEnv::settle() {
    int quiet = 0;
    ASSERT_TRUE(runUntil([&] {
        auto screen = home();
        const bool still = screen && MainData::loadingNum == 0 && !screen->getChildByName(HttpRequest::kLoadDialogName);
        quiet = still ? quiet + 1 : 0;
        return quiet >= 30;
    }));
}

}  // namespace testing_support
