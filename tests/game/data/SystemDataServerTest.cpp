// The settings and the clock from the local test server, through the real request road.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "engine/HttpCurlClient.h"
#include "support/LocalServer.h"
#include "support/TestStage.h"
#include "utils/ResetRegistry.h"

namespace {

// Each test gets its own server, stage and curl client. The Config statics point at that server
// before any request is made, so address, key and partner id must be set before a test calls
// DataBridge or SystemData.
class SystemDataServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegistry::fresh();
        server = std::make_unique<testsupport::LocalServer>();
        Config::APIUrl = server->baseUrl();
        Config::md5_key = server->defaultKey();
        Config::PartnerUserID = "10001";
        stage = std::make_unique<testing_support::TestStage>();
        curl = std::make_shared<engine::HttpCurlClient>();
        HttpRequest::install(stage->app(), curl);
    }
    // The static state is cleared first and the server goes last, so the client and the stage that
    // use it are released while it still exists.
    void TearDown() override {
        ResetRegistry::fresh();
        curl.reset();
        stage.reset();
        server.reset();
    }
    bool runUntil(const std::function<bool()>& done) { return stage->runUntilReal(done, 5); }
    // Requests after this one need the token and the signing key from the login answer, so both
    // are stored before done ends the wait.
    void signIn() {
        bool done = false;
        DataBridge::login([&](const URLRequestOperation& op) {
            Config::Token = engine::jstr(op.data(), "token");
            MainData::md5_key = engine::jstr(op.data(), "sig");
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<testing_support::TestStage> stage;
    std::shared_ptr<engine::HttpCurlClient> curl;
};

}  // namespace

TEST_F(SystemDataServerTest, SettingsAndClockArriveAfterSignIn) {
    signIn();
    // The world's time is fixed before getTime asks for it, which lets the test expect an exact
    // number.
    server->editWorld([](testserver::World& w) { w.doc()["time"] = 1'700'352'000'000; });

    bool settings = false, time = false;
    SystemData::init([&] { settings = true; });
    SystemData::getTime([&] { time = true; });
    ASSERT_TRUE(runUntil([&] { return settings && time; }));

    ASSERT_TRUE(SystemData::systemDataModel);
    const SystemDataModel& m = *SystemData::systemDataModel;
    EXPECT_EQ(m.hero_level_type.size(), 6u);
    EXPECT_EQ(m.monster_appear_row, 5);
    EXPECT_EQ(m.refresh_hero_pubs, 10);
    EXPECT_DOUBLE_EQ(m.society_join_intertime, 24);
    EXPECT_EQ(engine::jint(m.resume_hero, "max"), 2000);
    EXPECT_EQ(SystemData::serverTime, 1'700'352'000'000);

    const auto logged = server->requests();
    // Three is the least possible: the login, the settings and the time. Each logged request must
    // carry a signature the server accepted.
    ASSERT_GE(logged.size(), 3u);
    for (const auto& r : logged) EXPECT_EQ(r.signature, "ok") << r.action << r.type;
}
