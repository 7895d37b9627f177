// The data tables and the player's items fetched over loopback from the test server with the real
// request road: the server's copies of every table, the player's holdings, progress and stars, and a
// sign-in again that reloads what the player's battle changed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/EquipData.h"
#include "data/EquipMaterialData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "engine/HttpCurlClient.h"
#include "engine/Md5.h"
#include "manager/R.h"
#include "support/LocalServer.h"
#include "support/TestStage.h"
#include "ui/equip/EquipBase.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using engine::Json;
using testserver::Fault;

// Each test gets its own server, stage and HTTP client and begins signed in. The tables and the
// player's data live in statics, so they are reset around each test.
class DataTablesServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because it also restores Config; done later, it would wipe the
        // server address and key set below. Sign-in needs that address and key as well as the
        // installed client, so it follows them.
        ResetRegistry::fresh();
        LangManager::reset();
        server = std::make_unique<testsupport::LocalServer>();
        Config::APIUrl = server->baseUrl();
        Config::md5_key = server->defaultKey();
        stage = std::make_unique<testing_support::TestStage>();
        curl = std::make_shared<engine::HttpCurlClient>();
        HttpRequest::install(stage->app(), curl);
        signIn();
        // The version check found newer copies of every table on the server.
        for (bool* flag : {&SystemData::sysHeros, &SystemData::sysMonsters, &SystemData::sysEquips, &SystemData::sysVit,
                           &SystemData::sysScene, &SystemData::sysMissions, &SystemData::sysMissionActivity})
            *flag = true;
    }
    void TearDown() override {
        // Shared state is cleared first, then client, stage and server go in the reverse order of
        // their creation.
        ResetRegistry::fresh();
        LangManager::reset();
        curl.reset();
        stage.reset();
        server.reset();
    }

    bool runUntil(const std::function<bool()>& done) { return stage->runUntilReal(done, 5); }

    // Runs a loader and waits for its callback.
    bool load(const std::function<void(std::function<void()>)>& loader) {
        // A loader whose request fails does not call back, so the wait runs out and false is
        // returned. Tests therefore assert the result before they look at the data.
        bool done = false;
        loader([&done] { done = true; });
        return runUntil([&] { return done; });
    }

    // Two requests in a fixed order: the password login gives the user id, and only with that
    // stored does the second one fetch the token and the signing key for later requests. A failed
    // ASSERT leaves just this function, not the test that called it.
    void signIn() {
        bool answered = false;
        DataBridge::loginPass(Json{{"name", testsupport::LocalServer::kUserName},
                                   {"pwd", engine::md5Hex(testsupport::LocalServer::kPassword)}},
                              [&](const URLRequestOperation& op) {
                                  Config::PartnerUserID = engine::jstr(op.data(), "id");
                                  answered = true;
                              });
        ASSERT_TRUE(runUntil([&] { return answered; }));
        answered = false;
        DataBridge::login([&](const URLRequestOperation& op) {
            Config::Token = engine::jstr(op.data(), "token");
            MainData::md5_key = engine::jstr(op.data(), "sig");
            answered = true;
        });
        ASSERT_TRUE(runUntil([&] { return answered; }));
    }

    std::unique_ptr<testsupport::LocalServer> server;
    std::unique_ptr<testing_support::TestStage> stage;
    std::shared_ptr<engine::HttpCurlClient> curl;
};

TEST_F(DataTablesServerTest, EveryTableComesFromTheServer) {
    // The character tables take their callback through the static onComplete and not as an
    // argument, so it is set just before the load starts.
    ASSERT_TRUE(load([](auto done) {
        CharacterBaseData::onComplete = done;
        CharacterBaseData::initCharacter();
    }));
    EXPECT_EQ(server->requests("monster").size(), 1u);
    EXPECT_EQ(server->requests("hero").size(), 1u);
    EXPECT_EQ(CharacterBaseData::herosArray.size(), 40u);
    EXPECT_EQ(CharacterBaseData::monstersArray.size(), 173u);
    auto boss = CharacterBaseData::getCharacterData("TuoDaPop", R::ALLEGIANCE_MONSTER);
    ASSERT_TRUE(boss);
    // The boss rule holds for a table from the server too: 11 rows of 9 cells.
    EXPECT_EQ(boss->attackPos->size(), 99u);
    EXPECT_EQ(CharacterBaseData::getCharacterData("Wolf", R::ALLEGIANCE_MONSTER)->short_, "W");

    ASSERT_TRUE(load([](auto done) { EquipData::initEquipBaseData(done); }));
    EXPECT_EQ(UserData::systemEquip->size(), 52u);
    EXPECT_EQ(UserData::systemEquip->front()->index, 1);

    ASSERT_TRUE(load([](auto done) { VitData::initVitBaseData(done); }));
    EXPECT_EQ(server->requests("vit").size(), 2u) << "the table (type vit) and the player's counts (action vit)";
    EXPECT_EQ(UserData::baseVit->size(), 22u);

    ASSERT_TRUE(load([](auto done) { MissionData::getMissionInfo(done); }));
    // One call for the mission info fetches two tables, scene and info, with one request each.
    EXPECT_EQ(server->requests("scene").size(), 1u);
    EXPECT_EQ(server->requests("info").size(), 1u);
    EXPECT_EQ(MissionData::missionMax, 50);
    EXPECT_EQ(MissionData::missionArray->size(), 10u);

    ASSERT_TRUE(load([](auto done) { MissionData::getActivityMissionInfo(done); }));
    EXPECT_EQ(MissionData::getMissionList("activity").size(), 4u);
    ASSERT_TRUE(MissionData::getMissionDetail("activity", 1));
}

TEST_F(DataTablesServerTest, ThePlayersItemsProgressAndStars) {
    ASSERT_TRUE(load([](auto done) { EquipData::initEquipBaseData(done); }));
    ASSERT_TRUE(load([](auto done) { EquipData::getUserEquipDatas(done); }));
    ASSERT_EQ(UserData::userEquip->size(), 3u);
    EXPECT_EQ((*UserData::userEquip)[1]->code, "Leather");
    EXPECT_EQ((*UserData::userEquip)[1]->count, 2);
    EXPECT_EQ((*UserData::userEquip)[1]->cname, "皮甲");

    ASSERT_TRUE(load([](auto done) { EquipMaterialData::getUserEquipMaterial(done); }));
    EXPECT_EQ((*UserData::equipMaterialArr)[0]->count, 4);

    ASSERT_TRUE(load([](auto done) { VitData::initVitBaseData(done); }));
    // The player's counts are joined onto the base items, so the same call that loads the table
    // also fills in how many green_elixir the player holds.
    EXPECT_EQ(VitData::baseVitDatas->get("green_elixir")->count, 2);
    EXPECT_EQ(VitData::userVit->size(), 2u);

    ASSERT_TRUE(load([](auto done) { MterialData::getFragmentFromServices(done); }));
    // The universal fragment is kept apart from the list, so the list has one entry although two
    // kinds of fragment are held.
    EXPECT_EQ(UserData::FragmentDatasArr->size(), 1u);
    EXPECT_EQ(MterialData::omnipotentMaterial->count, 2);

    ASSERT_TRUE(load([](auto done) { MissionData::initUserMissionState(done); }));
    EXPECT_EQ(UserData::maxMissionID, 6);
    ASSERT_TRUE(load([](auto done) { MissionData::getMissionInfo(done); }));
    EXPECT_EQ(MissionData::missions->get(1)->normalStar, 3);
    EXPECT_EQ(MissionData::missions->get(2)->normalStar, 2);
    EXPECT_EQ(MissionData::missions->get(2)->normalCount, 1);
    // Mission 6 is the furthest one reached but not yet won, so it has no stars.
    EXPECT_EQ(MissionData::missions->get(6)->normalStar, 0);

    // Mission 6, started, is won; after a sign-in again the progress, reloaded, says so.
    server->editWorld([](testserver::World& w) { w.doc()["players"][0]["battle"] = {{"mission", 6}, {"mission_type", "normal"}}; });
    // The battle was written straight into the server's world above, so the result can be sent
    // without a request that starts the mission.
    ASSERT_TRUE(load([](auto done) { MissionData::missionOver(6, testsupport::LocalServer::kPlayerId, "", done); }));
    EXPECT_EQ(*server->requests("result").back().param("data"), "{}");
    ResetRegistry::relogin();
    // The relogin has dropped the player's data, so the 7 below can only come from the server's
    // answer and not from a value left over in the client.
    EXPECT_FALSE(UserData::userEquip);
    signIn();
    ASSERT_TRUE(load([](auto done) { MissionData::initUserMissionState(done); }));
    EXPECT_EQ(UserData::maxMissionID, 7);
}

TEST_F(DataTablesServerTest, AFailedAnswerCallsBackNobodyAndTheNextCallAsksAgain) {
    // The fault is spent after one hit, so the repeated call gets the real answer.
    server->injectFault(Fault::answer("getstar", 110, "no_data").onPath("user").hits(1));
    bool done = false;
    MissionData::getMissionInfo([&done] { done = true; });
    // Waits until the request has arrived and nothing is under way any more. Without this, done
    // would be false simply because the answer was still travelling.
    ASSERT_TRUE(runUntil([&] { return !server->requests("getstar").empty() && curl->inFlight() == 0; }));
    // A few more frames give a callback the chance to run, which makes its absence mean something.
    stage->runFrames(5);
    EXPECT_FALSE(done);
    ASSERT_TRUE(load([](auto cb) { MissionData::getMissionInfo(cb); }));
    // The failed call left no mark of a finished load, so the stars were requested a second time.
    EXPECT_EQ(server->requests("getstar").size(), 2u);
}

TEST_F(DataTablesServerTest, AnUnreadableServerCopyLeavesTheEmbeddedTable) {
    server->editWorld([](testserver::World& w) { w.doc()["tables"] = {{"monster", "not rows"}, {"equip", Json::array()}}; });
    ASSERT_TRUE(load([](auto done) {
        CharacterBaseData::onComplete = done;
        CharacterBaseData::initCharacter();
    }));
    // A text in place of the monster rows and an empty equip list both lead back to the embedded
    // tables, and the loaders still call back.
    EXPECT_EQ(CharacterBaseData::monstersArray.size(), 173u);
    ASSERT_TRUE(load([](auto done) { EquipData::initEquipBaseData(done); }));
    EXPECT_EQ(UserData::systemEquip->size(), 52u);
}

}  // namespace
