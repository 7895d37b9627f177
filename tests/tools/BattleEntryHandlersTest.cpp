// The mop-up as the test server answers it: it pays what the result window applies.

#include "SignedInHandlers.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

class BattleEntryHandlers : public SignedInHandlers {
protected:
    Answer mopUp(const std::string& mission) {
        auto params = common("mopup", token);
        params.emplace_back("type", "pve");
        return client.getSigned("battle", with(params, {{"mission_code", mission}, {"mission_type", "normal"}}), key);
    }
    // Reads the server's world anew on each call and returns a copy, so a record taken before a
    // request can be compared with one taken after it. The result is null when no player has the
    // fixture's id.
    Json user() {
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players")) {
            const Json& u = engine::jget(p, "user");
            if (engine::jint(u, "id") == LocalServer::kPlayerId) return u;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(BattleEntryHandlers, AMopUpTakesTheEnergyAndPaysTheGoldWithTheStarsBonus) {
    const Json before = user();
    // Mission 5: 2 stars, table gold 200 and exp 45; the star setting gold2 is 1.5.
    Answer a = mopUp("5");
    ASSERT_EQ(a.ret(), 0) << a.body;
    const Json& over = engine::jget(a.json, "gameover");
    EXPECT_EQ(engine::jint(over, "star_count"), 2);
    EXPECT_EQ(engine::jint(engine::jget(over, "items"), "gold"), 200);
    const Json after = user();
    // The answer names only the table's 200 gold; the stars' bonus of 1.5 * 200 = 300 is paid on
    // top and shows up only in the purse.
    EXPECT_EQ(engine::jint(after, "gold"), engine::jint(before, "gold") + 200 + 300);
    EXPECT_EQ(engine::jint(after, "energy"), engine::jint(before, "energy") - 5);
    EXPECT_EQ(engine::jint(after, "exp"), engine::jint(before, "exp") + 45);
    EXPECT_EQ(engine::jint(after, "level"), 1);
}

TEST_F(BattleEntryHandlers, AMopUpThatPassesALevelRaisesItAndTheCapacitiesByTheTablesSteps) {
    server.editWorld([](testserver::World& w) {
        Json& u = w.doc()["players"][0]["user"];
        // With the mission's 45 exp the total becomes 325, which passes both limits, so one mop-up
        // raises the player by two levels.
        u["exp"] = 280;  // level 1 ends at 100, level 2 at 300
        // A value above the table's own 30 for level 1 tells adding the step (34) from overwriting
        // with the table's capacity (31).
        u["hero_max"] = 33;
    });
    Answer a = mopUp("5");
    ASSERT_EQ(a.ret(), 0) << a.body;
    const Json after = user();
    EXPECT_EQ(engine::jint(after, "level"), 3);
    EXPECT_EQ(engine::jint(engine::jget(engine::jget(a.json, "gameover"), "items"), "level"), 3);
    EXPECT_EQ(engine::jint(after, "hero_max"), 34);      // 33 + the step from 30 to 31
    EXPECT_EQ(engine::jint(after, "prisoner_max"), 52);  // 50 + the steps of levels 2 and 3
    EXPECT_EQ(engine::jint(after, "energy"), 120);
}
