// A new stove end to end over loopback: two slaves picked, the count at the materials' limit, the
// start; the parameters as the server logs them, the costs and the slaves at work on both sides,
// and the own stoves shown with the new stove.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/MyStoveModel.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/UserWarehouseModel.h"
#include "manager/R.h"
#include "support/LocalServer.h"
#include "support/ScopedTimeZone.h"
#include "support/FurnaceServerEnv.h"
#include "ui/screens/homescreen/furnaces/FurnaceCreate.h"
#include "ui/screens/homescreen/furnaces/FurnaceMy.h"
#include "ui/screens/homescreen/furnaces/FurnaceSelectSlaveScroll.h"

namespace {

using engine::Json;
using testsupport::LocalServer;

// The server's time in milliseconds, fixed so that a run does not depend on the day it is made.
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr int kMe = LocalServer::kPlayerId;

class FurnaceCreateServerTest : public testing_support::FurnaceServerEnv {
protected:
    // The world is changed before signIn(), so the client loads it as its own state. Relations 20
    // and 21 make players 102 and 104 the player's slaves; in relation 22 the player is the slave
    // of 103, a row the picker must leave out.
    void SetUp() override {
        FurnaceServerEnv::SetUp();
        server->editWorld([](testserver::World& w) {
            w.doc()["time"] = kNow;
            Json& relations = w.doc()["league"]["relations"];
            relations.push_back(Json{{"id", 20}, {"master", kMe}, {"slave", 102}, {"status", 0}});
            relations.push_back(Json{{"id", 21}, {"master", kMe}, {"slave", 104}, {"status", 0}});
            relations.push_back(Json{{"id", 22}, {"master", 103}, {"slave", kMe}, {"status", 0}});
            Json& me = *w.player(kMe);
            me["user"]["level"] = 12;
            me["user"]["gold"] = 30'000;
            me["user"]["furnace_max"] = 2;
            me["warehouse"]["peento1"] = 9;  // two peento3 and one spare
        });
    }

    // In this notation the sign counts westward, so "CST-8" is eight hours ahead of UTC. As a
    // member it is in force before SetUp() runs and until the fixture is gone.
    testing_support::ScopedTimeZone beijing{"CST-8"};
};

TEST_F(FurnaceCreateServerTest, AStoveWithTwoSlaves) {
    signIn();
    open(R::STATE_FURNACECREATE);
    auto w = shown<FurnaceCreate>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(runUntil([&] { return w->isLoaded(); }));
    // One peento3 takes four peento1, so nine are enough for two. Two elixirs also cover the two
    // slaves picked below, since a start needs at least one elixir for each slave.
    EXPECT_EQ(w->elixirNum, 2);

    tap("selectBg3");
    ASSERT_TRUE(runUntil([&] { return w->picker() && w->picker()->isBuilt(); }));
    h->runSeconds(1);
    ASSERT_TRUE(h->stage().find("bg_20") && h->stage().find("bg_21"));
    EXPECT_FALSE(h->stage().find("bg_22")) << "the player's master is never offered";
    // Ticked against the order of their ids, so that the checks below can tell the order of choice
    // from the order of the list.
    tap("bg_21");
    tap("bg_20");
    ASSERT_TRUE(h->stage().saveScreenshot("furnace/80-FurnaceCreate-picker-server.png"));
    tap(std::string(R::UI_BG_SELECTEQUIP_ENTER));
    EXPECT_EQ(FurnaceCreate::slaveArr, (std::vector<int>{21, 20}));
    EXPECT_EQ(w->figureCount(), 2);

    tap(std::string(R::UI_START_REFINE));
    ASSERT_TRUE(runUntil([&] { return shown<FurnaceMy>() && shown<FurnaceMy>()->isLoaded(); }));
    settle();
    const auto sent = server->requests("create_stove");
    ASSERT_EQ(sent.size(), 1u);
    const auto param = [&](const char* name) {
        const auto* v = sent.back().param(name);
        return v ? *v : "<none>";
    };
    EXPECT_EQ(param("stove_code"), "iron_furnace");
    EXPECT_EQ(param("elixir_code"), "peento3");
    EXPECT_EQ(param("elixir_count"), "2");
    // slaveArr holds relation ids, but the request carries player ids: 21 and 20 become 104 and
    // 102, in the same order.
    EXPECT_EQ(param("slave"), "[104,102]");
    EXPECT_EQ(sent.back().ret, 0);

    // Both sides agree: costs paid, slaves at work, one stove.
    EXPECT_EQ(UserData::userInfo.gold(), 20'000);
    EXPECT_EQ(engine::jint(serverUser(), "gold"), 20'000);
    ASSERT_TRUE(UserData::userWarehouseDatas);
    EXPECT_EQ(UserData::userWarehouseDatas->peento1, 1);
    EXPECT_EQ(engine::jint(engine::jget(serverPlayer(), "warehouse"), "peento1"), 1);
    // Both relations started with status 0; 1 means at work.
    EXPECT_EQ(clientRelation(102), 1);
    EXPECT_EQ(clientRelation(104), 1);
    EXPECT_EQ(serverRelation(102), 1);
    EXPECT_EQ(serverRelation(104), 1);
    ASSERT_TRUE(UserData::myStoveData);
    ASSERT_EQ(UserData::myStoveData->size(), 1u);
    EXPECT_EQ(UserData::myStoveData->front()->slave, (std::vector<int>{104, 102}));
}

}  // namespace
