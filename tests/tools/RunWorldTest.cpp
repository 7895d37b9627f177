// The world `scripts/run` plays against: its account `veteran` signs in to a player that every
// building is open to, with a friend whose stove can be stolen from, an idle slave and the peaches
// for a stove of its own, an application waiting, an arena to attack with its own heroes and a
// society rival to fight; a new player's first win of mission 1 gives the goods and the equipment
// that lead the tutorial on.

#include "RawClient.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

using namespace servertest;
using engine::Json;

namespace {

// Plays whole sequences of requests against the "run" world and checks both the answers and what
// they leave behind. SetUp resets the server before each test and signs the veteran in, keeping
// the token, the key and the sign-in answer that later requests build on. Ids are mostly taken
// from one answer and passed to the next request, so the steps inside a test depend on their
// order. The last test creates its own player and signs with that player's session instead of the
// veteran's.
class RunWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.reset(std::string("run"));
        const Session s = signInPlayer(client, server.defaultKey(), "10004");
        // Without a session the tests would fail at each request, so a failed sign-in ends the
        // test at once.
        ASSERT_EQ(s.answer.ret(), 0) << s.answer.body;
        token = s.token;
        key = s.key;
        // A snapshot from sign-in, used for the veteran's id and level; it does not follow later
        // changes.
        me = s.answer.json;
    }
    // Signs with the veteran's session and leaves judging the answer to the caller, since some
    // requests here are expected to be refused.
    Answer call(const std::string& path, const std::string& action, const testserver::Params& extra = {}) {
        return client.getSigned(path, with(common(action, token), extra), key);
    }

    // Declared before the client, whose initialiser needs the port.
    testsupport::LocalServer server;
    RawClient client{server.port()};
    std::string token, key;
    Json me;
};

}  // namespace

TEST_F(RunWorldTest, TheVeteranFindsSomethingInEveryBuilding) {
    const Json settings = engine::jget(server.world(), "settings");
    // The opening levels come from the world's settings, so the check follows the data if those
    // levels change.
    EXPECT_GE(engine::jint(me, "level"), engine::jint(engine::jget(settings, "challenge"), "open"));
    EXPECT_GE(engine::jint(me, "level"), engine::jint(engine::jget(settings, "society"), "open"));
    const std::int64_t self = engine::jint(me, "id");

    const Answer friends = call("user", "friend_list");
    ASSERT_EQ(engine::jget(friends.json, "item").size(), 1u) << friends.body;
    const Answer applications = call("user", "friend_apply");
    EXPECT_EQ(engine::jget(applications.json, "item").size(), 1u) << applications.body;
    // User 105 is the friend whose stove is listed; the stove's id is taken from this answer for
    // the theft.
    const Answer stoves = call("pvp", "get_stove", {{"user_id", "105"}});
    ASSERT_EQ(stoves.ret(), 0) << stoves.body;
    ASSERT_EQ(engine::jget(stoves.json, "item").size(), 1u);
    const Answer stolen =
        call("pvp", "get_elixir", {{"smeltery_id", std::to_string(engine::jint(engine::jget(stoves.json, "item")[0], "id"))}});
    EXPECT_EQ(stolen.ret(), 0) << stolen.body;
    // A refusal is recognised by its msg field, so its absence is checked besides the return code.
    EXPECT_FALSE(stolen.json.contains("msg")) << stolen.body;
    EXPECT_EQ(engine::jint(stolen.json, "item"), 1) << stolen.body;

    // A white arena of a rival, beaten with the veteran's white heroes.
    const Answer listed = call("pvp", "challenge_list", {{"pvp_type", "white"}});
    const Json arenas = engine::jget(listed.json, "item");
    // Guards the access to the first arena below.
    ASSERT_FALSE(arenas.empty());
    const Json& arena = arenas[0];
    const Answer fight = call("battle", "challenge",
                              {{"type", "pvp"},
                               {"battle_id", std::to_string(engine::jint(arena, "id"))},
                               {"pvp_id", std::to_string(engine::jint(arena, "user_id"))},
                               {"level_type", "white"},
                               {"team", R"([{"id":6002,"code":"WhiteHorse","x":1,"y":0},{"id":6003,"code":"Pigsy","x":3,"y":0}])"}});
    ASSERT_EQ(fight.ret(), 0) << fight.body;
    // The winner is given here as a player id, not as the "1" or "0" flag that mission results
    // send.
    EXPECT_EQ(engine::jint(engine::jget(fight.json, "gameover"), "winner"), self);

    // Ranked in the society league beside rivals, and a fight with one of them.
    std::set<std::int64_t> members;
    const Answer rank = call("pvp", "society_rank");
    // The ranking rows sit one level deeper than in other lists, under "item" inside "item".
    for (const Json& row : engine::jget(engine::jget(rank.json, "item"), "item"))
        members.insert(engine::jint(row, "id"));
    // The veteran must be ranked too, and 102 is the rival attacked next.
    EXPECT_TRUE(members.count(self) && members.count(102)) << rank.body;
    const Answer society = call("battle", "society", {{"type", "pvp"}, {"pvp_id", "102"}});
    ASSERT_EQ(society.ret(), 0) << society.body;
    EXPECT_FALSE(engine::jget(society.json, "items").empty());
}

TEST_F(RunWorldTest, TheVeteranCreatesFiresAndCollectsAStoveOfItsOwnWithItsIdleSlave) {
    // Asks the server anew at each call, so it shows the current status. Rows are chosen by
    // relation alone, whatever their status; a slave at work stays in the list, which the status
    // check after creating the stove relies on.
    const auto slaves = [&] {
        Json idle = Json::array();
        const Answer relations = call("pvp", "master_slave");
        for (const Json& row : engine::jlist(relations.json, "item"))
            if (engine::jstr(row, "relation") == "slave") idle.push_back(row);
        return idle;
    };
    const Json held = slaves();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(engine::jint(held[0], "status"), 0);
    const std::string slave = std::to_string(engine::jint(held[0], "slave_id"));
    // Also a fresh request each time, so amounts before and after a step can be compared.
    const auto warehouse = [&] { return engine::jget(call("user", "user_warehouse").json, "item"); };
    // Remembers the starting amount, so the later check measures what the stove used and not a
    // fixed stock.
    const std::int64_t peaches = engine::jint(warehouse(), "peento1");
    EXPECT_GE(peaches, 8);  // the cheapest recipe's two elixirs

    const Answer created = call("pvp", "create_stove", {{"stove_code", "iron_furnace"}, {"elixir_code", "peento3"},
                                                         {"elixir_count", "2"}, {"slave", "[" + slave + "]"}});
    ASSERT_EQ(created.ret(), 0) << created.body;
    // Two elixirs at four peaches each take 8.
    EXPECT_EQ(engine::jint(warehouse(), "peento1"), peaches - 8);
    // The slave's status goes from 0 to 1 while the stove is in use.
    EXPECT_EQ(engine::jint(slaves()[0], "status"), 1);
    const Json mine = engine::jget(call("pvp", "my_stove").json, "item");
    ASSERT_EQ(mine.size(), 1u);
    // The stove's id is not read from the create answer but from the list of own stoves.
    const std::string stove = std::to_string(engine::jint(mine[0], "id"));

    // Firing names both the stove and its owner, here the veteran itself.
    const Answer fired = call("pvp", "add_fire", {{"smeltery_id", stove}, {"smeltery_user_id", std::to_string(engine::jint(me, "id"))}});
    ASSERT_EQ(fired.ret(), 0) << fired.body;
    EXPECT_FALSE(fired.json.contains("msg")) << fired.body;
    // Collecting before the time is over is refused, even after firing, and must leave the stove
    // to be collected below.
    EXPECT_EQ(call("pvp", "get_elixir", {{"smeltery_id", stove}}).msg(), "time_not_over");

    // The brew's time passes.
    server.editWorld([](testserver::World& w) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
        // The clock is set from the system time, as SetUp does not fix it, plus two hours in
        // milliseconds: 2 × 3,600,000 = 7,200,000.
        w.doc()["time"] = now.count() + 2 * 3'600'000;
    });
    const Answer collected = call("pvp", "get_elixir", {{"smeltery_id", stove}});
    ASSERT_EQ(collected.ret(), 0) << collected.body;
    EXPECT_FALSE(collected.json.contains("msg")) << collected.body;
    EXPECT_EQ(engine::jint(collected.json, "item"), 2);
    // Exactly 2 means the warehouse held no peento3 before.
    EXPECT_EQ(engine::jint(warehouse(), "peento3"), 2);
    // Collecting ends the stove altogether: the slave is idle again and the list of own stoves is
    // empty.
    EXPECT_EQ(engine::jint(slaves()[0], "status"), 0);
    EXPECT_TRUE(engine::jget(call("pvp", "my_stove").json, "item").empty());
}

TEST_F(RunWorldTest, ANewPlayersFirstWinOfMissionOneGivesGoodsAndEquipmentOnce) {
    // A player who does not exist yet has no session, so this request is signed with the server's
    // default key. The answer brings the token and, under "sig", the key for what follows.
    const Answer created = client.postSigned("user",
                                             with(common("create_user"), {{"partner_id", "2"}, {"partner_user_id", "10002"},
                                                                          {"name", "新来的"}, {"race", "human"}}),
                                             server.defaultKey());
    ASSERT_EQ(created.ret(), 0) << created.body;
    Session newbie;
    newbie.token = engine::jstr(created.json, "token");
    newbie.key = engine::jstr(created.json, "sig");
    newbie.answer = created;
    // Plays mission 1 from start to result and returns only the items of the answer, so both wins
    // go through the same requests.
    const auto win = [&] {
        const auto pve = [&](const std::string& action, const testserver::Params& extra) {
            // The fixture's call() would sign as the veteran, hence a separate sender with the new
            // player's token and key.
            return client.getSigned("battle", with(with(common(action, newbie.token), {{"type", "pve"}}), extra), newbie.key);
        };
        EXPECT_EQ(pve("start", {{"code", "1"}, {"mission_type", "normal"}, {"level", "normal"}, {"vit", ""}}).ret(), 0);
        return engine::jget(engine::jget(pve("result", {{"battle_id", "1"}, {"winner", "1"}, {"data", "{}"}}).json, "gameover"),
                            "items");
    };
    // Reads the stored player afresh, found by the partner_user_id used at creation. A null value
    // comes back if there is none.
    const auto record = [&] {
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jstr(p, "partner_user_id") == "10002") return p;
        return Json();
    };
    const Json first = win();
    EXPECT_EQ(engine::jint(first, "sapodilla"), 3);
    ASSERT_EQ(engine::jget(first, "drop").size(), 1u);
    EXPECT_EQ(engine::jstr(engine::jget(first, "drop")[0], "code"), "Leather");
    // The answer alone would not show that the goods were stored, so the player's record is
    // checked as well.
    EXPECT_EQ(engine::jint(engine::jget(record(), "warehouse"), "sapodilla"), 3);
    EXPECT_EQ(engine::jint(engine::jlist(record(), "equip")[0], "count"), 1);

    const Json again = win();
    // The second win brings neither goods nor equipment, and the stored amount stays at 3 instead
    // of rising to 6.
    EXPECT_EQ(engine::jint(again, "sapodilla"), 0);
    EXPECT_TRUE(engine::jget(again, "drop").empty());
    EXPECT_EQ(engine::jint(engine::jget(record(), "warehouse"), "sapodilla"), 3);
}
