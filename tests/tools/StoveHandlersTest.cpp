// The stoves as the test server answers them from its world: creating with every check, firing by
// the owner and by a friend, collecting, stealing and the event list.

#include "SignedInHandlers.h"
#include "support/LocalServer.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

// Tests the stove requests of a signed-in player against a world whose clock, prices, friends and
// slaves are fixed beforehand. The fixture seeds that world, signs the player in and keeps the
// token and key that sign each request. Tests then send requests and check both the answer and
// what changed in the world: goods, gold, money, slave status and events. Time passes by setting
// the world's clock, so nothing waits. Most expected numbers follow from the amounts seeded in
// SetUp, so changing one there means recalculating them.
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kMinute = 60'000;
constexpr int kMe = LocalServer::kPlayerId;
constexpr int kFriend = 101;

// Adds a stocked world to the signed-in fixture. The seeding comes before the base SetUp, and the
// credentials can be copied only after it.
class StoveHandlers : public SignedInHandlers {
protected:
    void SetUp() override {
        server.editWorld([](testserver::World& w) {
            w.doc()["time"] = kNow;
            // These amounts explain later sums: a fire takes 10 minutes off, and costs the owner
            // 10 money or a friend 500 gold.
            w.doc()["settings"]["furnace"] = Json{{"fire_money", 10}, {"fire_gold", 500}, {"fire_minus_time", 10}};
            Json& me = *w.player(kMe);
            me["user"]["level"] = 30;
            me["user"]["money"] = 200;
            me["user"]["gold"] = 300000;
            me["user"]["furnace_max"] = 2;
            me["warehouse"]["peento1"] = 20;
            // Friendship is stored on both players, so each record gets an entry naming the other.
            me["friends"] = Json::array({Json{{"id", 50}, {"user_id", kFriend}, {"remark", ""}}});
            (*w.player(kFriend))["friends"] = Json::array({Json{{"id", 50}, {"user_id", kMe}, {"remark", ""}}});
            Json& relations = w.doc()["league"]["relations"];
            // Two idle slaves of this player. Status 0 means free and becomes 1 while the slave
            // works at a stove.
            relations.push_back(Json{{"id", 20}, {"master", kMe}, {"slave", 102}, {"status", 0}});
            relations.push_back(Json{{"id", 21}, {"master", kMe}, {"slave", 104}, {"status", 0}});
        });
        SignedInHandlers::SetUp();
        // Runs even if the sign-in failed, because a fatal assertion only leaves the base SetUp.
        // GoogleTest then skips the test body, so the empty credentials are not used.
        me = {token, key};
    }
    // The token names the session and the key signs for it. They belong together, so a request
    // made as another player must swap both.
    struct Who {
        std::string token, key;
    };
    Answer pvp(const Who& who, const std::string& action, std::vector<std::pair<std::string, std::string>> more = {}) {
        return client.getSigned("pvp", with(common(action, who.token), more), who.key);
    }
    Answer pvp(const std::string& action, std::vector<std::pair<std::string, std::string>> more = {}) {
        return pvp(me, action, std::move(more));
    }
    // The friend's stove 77, finished long ago.
    void friendsFinishedStove() {
        // Replaces the friend's whole stove list. Created at 10:00 with 160 minutes to run, the
        // stove is done at 12:40, while the world's clock stands at 06:13 the next morning in the
        // fixture's time zone.
        server.editWorld([](testserver::World& w) {
            (*w.player(kFriend))["stoves"] = Json::array({Json{{"id", 77}, {"created", "2023-11-14 10:00:00"},
                                                              {"elixir_code", "green_elixir"}, {"elixir_count", 4},
                                                              {"fire", 0}, {"furnace", "iron_furnace"}, {"loss", 0},
                                                              {"slave", "[103]"}, {"time", 160}, {"user_id", kFriend}}});
        });
    }
    // Sets the clock to an absolute time, so it can also go backwards. Callers add to kNow, not to
    // the time set last.
    void setTime(std::int64_t ms) {
        server.editWorld([ms](testserver::World& w) { w.doc()["time"] = ms; });
    }
    // Reads the status from a fresh copy of the world. The answer -1 means there is no such
    // relation, which keeps it apart from 0 for a free slave.
    int relationStatus(std::int64_t slave) {
        const Json world = server.world();
        for (const Json& r : engine::jlist(engine::jget(world, "league"), "relations"))
            if (engine::jint(r, "master") == kMe && engine::jint(r, "slave") == slave) return static_cast<int>(engine::jint(r, "status"));
        return -1;
    }
    // The defaults form a request that succeeds in the seeded world, so a test needs to change
    // only what it is about. The slaves go as the text of a JSON list, even for a single one.
    Answer create(const std::string& furnace = "iron_furnace", const std::string& elixir = "peento3",
                  const std::string& count = "2", const std::string& slaves = "[102]") {
        return pvp("create_stove", {{"stove_code", furnace}, {"elixir_code", elixir}, {"elixir_count", count}, {"slave", slaves}});
    }

    // Stove times are stored as local date text without a zone, so the zone has to be fixed for
    // the remaining minutes to come out the same on each machine. In this POSIX notation the minus
    // sign means east: UTC+8.
    testing_support::ScopedTimeZone beijing{"CST-8"};
    Who me;
};

TEST_F(StoveHandlers, CreateChecksEverythingBeforeItTakes) {
    // Each case is the valid request with one argument spoiled. The level case relies on the
    // player being level 30, and 103 is a player who is not among the seeded slaves.
    struct Case {
        const char* name;
        std::vector<std::string> args;  // furnace, elixir, count, slaves
        const char* msg;
    };
    const Case cases[] = {
        {"unknown kind", {"gold_furnace", "peento3", "2", "[102]"}, "error_para"},
        {"too many elixirs", {"iron_furnace", "peento3", "5", "[102]"}, "error_para"},
        {"no slave", {"iron_furnace", "peento3", "2", "[]"}, "error_para"},
        {"not a list", {"iron_furnace", "peento3", "2", "102"}, "error_para"},
        {"level", {"eight_trigrams_furna", "peento3", "2", "[102]"}, "level_not_enough"},
        {"not my slave", {"iron_furnace", "peento3", "2", "[103]"}, "slave_not_exist"},
        {"material", {"iron_furnace", "blue_elixir", "2", "[102]"}, "not_enough_material"},
    };
    for (const Case& c : cases) {
        const Answer a = create(c.args[0], c.args[1], c.args[2], c.args[3]);
        EXPECT_EQ(a.ret(), 110) << c.name << ": " << a.body;
        EXPECT_EQ(engine::jstr(a.json, "msg"), c.msg) << c.name;
    }
    // Shows that no refused request left a stove behind. The sums below confirm that none took
    // payment either.
    EXPECT_TRUE(engine::jlist(player(kMe), "stoves").empty());

    const Answer made = create("copper_furnace", "peento3", "4", "[102,104]");
    ASSERT_EQ(made.ret(), 0) << made.body;
    const Json p = player(kMe);
    // Four peento3 use up 16 of the 20 peento1, four for each. Together with 20000 of the 300000
    // gold and 10 of the 200 money, this is the price of one stove, so an earlier refusal that
    // charged anything would show here.
    EXPECT_EQ(engine::jint(engine::jget(p, "warehouse"), "peento1"), 4);
    EXPECT_EQ(engine::jint(engine::jget(p, "user"), "gold"), 280000);
    EXPECT_EQ(engine::jint(engine::jget(p, "user"), "money"), 190);
    EXPECT_EQ(relationStatus(102), 1);
    EXPECT_EQ(relationStatus(104), 1);
    // Slave 102 is busy as well, yet the answer names the stove: a second one of the same kind is
    // refused before the slaves are looked at. The iron furnace next is a new kind with a free
    // slot, so there the slave is the reason.
    const Answer again = create("copper_furnace", "peento3", "1", "[102]");
    EXPECT_EQ(engine::jstr(again.json, "msg"), "stove_exist");
    EXPECT_EQ(engine::jstr(create("iron_furnace", "peento3", "1", "[102]").json, "msg"), "slave_is_working");

    const Answer mine = pvp("my_stove");
    ASSERT_EQ(mine.ret(), 0) << mine.body;
    const Json& rows = engine::jget(mine.json, "item");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(engine::jstr(rows[0], "furnace"), "copper_furnace");
    EXPECT_EQ(engine::jstr(rows[0], "slave"), "[102,104]");
    // The stove needs 56 minutes 40 seconds and the answer gives whole minutes, rounded down.
    EXPECT_EQ(engine::jint(rows[0], "time"), 56);
    EXPECT_EQ(engine::jint(rows[0], "user_id"), kMe);
}

TEST_F(StoveHandlers, SlotsAndMoneyAreChecked) {
    // Each step removes one resource and restores the one before it where needed, so that the
    // message points to a single cause.
    server.editWorld([](testserver::World& w) { (*w.player(kMe))["user"]["furnace_max"] = 0; });
    EXPECT_EQ(engine::jstr(create().json, "msg"), "furnace_not_enough");
    server.editWorld([](testserver::World& w) {
        (*w.player(kMe))["user"]["furnace_max"] = 2;
        (*w.player(kMe))["user"]["money"] = 5;
    });
    EXPECT_EQ(engine::jstr(create("copper_furnace").json, "msg"), "not_enough_money");
    // Money is still down to 5 from the step before, but the iron furnace is refused for gold,
    // whereas the copper one was refused for money.
    server.editWorld([](testserver::World& w) { (*w.player(kMe))["user"]["gold"] = 100; });
    EXPECT_EQ(engine::jstr(create().json, "msg"), "not_enough_gold");
}

TEST_F(StoveHandlers, FiresCountDownUntilTwoStepsRemain) {
    ASSERT_EQ(create("copper_furnace", "peento3", "4", "[102,104]").ret(), 0);  // 56 min 40 s
    // The server picks the stove's id, so it is read back from the list and turned into text for
    // the request parameters.
    const std::string id = std::to_string(engine::jint(engine::jget(pvp("my_stove").json, "item")[0], "id"));
    const Answer fire = pvp("add_fire", {{"smeltery_id", id}, {"smeltery_user_id", std::to_string(kMe)}});
    ASSERT_EQ(fire.ret(), 0) << fire.body;
    EXPECT_EQ(engine::jint(fire.json, "fire"), 1);
    EXPECT_EQ(engine::jint(fire.json, "time"), 46);
    // From 200, creating the copper furnace took 10 and this first fire another 10.
    EXPECT_EQ(engine::jint(engine::jget(player(kMe), "user"), "money"), 180);
    // 56:40 less 10 for the first fire and 26 of waiting leaves 20:40. The next fire brings it to
    // 10:40, less than two steps of 10, and the one after is refused.
    setTime(kNow + 26 * kMinute);  // 20 min 40 s left: two steps and more
    ASSERT_EQ(pvp("add_fire", {{"smeltery_id", id}, {"smeltery_user_id", std::to_string(kMe)}}).ret(), 0);
    const Answer refused = pvp("add_fire", {{"smeltery_id", id}, {"smeltery_user_id", std::to_string(kMe)}});
    EXPECT_EQ(refused.ret(), 110);
    EXPECT_EQ(engine::jstr(refused.json, "msg"), "fire_not_allowed") << "10 min 40 s left";
    // Putting the clock back to the start leaves 36:40 to run, enough for another fire, so the new
    // interval is what refuses it. This refusal comes with ret 0, so only the message tells it
    // from a success.
    server.editWorld([](testserver::World& w) { w.doc()["settings"]["furnace"]["fire_interval"] = 60; });
    setTime(kNow);
    const Answer soon = pvp("add_fire", {{"smeltery_id", id}, {"smeltery_user_id", std::to_string(kMe)}});
    EXPECT_EQ(soon.ret(), 0);
    EXPECT_EQ(engine::jstr(soon.json, "msg"), "fire_add_interval");
    const Answer events = pvp("get_elixir_event", {{"smeltery_id", id}});
    ASSERT_EQ(events.ret(), 0) << events.body;
    // Four fires were asked for and two succeeded. Refused ones leave no event.
    ASSERT_EQ(engine::jget(events.json, "item").size(), 2u);
    EXPECT_EQ(engine::jstr(engine::jget(events.json, "item")[0], "event"), "add_fire");
    EXPECT_EQ(engine::jint(engine::jget(events.json, "item")[0], "user_id"), kMe);
    EXPECT_EQ(pvp("get_elixir_event", {{"smeltery_id", "999"}}).ret(), 110);
}

TEST_F(StoveHandlers, CollectingStoresTheProductAndFreesTheSlaves) {
    ASSERT_EQ(create("iron_furnace", "peento3", "2", "[102]").ret(), 0);  // 35 min
    const std::string id = std::to_string(engine::jint(engine::jget(pvp("my_stove").json, "item")[0], "id"));
    const Answer early = pvp("get_elixir", {{"smeltery_id", id}});
    EXPECT_EQ(engine::jstr(early.json, "msg"), "time_not_over");
    // Exactly the 35 minutes, not a moment more: a stove can be emptied as soon as its time is up.
    setTime(kNow + 35 * kMinute);
    const Answer got = pvp("get_elixir", {{"smeltery_id", id}});
    ASSERT_EQ(got.ret(), 0) << got.body;
    EXPECT_EQ(engine::jint(got.json, "item"), 2);
    EXPECT_EQ(engine::jint(engine::jget(player(kMe), "warehouse"), "peento3"), 2);
    EXPECT_EQ(relationStatus(102), 0);
    EXPECT_TRUE(engine::jget(pvp("my_stove").json, "item").empty());
    // A second collection finds no stove under that id. It is answered with ret 0 and a message,
    // so a check of ret alone would take it for a success.
    const Answer gone = pvp("get_elixir", {{"smeltery_id", id}});
    EXPECT_EQ(gone.ret(), 0);
    EXPECT_EQ(engine::jstr(gone.json, "msg"), "elixir_token");
}

TEST_F(StoveHandlers, FriendsSeeFireAndStealFromFinishedStoves) {
    // The friend's stove, finished long ago; the friend fires and steals as this player does.
    friendsFinishedStove();
    const Answer seen = pvp("get_stove", {{"user_id", std::to_string(kFriend)}});
    ASSERT_EQ(seen.ret(), 0) << seen.body;
    ASSERT_EQ(engine::jget(seen.json, "item").size(), 1u);
    // Player 102 is this player's slave but not in the friends list, and being a slave gives no
    // right to look.
    EXPECT_EQ(engine::jstr(pvp("get_stove", {{"user_id", "102"}}).json, "msg"), "not_friend");
    const Answer fire = pvp("add_fire", {{"smeltery_id", "77"}, {"smeltery_user_id", std::to_string(kFriend)}});
    EXPECT_EQ(engine::jstr(fire.json, "msg"), "fire_not_allowed") << "finished: no fire";
    // The request is the one used for collecting. Whose stove the id belongs to decides whether it
    // empties the stove or steals a single elixir.
    const Answer steal = pvp("get_elixir", {{"smeltery_id", "77"}});
    ASSERT_EQ(steal.ret(), 0) << steal.body;
    EXPECT_EQ(engine::jint(steal.json, "item"), 1);
    const Answer twice = pvp("get_elixir", {{"smeltery_id", "77"}});
    EXPECT_EQ(engine::jstr(twice.json, "msg"), "steal_yet");
    // Copied into a value, because the record returned by player() is a temporary that is gone
    // after this statement.
    const Json stove = engine::jlist(player(kFriend), "stoves")[0];
    EXPECT_EQ(engine::jint(stove, "loss"), 1);
    EXPECT_EQ(engine::jstr(engine::jlist(stove, "events")[0], "event"), "steal");
    // Sets the loss to 2 of the 4 elixirs and clears the thieves, so the earlier theft no longer
    // answers with steal_yet and the loss itself becomes the reason.
    server.editWorld([](testserver::World& w) { (*w.player(kFriend))["stoves"][0]["loss"] = 2; });
    server.editWorld([](testserver::World& w) { (*w.player(kFriend))["stoves"][0]["thieves"] = Json::array(); });
    EXPECT_EQ(engine::jstr(pvp("get_elixir", {{"smeltery_id", "77"}}).json, "msg"), "not_enough_elixir");
}

TEST_F(StoveHandlers, AFriendFiresARunningStoveForGold) {
    ASSERT_EQ(create("iron_furnace", "peento3", "2", "[102]").ret(), 0);
    const std::string id = std::to_string(engine::jint(engine::jget(pvp("my_stove").json, "item")[0], "id"));
    // The friend signs in through its own partner identity.
    const Json friendPlayer = player(kFriend);
    const Session login = signInPlayer(client, server.defaultKey(), engine::jstr(friendPlayer, "partner_user_id"));
    ASSERT_EQ(login.answer.ret(), 0) << login.answer.body;
    const Who other{login.token, login.key};
    const Answer fire = pvp(other, "add_fire", {{"smeltery_id", id}, {"smeltery_user_id", std::to_string(kMe)}});
    ASSERT_EQ(fire.ret(), 0) << fire.body;
    // The friend pays the 500 gold of the settings, where the owner would pay money. Adding the
    // price back must give the old amount.
    EXPECT_EQ(engine::jint(engine::jget(player(kFriend), "user"), "gold") + 500, engine::jint(engine::jget(friendPlayer, "user"), "gold"));
    const Json events = engine::jget(pvp("get_elixir_event", {{"smeltery_id", id}}).json, "item");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(engine::jstr(events[0], "name"), "青云剑客");
}

}  // namespace

TEST_F(StoveHandlers, CollectingWritesNothingToOtherPlayers) {
    friendsFinishedStove();
    // Copies the records of all players except the caller and the friend, whose stove is allowed
    // to change.
    const auto others = [&] {
        Json out = Json::array();
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players"))
            if (testserver::playerId(p) != kMe && testserver::playerId(p) != kFriend) out.push_back(p);
        return out;
    };
    const Json before = others();
    // Without a third player the comparisons below would hold for two empty lists and prove
    // nothing.
    ASSERT_FALSE(before.empty());
    // A stove of the friend's, one no one has, and the stolen one again.
    for (const char* id : {"77", "999", "77"}) {
        SCOPED_TRACE(id);
        // The answer is ignored on purpose: theft, unknown id and repeated theft must all leave
        // the others unchanged, whatever they return.
        pvp("get_elixir", {{"smeltery_id", id}});
        EXPECT_EQ(others(), before);
    }
    // Tests for the key and not for an empty list, so merely looking for a stove must not add an
    // empty "stoves" to the caller's record.
    EXPECT_FALSE(engine::jhas(player(kMe), "stoves")) << "nor to the caller";
}
