// A mission battle as the test server follows it: the start saves it with its layout's units, step
// records are checked and merged, the check and the resume hand it back, the result ends it.

#include "SignedInHandlers.h"

#include <gtest/gtest.h>

using namespace servertest;
using engine::Json;

namespace {

// Drives pve battles through signed "battle" requests and compares the answers with the world
// document the server keeps. A test starts a mission, usually number 5, may send step records
// whose action_id rises, and closes the battle with a result. In between it reads the first
// player's saved battle, items and gold straight from the world. The order matters: a result ends
// the saved battle, so another win needs another start. The refusal tests snapshot the player
// first and expect the same player after each bad request.
class BattleSyncHandlers : public SignedInHandlers {
protected:
    // Sends token and key as they stand at the time of the call, so a test must be signed in
    // before it uses this.
    Answer pve(const std::string& action, const std::vector<std::pair<std::string, std::string>>& extra) {
        auto params = common(action, token);
        params.emplace_back("type", "pve");
        return client.getSigned("battle", with(params, extra), key);
    }
    Answer start() { return pve("start", {{"code", "5"}, {"mission_type", "normal"}, {"level", "normal"}, {"vit", ""}}); }
    // The record travels as JSON text inside the "data" parameter, which is why the tests of
    // broken input can bypass this helper and send any text through pve.
    Answer process(const Json& record) { return pve("process", {{"battle_id", "5"}, {"data", engine::toJsonText(record)}}); }
    // Reads the server's state rather than an answer. Returned by value, since world ends with the
    // call; with no battle saved the result is not an object, which the tests use as the sign that
    // a battle is gone.
    Json battle() {
        const Json world = server.world();
        return engine::jget(engine::jlist(world, "players")[0], "battle");
    }
    // Every record brings 10 gold, 2 soul and 1 step unless a test overrides them, so a record
    // counted twice shows up as 20 gold or step 2.
    static Json record(std::int64_t id, int gridrow, Json items = Json::array()) {
        return {{"gridrow", gridrow}, {"gold", 10}, {"soul", 2}, {"resume_gold", 0}, {"step", 1},
                {"hero_resume", 0},   {"action_id", id}, {"item", std::move(items)}};
    }
};

}  // namespace

TEST_F(BattleSyncHandlers, TheStartSavesTheLayoutsUnitsAndRecordsAreMergedAndChecked) {
    // The texts a start keeps are whole characters.
    for (const auto& [type, vit] : {std::pair{"normal", "Relics\xff"}, {"normal\x01", ""}})
        EXPECT_EQ(pve("start", {{"code", "5"}, {"mission_type", type}, {"level", "normal"}, {"vit", vit}}).ret(), 110);
    // Neither refused start may leave a battle behind, or the checks after the real start would
    // prove nothing.
    EXPECT_FALSE(battle().is_object());
    ASSERT_EQ(start().ret(), 0);
    Json saved = battle();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(engine::jint(saved, "hero_resume_max"), 3);
    ASSERT_FALSE(engine::jget(saved, "units").empty());

    // The entry moves the unit from cell (0, 0) to (0, 1); the saved unit's y is expected to
    // follow y1.
    const Json goku = {{"name", "SonGoku0_0"}, {"x0", 0}, {"x1", 0}, {"y0", 0}, {"y1", 1},
                       {"health", 90},         {"hypnotized", 0}, {"freezed_type", ""}, {"freezed", 0}};
    ASSERT_EQ(process(record(1000, 1, Json::array({goku}))).ret(), 0);
    // The resend of the last record is not counted twice.
    ASSERT_EQ(process(record(1000, 1, Json::array({goku}))).ret(), 0);
    // Two sends of action_id 1000 went out, yet the totals are those of one: 10 gold and not 20,
    // step 1 and not 2.
    saved = battle();
    EXPECT_EQ(engine::jint(saved, "gold"), 10);
    EXPECT_EQ(engine::jint(saved, "step"), 1);
    EXPECT_EQ(engine::jint(saved, "gridrow"), 1);
    EXPECT_EQ(engine::jint(engine::jget(engine::jget(saved, "units"), "SonGoku0_0"), "y"), 1);

    // The saved battle now stands at action_id 1000 and gridrow 1. Each bad record is sound apart
    // from what its label says: 999 comes with a rising gridrow of 2, and the falling gridrow 0
    // comes with a fresh id of 1001, so neither can be refused for the other's reason.
    const struct {
        const char* what;
        std::string data;
    } broken[] = {
        {"not json", "{nope"},
        {"a falling action_id", engine::toJsonText(record(999, 2))},
        {"a falling gridrow", engine::toJsonText(record(1001, 0))},
        {"an entry without a name", engine::toJsonText(record(1001, 2, Json::array({{{"x1", 1}, {"y1", 1}, {"health", 1}}})))},
        {"an entry whose name has no cell", engine::toJsonText(record(1001, 2, Json::array({{{"name", "Goku"}, {"x1", 1}, {"y1", 1}, {"health", 1}}})))},
        {"a text count", R"({"gridrow":"x","gold":0,"soul":0,"resume_gold":0,"step":0,"hero_resume":0,"action_id":1001,"item":[]})"},
        {"no item list", R"({"gridrow":2,"gold":0,"soul":0,"resume_gold":0,"step":0,"hero_resume":0,"action_id":1001})"},
    };
    for (const auto& b : broken) {
        Answer a = pve("process", {{"battle_id", "5"}, {"data", b.data}});
        EXPECT_EQ(a.ret(), 110) << b.what << " " << a.body;
    }
    // Several of the refused records carried 10 gold of their own; a single one merged before its
    // refusal would make this 20.
    EXPECT_EQ(engine::jint(battle(), "gold"), 10);
}

TEST_F(BattleSyncHandlers, EachCountedRecordIsLoggedWithTheUnitsItMoved) {
    ASSERT_EQ(start().ret(), 0);
    // The arguments come as start cell, then end cell, while the entry lists both x values before
    // both y values; keep that in mind when changing either order.
    const auto goku = [](int x0, int y0, int x1, int y1, int health) {
        return Json{{"name", "SonGoku0_0"}, {"x0", x0}, {"x1", x1},       {"y0", y0},          {"y1", y1},
                    {"health", health},    {"hypnotized", 0}, {"freezed_type", ""}, {"freezed", 0}};
    };
    // First seen: moved from the record's own start. Later: from the cell the server kept, whatever
    // the record's x0, y0 say; a hit alone moves nothing; a resend is not logged again.
    ASSERT_EQ(process(record(1000, 0, Json::array({goku(0, 0, 1, 1, 90)}))).ret(), 0);
    // Claims a start of (0, 0), although the record before it left the unit at (1, 1).
    ASSERT_EQ(process(record(1001, 1, Json::array({goku(0, 0, 1, 2, 90)}))).ret(), 0);
    ASSERT_EQ(process(record(1001, 1, Json::array({goku(0, 0, 1, 2, 90)}))).ret(), 0);
    // Start and end are the same cell (1, 2) and the health falls from 90 to 40: a hit without a
    // move.
    ASSERT_EQ(process(record(1002, 1, Json::array({goku(1, 2, 1, 2, 40)}))).ret(), 0);
    const Json steps = engine::jget(battle(), "steps");
    // Four sends, three log entries, because the repeated 1001 adds none.
    ASSERT_EQ(steps.size(), 3u) << steps.dump();
    // A move is logged as x0, y0, x1, y1, so this reads (0, 0) to (1, 1).
    EXPECT_EQ(engine::jget(engine::jget(steps[0], "moved"), "SonGoku0_0"), Json::array({0, 0, 1, 1}));
    // The first pair is the kept cell (1, 1), not the (0, 0) the record claimed.
    EXPECT_EQ(engine::jget(engine::jget(steps[1], "moved"), "SonGoku0_0"), Json::array({1, 1, 1, 2}));
    EXPECT_EQ(engine::jint(steps[1], "gridrow"), 1);
    EXPECT_TRUE(engine::jget(steps[2], "moved").empty());
    EXPECT_EQ(engine::jint(engine::jget(engine::jget(battle(), "units"), "SonGoku0_0"), "health"), 40);
    // The log keeps the latest records only.
    for (int i = 0; i < 205; ++i) {
        // Ids run from 1003 to 1207, always above the last one accepted, so none is taken for a
        // resend. With the three above, 208 records are counted and the log must drop the oldest
        // 8.
        Json plain = record(1003 + i, 1);
        // Mission 5 bounds the gold its records may sum to; 205 records of 10 gold would pass that
        // bound and be refused.
        plain["gold"] = plain["soul"] = 0;
        ASSERT_EQ(process(plain).ret(), 0);
    }
    EXPECT_EQ(engine::jget(battle(), "steps").size(), 200u);
}

TEST_F(BattleSyncHandlers, TheCheckAndTheResumeHandTheBattleBackAndTheResultEndsIt) {
    // The check answers through msg: "0" with no battle saved, "1" with one. It asks with code
    // "0", so the mission number in the later answer comes from the saved battle and not from the
    // request.
    Answer none = pve("battle_check", {{"code", "0"}});
    EXPECT_EQ(engine::jstr(none.json, "msg"), "0");
    ASSERT_EQ(start().ret(), 0);
    Answer check = pve("battle_check", {{"code", "0"}});
    EXPECT_EQ(engine::jstr(check.json, "msg"), "1");
    EXPECT_EQ(engine::jstr(check.json, "mission_type"), "normal");
    EXPECT_EQ(engine::jint(check.json, "code"), 5);

    // Carries a freeze and a hypnosis so that the resume can show that a unit's condition, and not
    // just its cell, survives.
    const Json goku = {{"name", "SonGoku0_0"}, {"x0", 0}, {"x1", 0}, {"y0", 0}, {"y1", 2}, {"health", 90},
                       {"hypnotized", 1},      {"freezed_type", "ice"}, {"freezed", 2}};
    ASSERT_EQ(process(record(2000, 2, Json::array({goku}))).ret(), 0);
    Answer resume = pve("battle_resume", {{"code", "5"}});
    ASSERT_EQ(resume.ret(), 0) << resume.body;
    EXPECT_EQ(engine::jint(resume.json, "gridrow"), 2);
    EXPECT_EQ(engine::jint(resume.json, "action_id"), 2000);
    EXPECT_EQ(engine::jint(resume.json, "gold"), 10);
    // The start sent an empty vit, and the resume is expected to treat that as not set.
    EXPECT_FALSE(engine::jset(resume.json, "vit"));
    const Json& heros = engine::jget(resume.json, "heros");
    ASSERT_EQ(heros.size(), 1u);
    EXPECT_EQ(engine::jstr(heros[0], "u_id"), "1");
    // The fixture's SonGoku, level 5 and green, as the game reckons it: 150 + 4 x 10 x 1.1 (its growth
    // of 10.5 a level kept whole), and 40 for the Eyebrow it wears.
    EXPECT_EQ(engine::jint(heros[0], "damage"), 234);
    EXPECT_EQ(engine::jstr(heros[0], "freezed_type"), "ice");
    EXPECT_FALSE(engine::jget(resume.json, "layout").empty());
    for (const Json& unit : engine::jget(resume.json, "layout")) EXPECT_GT(engine::jint(unit, "health_max"), 0);
    // A resume must name the mission that was started: 5 is saved, so 4 is refused.
    EXPECT_EQ(pve("battle_resume", {{"code", "4"}}).ret(), 110);

    // The 4 revives are reported here alone; the step record sent before had hero_resume 0.
    Answer result = pve("result", {{"battle_id", "5"}, {"winner", "1"}, {"data", R"({"gold":30,"money":2,"hero_resume":4,"step":1})"}});
    ASSERT_EQ(result.ret(), 0) << result.body;
    const Json& over = engine::jget(result.json, "gameover");
    // Mission 5 has 12 rows: 4 revives lose the second star only.
    EXPECT_EQ(engine::jint(over, "star_count"), 4);
    EXPECT_EQ(engine::jint(engine::jget(over, "items"), "money"), 2);
    // The result removes the saved battle, so the check goes back to its first answer of "0".
    EXPECT_FALSE(battle().is_object());
    EXPECT_EQ(engine::jstr(pve("battle_check", {{"code", "0"}}).json, "msg"), "0");
}

TEST_F(BattleSyncHandlers, AWonBattlesDropsComeBackInItsItemsAndStayWithThePlayer) {
    // Gives 0 when the player has no row of that code, so the differences below hold whether or
    // not the item was owned before.
    const auto count = [&](const char* list, const std::string& code) -> std::int64_t {
        const Json world = server.world();
        for (const Json& row : engine::jlist(engine::jlist(world, "players")[0], list))
            if (engine::jstr(row, "code") == code) return engine::jint(row, "count");
        return 0;
    };
    // Taken before the first win; the later checks compare against these counts and so do not
    // depend on what the fixture's player starts with.
    const std::int64_t elixirs = count("vit", "green_elixir"), eyebrows = count("equip", "Eyebrow");
    const std::int64_t monkeys = count("hero_material", "SonGoku"), kams = count("equip_material", "Kam");
    // Starts a fresh battle each time because a result ends the one before. The deduced return
    // type is a plain value, so the items are copied out before the local result goes away.
    const auto win = [&](const char* type, const char* data) {
        EXPECT_EQ(pve("start", {{"code", "5"}, {"mission_type", type}, {"level", type}, {"vit", ""}}).ret(), 0);
        Answer result = pve("result", {{"battle_id", "5"}, {"winner", "1"}, {"data", data}});
        EXPECT_EQ(result.ret(), 0) << type << " " << result.body;
        return engine::jget(engine::jget(result.json, "gameover"), "items");
    };
    // Mission 5 for heroes: two evolution items of its kills and a fragment of any hero from its boss.
    Json items = win("hero", R"({"drop":[{"code":"green_elixir"},{"code":"green_elixir"}],"m_hero":[{"code":"SonGoku"}]})");
    Json drop = engine::jget(items, "drop");
    // Two drops of one code stay two entries with count 1 each; they are not folded into one entry
    // with count 2, though the bag's row rises by 2.
    ASSERT_EQ(drop.size(), 2u) << items.dump();
    EXPECT_EQ(engine::jstr(drop[0], "code"), "green_elixir");
    EXPECT_EQ(engine::jint(drop[0], "count"), 1);
    EXPECT_EQ(engine::jget(items, "material"), Json::array({{{"code", "SonGoku"}}}));
    EXPECT_EQ(count("vit", "green_elixir"), elixirs + 2);
    EXPECT_EQ(count("hero_material", "SonGoku"), monkeys + 1);
    // Its boss's piece of equipment joins the bag with its row.
    items = win("normal", R"({"drop":[{"code":"Eyebrow"}]})");
    drop = engine::jget(items, "drop");
    ASSERT_EQ(drop.size(), 1u) << items.dump();
    // A piece of equipment is handed back with the id of its row in the bag, so the id must be a
    // real one above 0.
    EXPECT_GT(engine::jint(drop[0], "id"), 0);
    EXPECT_EQ(count("equip", "Eyebrow"), eyebrows + 1);
    // Equipment fragments of its elite kills join the fragments.
    items = win("elite", R"({"m_equip":"Kam,Kam"})");
    // These fragments come and go as one comma-separated text, unlike the lists of drop and
    // m_hero; a code named twice counts twice.
    EXPECT_EQ(engine::jstr(items, "equip_material"), "Kam,Kam");
    EXPECT_EQ(count("equip_material", "Kam"), kams + 2);
}

TEST_F(BattleSyncHandlers, AWinRaisesTheProgressOfItsOwnMissionType) {
    struct Case {
        const char* type;
        const char* code;
        std::int64_t normal, elite;
    };
    // The last two numbers are the expected maxima: a normal win of 5 leaves elite at 0, an elite
    // win of 3 leaves normal at 0, and an activity win moves neither.
    for (const Case& k : {Case{"normal", "5", 5, 0}, Case{"elite", "3", 0, 3}, Case{"activity", "10", 0, 0}}) {
        SCOPED_TRACE(k.type);
        // Clears the maxima before each case, or the progress of the case before, or of the
        // fixture itself, would hide what this win did.
        server.editWorld([](testserver::World& w) {
            w.doc()["players"][0]["missions"]["max"] = {{"normal", 0}, {"elite", 0}, {"hero", 0}};
        });
        ASSERT_EQ(pve("start", {{"code", k.code}, {"mission_type", k.type}, {"level", k.type}, {"vit", ""}}).ret(), 0);
        ASSERT_EQ(pve("result", {{"battle_id", k.code}, {"winner", "1"}, {"data", "{}"}}).ret(), 0);
        const Json world = server.world();
        // A reference into world, which therefore has to stay a named local for as long as max is
        // read.
        const Json& max = engine::jget(engine::jget(engine::jlist(world, "players")[0], "missions"), "max");
        EXPECT_EQ(engine::jint(max, "normal"), k.normal);
        EXPECT_EQ(engine::jint(max, "elite"), k.elite);
    }
}

// The fixture's star gold is set for every star count: four and five stars pay at least what
// three stars pay.
TEST_F(BattleSyncHandlers, MoreStarsNeverPayLessGold) {
    struct Case {
        int revives;
        std::int64_t stars;
    };
    std::int64_t threeStarGold = 0;
    // Mission 5 has 12 rows: 6 revives keep three stars, 4 keep four, none keeps all five.
    for (const Case& k : {Case{6, 3}, Case{4, 4}, Case{0, 5}}) {
        SCOPED_TRACE(k.stars);
        ASSERT_EQ(start().ret(), 0);
        // Reads the player's purse rather than the answer, so the test measures what was really
        // paid.
        const auto gold = [&] { return engine::jint(engine::jget(engine::jlist(server.world(), "players")[0], "user"), "gold"); };
        const std::int64_t before = gold();
        const std::string data = R"({"hero_resume":)" + std::to_string(k.revives) + R"(,"step":1})";
        const Answer result = pve("result", {{"battle_id", "5"}, {"winner", "1"}, {"data", data}});
        ASSERT_EQ(result.ret(), 0) << result.body;
        ASSERT_EQ(engine::jint(engine::jget(result.json, "gameover"), "star_count"), k.stars);
        const std::int64_t paid = gold() - before;
        if (k.stars == 3) threeStarGold = paid;
        else EXPECT_GE(paid, threeStarGold);
    }
    // Without this, a server that pays nothing at all would pass the comparisons, as 0 is at least
    // 0.
    EXPECT_GT(threeStarGold, 0);
}

TEST_F(BattleSyncHandlers, NumbersBeyondWhatABattleHoldsAreRefusedAndNothingIsKept) {
    ASSERT_EQ(start().ret(), 0);
    const Json cell = {{"name", "SonGoku0_0"}, {"x0", 0}, {"x1", 0}, {"y0", 0}, {"y1", 1}, {"health", 90}, {"hypnotized", 0}};
    // Swaps one member of an otherwise valid record, so a refusal can be put down to that member.
    const auto recordWith = [&](const char* key, const Json& value) {
        Json r = record(2000, 1, Json::array({cell}));
        r[key] = value;
        return engine::toJsonText(r);
    };
    // The same for one member of the unit's entry inside the record.
    const auto entryWith = [&](const char* key, const Json& value) {
        Json unit = cell;
        unit[key] = value;
        return engine::toJsonText(record(2000, 1, Json::array({unit})));
    };
    // The values sit at the edges of number types: 2^63 no longer fits a signed 64-bit integer,
    // and 2^53 + 1 is the first whole number a double cannot hold exactly.
    const struct {
        const char* what;
        std::string data;
    } hostile[] = {
        {"gold of 2^62", recordWith("gold", std::int64_t{1} << 62)},
        {"gold past 2^63", recordWith("gold", std::uint64_t{1} << 63)},
        {"negative gold", recordWith("gold", -5)},
        {"gold just past the ceiling", recordWith("gold", 1000000001)},
        {"a gridrow of 1e300", recordWith("gridrow", 1e300)},
        {"a fractional step", recordWith("step", 1.5)},
        {"negative revives", recordWith("hero_resume", -1)},
        {"soul of 1e19", recordWith("soul", 1e19)},
        {"a negative action_id", recordWith("action_id", -2000)},
        {"an action_id of 1e300", recordWith("action_id", 1e300)},
        {"an action_id of 2^53 + 1", recordWith("action_id", (std::int64_t{1} << 53) + 1)},
        {"a cell of 1e300", entryWith("x1", 1e300)},
        {"a negative first cell", entryWith("y0", -3)},
        {"negative health", entryWith("health", -7)},
        {"health of 2^62", entryWith("health", std::int64_t{1} << 62)},
        {"a text hypnotized", entryWith("hypnotized", "yes")},
    };
    const Json before = player();
    for (const auto& h : hostile) {
        const Answer a = pve("process", {{"battle_id", "5"}, {"data", h.data}});
        EXPECT_EQ(a.ret(), 110) << h.what << " " << a.body;
        EXPECT_EQ(a.msg(), "error_para") << h.what;
        // Compares the whole player, so a record merged in part before its refusal would be
        // noticed.
        EXPECT_EQ(player(), before) << h.what;
    }

    // Each record within what mission 5's kills can drop (eight kills of 50 gold a tenth raised),
    // and their sum beyond it.
    Json r = record(2000, 1);
    r["gold"] = 300;
    ASSERT_EQ(process(r).ret(), 0);
    // A new id is needed, as a repeat of 2000 would count as a resend and be answered with
    // success.
    r["action_id"] = 2001;
    const Json kept = player();
    EXPECT_EQ(process(r).ret(), 110);
    EXPECT_EQ(player(), kept);
    EXPECT_EQ(engine::jint(battle(), "gold"), 300);
    // Id 2001 can be used again: its refusal left 2000 as the last accepted one.
    r["gold"] = 140;
    EXPECT_EQ(process(r).ret(), 0);
}

TEST_F(BattleSyncHandlers, AResultBeyondWhatABattleHoldsIsRefusedAndTheBattleStays) {
    ASSERT_EQ(start().ret(), 0);
    // Where a list or text mixes a known code with an unknown one, such as "Leather,Nothing", the
    // known part must not be handed out either.
    const struct {
        const char* what;
        std::string data;
    } hostile[] = {
        {"money of 10^15", R"({"gold":30,"money":1000000000000000})"},
        {"negative gold", R"({"gold":-30,"money":0})"},
        {"negative money", R"({"gold":0,"money":-1})"},
        {"gold of 2^62", R"({"gold":4611686018427387904})"},
        {"soul of 1e300", R"({"soul":1e300})"},
        {"a fractional peach", R"({"peento1":0.5})"},
        {"revives past the ceiling", R"({"hero_resume":99999999999})"},
        {"a text count", R"({"gold":"30"})"},
        {"an item no table holds", R"({"drop":[{"code":"Bodhi"},{"code":"Nothing"}]})"},
        {"a hero fragment no table holds", R"({"m_hero":[{"code":"Nobody"}]})"},
        {"an equipment fragment no table holds", R"({"m_equip":"Leather,Nothing"})"},
        {"drops that are no list", R"({"drop":{"code":"Bodhi"}})"},
        {"not an object", R"([1,2])"},
        {"not json", "{nope"},
    };
    const Json before = player();
    for (const auto& h : hostile) {
        const Answer a = pve("result", {{"battle_id", "5"}, {"winner", "1"}, {"data", h.data}});
        EXPECT_EQ(a.ret(), 110) << h.what << " " << a.body;
        EXPECT_EQ(a.msg(), "error_para") << h.what;
        // An unchanged player also means the battle is still saved, which the next round and the
        // real win at the end rely on.
        EXPECT_EQ(player(), before) << h.what;
    }

    // A mission whose own table states a gold past the ceiling pays nothing either.
    server.editWorld([](testserver::World& w) {
        w.doc()["tables"]["mission"] = Json::array({{{"id", "5"}, {"gold", "1e15"}, {"exp", "10"}, {"layout", "......"}}});
    });
    // A new snapshot, taken after the edit, for the comparison below.
    const Json edited = player();
    EXPECT_EQ(pve("result", {{"battle_id", "5"}, {"winner", "1"}, {"data", R"({"gold":30})"}}).ret(), 110);
    EXPECT_EQ(player(), edited);

    // A real win's statistics are kept.
    server.editWorld([](testserver::World& w) { w.doc()["tables"].erase("mission"); });
    const Answer won = pve("result", {{"battle_id", "5"},
                                      {"winner", "1"},
                                      {"data", R"({"gold":30,"money":2,"soul":12,"drop":[{"code":"Eyebrow"}],)"
                                               R"("m_hero":[],"m_equip":"","hero_resume":0,"step":20})"}});
    ASSERT_EQ(won.ret(), 0) << won.body;
    // Mission 5's own 200: no step record brought gold.
    EXPECT_EQ(engine::jint(engine::jget(engine::jget(won.json, "gameover"), "items"), "gold"), 200);
}
