// Every reward task of the game's table, played over loopback against the world of `scripts/run` as
// `veteran`: the request that does it (or, for the tasks decided at claim time, the state that
// makes them due), then the task states show it done, the claim pays once and a second claim is
// told the task is taken.

#include "RawClient.h"
#include "engine/Xml.h"
#include "support/LocalServer.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace servertest;
using engine::Json;

namespace {

// Plays reward tasks against a local server and compares its answers with the world it stores. The
// fixture loads the world, signs the veteran in and keeps the session's token and key, so requests
// work only after SetUp. Tests prepare the player by editing the world directly, act through
// signed requests, then read the task map back, where 0 marks a task done but not yet claimed. The
// first test goes on to claim the reward; the other two stop at the task map. Cases within one
// test share a world, so each clears the task map or prepares what it depends on.
constexpr std::int64_t kVeteranId = 3;
// Milliseconds since the Unix epoch, the unit of the world's "time" field.
constexpr std::int64_t kTasksNow = 1'700'000'000'000;

// The rows of one of the game's tables under assets/data, as column texts.
std::vector<Json> runTasksTable(const std::string& file) {
    // Binary mode hands the parser the bytes as stored, without newline translation.
    std::ifstream in(testserver::TestServer::defaultAssetsDir() + "/data/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const engine::XmlDocument doc = engine::XmlDocument::parse(text.str());
    std::vector<Json> rows;
    for (const pugi::xml_node& record : doc.root().children("RECORD")) {
        Json row = Json::object();
        // Each value is kept as text, so numeric columns must be converted by the caller, as the
        // claim loop does with the reward amount.
        for (const pugi::xml_node& column : record.children()) row[column.name()] = column.child_value();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Kept as JSON text because it is sent as a request parameter. The ids must be heroes the veteran
// owns.
const char* const kWhiteTeam = R"([{"id":6002,"code":"WhiteHorse","x":1,"y":0},{"id":6003,"code":"Pigsy","x":3,"y":0}])";

// Offers two routes to the same player: call() and must() go through the server's request
// handling, while editVeteran() and fightsWonBy() change the stored world behind it. Use the edits
// only to prepare a case, so that what is checked still results from a request.
class RunWorldTasks : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because it replaces the world that the following edit and sign-in
        // work on. The task map is emptied so that no task counts as done before a test acts.
        server.reset(std::string("run"));
        server.editWorld([](testserver::World& w) {
            w.doc()["time"] = kTasksNow;
            (*w.player(kVeteranId))["tasks"] = Json::object();
        });
        const Session s = signInPlayer(client, server.defaultKey(), "10004");
        // A fatal failure here keeps the test body from running with an empty token and key.
        ASSERT_EQ(s.answer.ret(), 0) << s.answer.body;
        token = s.token;
        key = s.key;
    }

    // Adds the action and the session token to the parameters and signs them with the session key.
    // The answer is not judged, so use this for requests that may be refused.
    Answer call(const std::string& path, const std::string& action, const testserver::Params& extra = {}) {
        return client.getSigned(path, with(common(action, token), extra), key);
    }
    // A request that must succeed for the case to mean anything.
    Answer must(const std::string& path, const std::string& action, const testserver::Params& extra = {}) {
        Answer a = call(path, action, extra);
        // These are non-fatal checks because gtest's ASSERT macros cannot be used in a function
        // that returns a value. The caller carries on after a failure, which is why the main loop
        // looks at HasFailure() after each act.
        EXPECT_EQ(a.ret(), 0) << path << " " << action << ": " << a.body;
        EXPECT_FALSE(a.json.contains("msg")) << path << " " << action << ": " << a.body;
        return a;
    }
    // Searches a local copy of the world and returns the player by value. The result is a
    // snapshot: changing it does not touch the server, and it must be fetched again after a
    // request.
    Json veteran() {
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == kVeteranId) return p;
        return nullptr;
    }
    // Edits the stored record itself, unlike a change to what veteran() returns. The player must
    // exist, since the pointer is dereferenced directly.
    void editVeteran(const std::function<void(Json&)>& edit) {
        server.editWorld([&](testserver::World& w) { edit(*w.player(kVeteranId)); });
    }
    // Maps task codes to their state as the server reports it. A task that is not done is absent
    // rather than carrying a special value.
    Json states() { return engine::jget(must("user", "task").json, "item"); }

    // How much the veteran holds of a reward's kind: beads of a suit counted together.
    std::int64_t stockOf(const std::string& kind) {
        // Rewards end up in three places, so the kind picks where to look: account fields,
        // warehouse fields, or the rows of "vit". A kind found in none of them gives 0.
        const Json me = veteran();
        const Json& user = engine::jget(me, "user");
        if (kind == "gold" || kind == "money" || kind == "energy") return engine::jint(user, kind);
        // rfind with position 0 tests for a prefix, so "peento2" is read from the warehouse field
        // of that same name.
        if (kind.rfind("peento", 0) == 0 || kind.rfind("phoenix", 0) == 0) return engine::jint(engine::jget(me, "warehouse"), kind);
        std::int64_t total = 0;
        // A gift names no single code to look for, so the counts of all rows are added and any
        // growth shows.
        for (const Json& row : engine::jlist(me, "vit"))
            if (kind == "gift" || engine::jstr(row, "code") == kind) total += engine::jint(row, "count");
        return total;
    }

    void missionBattle(const std::string& type, int mission, bool won) {
        // Start and result are separate requests. The id that start returns is only checked to be
        // positive; the result request identifies the battle by its mission number.
        const Answer started = must("battle", "start",
                                    {{"type", "pve"}, {"code", std::to_string(mission)}, {"mission_type", type},
                                     {"level", "normal"}, {"vit", ""}});
        // ASSERT leaves only this helper, so the result is not sent and the caller still runs on.
        ASSERT_GT(engine::jint(started.json, "battle_id"), 0) << started.body;
        must("battle", "result",
             {{"type", "pve"}, {"battle_id", std::to_string(mission)}, {"winner", won ? "1" : "0"}, {"data", "{}"}});
    }
    // Who wins every league fight from now on.
    void fightsWonBy(const char* side) {
        // The setting stays in the world until it is changed, so call this before each fight whose
        // outcome matters. The tests use "attacker" and "defender", the veteran being the
        // attacker.
        server.editWorld([&](testserver::World& w) { w.doc()["league"]["fight_winner"] = side; });
    }
    void arenaFight() {
        // Takes the first arena listed, since ids are not known beforehand: the arena's own id
        // goes out as battle_id and its owner's as pvp_id.
        const Json arenas = engine::jget(must("pvp", "challenge_list", {{"pvp_type", "white"}}).json, "item");
        ASSERT_FALSE(arenas.empty());
        must("battle", "challenge",
             {{"type", "pvp"},
              {"battle_id", std::to_string(engine::jint(arenas[0], "id"))},
              {"pvp_id", std::to_string(engine::jint(arenas[0], "user_id"))},
              {"level_type", "white"},
              {"team", kWhiteTeam}});
    }
    void societyFight() { must("battle", "society", {{"type", "pvp"}, {"pvp_id", "102"}}); }

    // SonGoku (6001) at the cap of the quality before `quality`, with every bead and elixir in
    // stock and, from purple on, the copies the step takes outside the team.
    void evolveTo(int quality) {
        // The level cap is read from the world's settings instead of being written here. For
        // quality 2 the row with level_type 1 is used.
        const Json caps = engine::jget(engine::jget(server.world(), "settings"), "hero_level_type");
        std::int64_t cap = 0;
        for (const Json& row : caps)
            if (engine::jint(row, "level_type") == quality - 1) cap = engine::jint(row, "level_max");
        // Only the steps to 5 and 6 use up copies: one and two.
        const int copies = quality == 5 ? 1 : quality == 6 ? 2 : 0;
        editVeteran([&](Json& me) {
            // The comma operator puts both assignments under the if, so heroes other than 6001
            // keep their level and quality.
            for (Json& hero : me["heroes"])
                if (engine::jint(hero, "id") == 6001) hero["level_type"] = quality - 1, hero["level"] = cap;
            // The copies get ids 7001 and 7002 and match the hero's code, level and quality.
            for (int i = 1; i <= copies; ++i)
                me["heroes"].push_back({{"id", 7000 + i}, {"u_id", std::to_string(7000 + i)}, {"code", "SonGoku"},
                                        {"level", cap}, {"level_type", quality - 1}, {"exp", 0}, {"use_count", -1}});
            // The stock is replaced, not added to. This does not disturb the payment check, which
            // takes its starting amount after the act has run.
            me["vit"] = Json::array();
            for (const Json& row : runTasksTable("vit.xml")) me["vit"].push_back({{"code", row["code"]}, {"count", 10}});
        });
        // The request carries the hero, its copies and the elixir in one comma-separated list; for
        // quality 6 that is "6001,7001,7002,gold_elixir".
        std::string hero = "6001";
        for (int i = 1; i <= copies; ++i) hero += "," + std::to_string(7000 + i);
        if (quality == 5) hero += ",orange_elixir";
        if (quality == 6) hero += ",gold_elixir";
        must("hero", "evolve", {{"hero", hero}});
    }

    // Must stay declared before the client: members are initialised in declaration order and the
    // client's initialiser asks the server for its port.
    testsupport::LocalServer server;
    RawClient client{server.port()};
    std::string token, key;
};

}  // namespace

// Follows the order of task.xml, not of the list below, and uses one world throughout. An act must
// therefore not count on a particular task having run before it.
TEST_F(RunWorldTasks, EveryTaskOfTheTableIsDoneByItsRequestAndPaysOnce) {
    struct Doing {
        const char* code;
        bool decidedAtClaim;  // due by the player's state, decided when it is claimed
        std::function<void()> act;
    };
    const std::vector<Doing> doings = {
        {"daily_login_money", true, [] {}},
        {"daily_login_gold", true, [] {}},
        {"daily_login_energy", true, [this] { editVeteran([](Json& me) { me["user"]["energy"] = 10; }); }},
        // Normal missions 1 to 10 are cleared already: chapters 1 and 2.
        {"mission_normal", true, [] {}},
        {"mission_elite", true, [this] { for (int m = 1; m <= 5; ++m) missionBattle("elite", m, true); }},
        {"mission_hero", true, [this] { for (int m = 1; m <= 5; ++m) missionBattle("hero", m, true); }},
        {"newbie_battle", false, [this] { missionBattle("normal", 11, true); }},
        {"newbie_recharge", false,
         [this] {
             // The exchange needs the order id that the first request hands out, so the two cannot
             // be swapped.
             const std::string order = engine::jstr(must("user", "order", {{"code", "money_60"}}).json, "order");
             must("user", "exchange", {{"order", order}, {"code", "money_60"}});
         }},
        {"newbie_upgrade", false,
         [this] { must("hero", "upgrade", {{"hero", "6004"}, {"ids", "exp:10"}, {"exp", "10"}, {"hero_level", "12"}}); }},
        {"newbie_compose_hero", false,
         [this] {
             editVeteran([](Json& me) {
                 // Holds as many pieces as the total asks for, 30 of 30, so composing is possible.
                 me["hero_material"] = Json::array({Json{{"id", 1}, {"code", "WhiteHorse"}, {"cname", "白龙马"}, {"cost", 8000},
                                                         {"count", 30}, {"level_type", 1}, {"total", 30}}});
             });
             must("user", "compose_hero", {{"code", "WhiteHorse"}});
         }},
        {"newbie_equip", false, [this] { must("hero", "hero_equip", {{"hero", "6002"}, {"ids", "Eyebrow,,,,,"}}); }},
        {"newbie_rent_hero", false,
         [this] {
             must("hero", "hero_pubs_rent");
             must("user", "hire_hero", {{"hero_code", "MonkSha"}});
         }},
        {"newbie_buy_hero", false,
         [this] {
             must("hero", "hero_pubs");
             must("user", "buy_hero", {{"hero_code", "Pigsy"}});
         }},
        {"newbie_activity", false, [this] { missionBattle("activity", 1, true); }},
        {"newbie_resume_hero", false, [this] { must("battle", "firstresume", {{"type", "pve"}}); }},
        {"newbie_elite_battle", false, [this] { missionBattle("elite", 1, false); }},
        {"newbie_hero_battle", false, [this] { missionBattle("hero", 1, false); }},
        {"newbie_hero_upgrade_max", false,
         [this] {
             // WhiteHorse from level 15 to the white cap, 30.
             editVeteran([](Json& me) { me["warehouse"]["exp"] = 2000; });
             // Spends exactly the 2000 exp just put in the warehouse.
             must("hero", "upgrade", {{"hero", "6002"}, {"ids", "exp:2000"}, {"exp", "2000"}, {"hero_level", "30"}});
         }},
        {"newbie_evolve_hero_green", false, [this] { evolveTo(2); }},
        {"newbie_evolve_hero_blue", false, [this] { evolveTo(3); }},
        {"newbie_evolve_hero_purple", false, [this] { evolveTo(4); }},
        {"newbie_evolve_hero_orange", false, [this] { evolveTo(5); }},
        {"newbie_evolve_hero_golden", false, [this] { evolveTo(6); }},
        {"newbie_compose_equip", false,
         [this] {
             editVeteran([](Json& me) {
                 // A full set again, 15 of 15.
                 me["equip_material"] = Json::array({Json{{"id", 1}, {"code", "Eyebrow"}, {"cost", 1000}, {"count", 15},
                                                          {"level_type", 1}, {"total", 15}, {"equip_type", 1}}});
             });
             must("user", "compose_equip", {{"code", "Eyebrow"}});
         }},
        {"newbie_smeltery_elixir", false,
         [this] {
             // The slave parameter is a JSON array written as text.
             must("pvp", "create_stove",
                  {{"stove_code", "iron_furnace"}, {"elixir_code", "peento3"}, {"elixir_count", "2"}, {"slave", "[101]"}});
         }},
        {"newbie_society_join", false,
         [this] {
             // Clears the join time so that the request comes from a player who carries none.
             editVeteran([](Json& me) { me["user"]["society_jointime"] = nullptr; });
             must("pvp", "join_society");
         }},
        {"newbie_society_battle", false,
         [this] {
             // The veteran loses on purpose: the task asks for a fight, not a win.
             fightsWonBy("defender");
             societyFight();
         }},
        {"newbie_challenge_new", false,
         [this] {
             // Hero 6004 is not part of kWhiteTeam, so this arena's team and the one arenaFight()
             // sends do not overlap.
             must("pvp", "challenge_new",
                  {{"pvp_type", "white"}, {"gold", "1000"}, {"pay", "100"}, {"time", "24"},
                   {"team", R"([{"id":6004,"code":"HouYi","x":1,"y":0}])"}});
         }},
        {"newbie_challenge_join", false,
         [this] {
             // A lost attack leaves the arena on the list, while a won one would remove it.
             fightsWonBy("defender");
             arenaFight();
         }},
    };
    std::set<std::string> covered;
    // Begins with each listed code and loses one whenever its row has been claimed, so whatever
    // remains at the end has no row in the table.
    for (const Doing& d : doings) covered.insert(d.code);

    for (const Json& row : runTasksTable("task.xml")) {
        const std::string code = engine::jstr(row, "code");
        SCOPED_TRACE(code);
        // For player_level_ codes this may be end(); that branch does not use the iterator.
        const auto doing = std::find_if(doings.begin(), doings.end(), [&](const Doing& d) { return code == d.code; });
        if (code.rfind("player_level_", 0) == 0) {
            // Due by the account's level, which the veteran reaches here.
            const std::int64_t level = std::atoll(code.c_str() + 13);
            // The prefix is 13 characters long, so "player_level_5" gives 5. The level does not go
            // below 25: 5 sets 25, while 30 sets 30.
            editVeteran([&](Json& me) { me["user"]["level"] = std::max<std::int64_t>(level, 25); });
        } else {
            // A row added to the table without an entry above stops the test here.
            ASSERT_NE(doing, doings.end()) << "no request does this task";
            // One act can complete several tasks; the elite missions, for example, also complete
            // newbie_elite_battle. Clearing the map ensures the state seen below comes from this
            // act.
            editVeteran([](Json& me) { me["tasks"] = Json::object(); });
            doing->act();
            // Helpers report failures without ending the test, so it is ended here before a claim
            // is judged on a failed setup.
            if (::testing::Test::HasFailure()) return;
            if (!doing->decidedAtClaim) {
                EXPECT_EQ(engine::jget(states(), code), Json(0)) << "not shown done";
            }
        }
        const Json before = states();
        const bool chapter = code.rfind("mission_", 0) == 0;
        // Chapter rewards are claimed by tier, the last one paid plus one: a state of 2 asks for
        // 3. The other tasks are claimed with 0.
        const std::string value = chapter ? std::to_string(engine::jint(before, code) + 1) : "0";
        const std::string reward = engine::jstr(row, "reward");
        // A reward reads "kind:amount"; "gold:20000" splits into gold and 20000.
        const std::string kind = reward.substr(0, reward.find(':'));
        const std::int64_t amount = std::atoll(reward.c_str() + reward.find(':') + 1);
        // Measured after the act, which may itself spend or earn the same kind.
        const std::int64_t held = stockOf(kind);

        const Answer claimed = call("user", "take_task", {{"code", code}, {"value", value}});
        ASSERT_EQ(claimed.ret(), 0) << claimed.body;
        ASSERT_FALSE(claimed.json.contains("msg")) << claimed.body;
        const std::int64_t paid = stockOf(kind) - held;
        if (kind == "gift") {
            EXPECT_GT(paid, 0);
        } else if (kind == "energy") {
            // Energy stops at 120, so a reward can be paid in part: 100 held plus 50 would end at
            // 120, not 150.
            EXPECT_EQ(held + paid, std::min<std::int64_t>(held + amount, 120));
        } else {
            EXPECT_EQ(paid, amount);
        }

        // Repeats the same value, so for a chapter this asks for the tier just paid and not the
        // next one.
        const Answer again = call("user", "take_task", {{"code", code}, {"value", value}});
        EXPECT_EQ(again.ret(), 110) << again.body;
        EXPECT_EQ(again.msg(), "task_is_taken");
        EXPECT_EQ(stockOf(kind), held + paid) << "paid twice";
        covered.erase(code);
    }
    // The message is built only when the check fails, so begin() is dereferenced only on a set
    // that is not empty.
    EXPECT_TRUE(covered.empty()) << "a case of a task the table does not hold: " << *covered.begin();
}

// Fights each battle twice, with the task map cleared in between so that the win cannot lean on
// the state left by the loss.
TEST_F(RunWorldTasks, FightsCompleteTheirTaskWonOrLost) {
    struct Fight {
        const char* code;
        std::function<void(bool)> fight;
    };
    const Fight fights[] = {
        {"newbie_elite_battle", [this](bool won) { missionBattle("elite", 1, won); }},
        {"newbie_hero_battle", [this](bool won) { missionBattle("hero", 1, won); }},
        {"newbie_challenge_join",
         [this](bool won) {
             // The outcome is set before the fight because the server reads it from the world,
             // whereas mission battles report their own winner.
             fightsWonBy(won ? "attacker" : "defender");
             arenaFight();
         }},
        {"newbie_society_battle",
         [this](bool won) {
             fightsWonBy(won ? "attacker" : "defender");
             societyFight();
         }},
    };
    for (const Fight& f : fights) {
        // Lost first: an arena beaten leaves the list of arenas to attack.
        for (const bool won : {false, true}) {
            SCOPED_TRACE(std::string(f.code) + (won ? " won" : " lost"));
            editVeteran([](Json& me) { me["tasks"] = Json::object(); });
            f.fight(won);
            const Json done = states();
            EXPECT_EQ(engine::jget(done, f.code), Json(0)) << done;
            // A lost battle completes no task of a won one.
            if (!won) {
                EXPECT_FALSE(done.contains("newbie_battle")) << done;
            }
        }
    }
}

// Compares the whole task map, so a case fails on a task too many as well as on one missing.
TEST_F(RunWorldTasks, WhatTheGameDoesNotCountIsNotCountedEither) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> done;  // the tasks it completes
    };
    const std::vector<Case> cases = {
        {"taking every piece off", [this] {
             // The edit picks the hero by position and the request by id 6002, so heroes[1] must
             // be that hero. The ids list has six comma-separated slots, all empty here.
             editVeteran([](Json& me) { me["heroes"][1]["equip_code1"] = "Eyebrow"; });
             must("hero", "hero_equip", {{"hero", "6002"}, {"ids", ",,,,,"}});
         }, {}},
        {"a plan that only leaves a worn piece out", [this] {
             // Slot 1 keeps its Eyebrow and slot 2 loses its Leather, so nothing new is put on.
             editVeteran([](Json& me) { me["heroes"][1]["equip_code1"] = "Eyebrow", me["heroes"][1]["equip_code2"] = "Leather"; });
             must("hero", "hero_equip", {{"hero", "6002"}, {"ids", "Eyebrow,,,,,"}});
         }, {}},
        {"a piece put on while another comes off", [this] {
             // Slot 1 starts empty here, which makes the Eyebrow a new piece; that alone completes
             // the task.
             editVeteran([](Json& me) { me["heroes"][1]["equip_code1"] = "", me["heroes"][1]["equip_code2"] = "Leather"; });
             must("hero", "hero_equip", {{"hero", "6002"}, {"ids", "Eyebrow,,,,,"}});
         }, {"newbie_equip"}},
        {"an upgrade short of the white cap", [this] {
             // Level 29 is one short of 30, the boundary for the second upgrade task.
             must("hero", "upgrade", {{"hero", "6002"}, {"ids", "exp:800"}, {"exp", "800"}, {"hero_level", "29"}});
         }, {"newbie_upgrade"}},
        {"a green hero's upgrade to the white cap's level", [this] {
             editVeteran([](Json& me) { me["warehouse"]["exp"] = 5000; });
             // Hero 6001 reaches level 30 and completes both tasks, so the level reached decides,
             // not the hero's own cap.
             must("hero", "upgrade", {{"hero", "6001"}, {"ids", "exp:4000"}, {"exp", "4000"}, {"hero_level", "30"}});
         }, {"newbie_upgrade", "newbie_hero_upgrade_max"}},
        {"a lost activity battle", [this] { missionBattle("activity", 1, false); }, {}},
        {"a lost normal battle", [this] { missionBattle("normal", 11, false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editVeteran([](Json& me) { me["tasks"] = Json::object(); });
        c.act();
        Json expected = Json::object();
        // A case with no tasks leaves an empty object, which the answer must equal exactly.
        for (const std::string& code : c.done) expected[code] = 0;
        EXPECT_EQ(states(), expected);
    }
}
