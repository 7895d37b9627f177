// The alchemy stoves: the six stove requests of path "pvp". A player record keeps its stoves:
//
//   "stoves": [{"id", "created", "elixir_code", "elixir_count", "fire", "fire_time", "furnace", "loss",
//               "slave": "[103]", "time", "user_id",
//               "events": [{"evident", "event", "user_id", "name", "value", "time"}],
//               "fired": {"<user id>": <ms of that player's last fire>},
//               "thieves": [<user ids that stole>]}]
//
// Stoves are dated and timed by the world's clock (`time`, else now), with the game's furnace and
// recipe tables (`tables.furnace` / `tables.smeltery_elixir` of the world, else the embedded ones)
// and the settings society.slave_efficiency, furnace.fire_minus_time, furnace.fire_money (the
// owner's fire) and furnace.fire_gold (a friend's fire). furnace.fire_interval (seconds, default 0)
// is the least time between two fires of one player on one stove. A stove's slaves are the
// player's slave relations (league.relations, status 1 while they work at it).
//
// Refusals: 110 with error_para, stove_not_exist, stove_exist, level_not_enough, furnace_not_enough,
// slave_not_exist, slave_is_working, not_enough_material, not_enough_gold, not_enough_money,
// not_friend, time_not_over, fire_not_allowed; and ret 0 with fire_add_interval, steal_yet,
// elixir_token (the stove was collected) and not_enough_elixir (half of it is gone).

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "testserver/HandlerRegistry.h"
#include "testserver/League.h"
#include "testserver/handlers/DataTables.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;
namespace lg = league;

// Most slaves on one stove; createStove refuses a list of seven with error_para.
constexpr int kMaxSlaves = 6;
// A ceiling above the player's own furnace_max: a value of 8 there still allows six stoves.
constexpr int kMaxStoves = 6;

// Read from the world's document at each call, so a changed setting also affects the remaining
// time of stoves already burning.
const Json& settings(HandlerContext& c, std::string_view group) {
    return engine::jget(engine::jget(c.world.doc(), "settings"), group);
}

// Fractions are cut toward zero: a setting of 2.9 counts as 2.
std::int64_t settingInt(HandlerContext& c, std::string_view group, std::string_view key, std::int64_t def = 0) {
    return static_cast<std::int64_t>(std::trunc(engine::asNum(engine::jget(settings(c, group), key), def)));
}

// Gives a copy of the first matching row, so callers may keep it however long the table from
// tableRows lives. No match gives an empty optional, which callers must test before reading.
std::optional<Json> rowOf(HandlerContext& c, std::string_view table, std::string_view file, std::string_view column,
                          std::string_view value) {
    for (const Json& row : tableRows(c, table, file))
        if (engine::jstr(row, column) == value) return row;
    return std::nullopt;
}

std::optional<Json> kindOf(HandlerContext& c, std::string_view code) {
    return rowOf(c, "furnace", "data/furnace.xml", "code", code);
}

std::optional<Json> recipeOf(HandlerContext& c, std::string_view code) {
    return rowOf(c, "smeltery_elixir", "data/smeltery_elixir.xml", "elixir_code", code);
}

// Text that does not parse, or is not a list, gives no slaves: remainingOf then takes off no time
// for them and getElixir sets no one free.
std::vector<std::int64_t> slavesOf(const Json& stove) {
    std::vector<std::int64_t> out;
    const auto parsed = engine::parseJson(engine::jstr(stove, "slave"));
    if (!parsed || !parsed->is_array()) return out;
    for (const Json& id : *parsed) out.push_back(engine::asInt(id));
    return out;
}

// The reverse of slavesOf: 103 and 104 become "[103,104]", and no ids become "[]".
std::string slaveText(const std::vector<std::int64_t>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
    return text + "]";
}

// Remaining milliseconds of a stove by the world's clock, as the game counts them; 0 or less is
// finished (so is a stove that cannot be timed).
std::int64_t remainingOf(HandlerContext& c, const Json& stove) {
    const auto kind = kindOf(c, engine::jstr(stove, "furnace"));
    const auto recipe = recipeOf(c, engine::jstr(stove, "elixir_code"));
    if (!kind || !recipe) return 0;
    const double efficiency = engine::jnum(*kind, "efficiency");
    // Guards the division below. Written as a negated comparison so that a NaN is caught along
    // with zero and negative values.
    if (!(efficiency > 0)) return 0;
    // Minutes of work less the slaves' help, in milliseconds. With recipe time 10, count 6,
    // efficiency 2 and two slaves at slave_efficiency 5: (10 * 6 / 2 - 5 * 2) * 60000 = 1200000.
    const double total = (engine::jnum(*recipe, "time") * engine::jnum(stove, "elixir_count") / efficiency -
                          static_cast<double>(settingInt(c, "society", "slave_efficiency")) *
                              static_cast<double>(slavesOf(stove).size())) *
                         60 * 1000;
    // When the slaves' help covers the whole work, the stove is finished from the start.
    if (!(total >= 1)) return 0;
    // Each fire takes off fire_minus_time minutes: three fires at 2 minutes make 360000 ms.
    const double fire = engine::jnum(stove, "fire") * static_cast<double>(settingInt(c, "furnace", "fire_minus_time")) * 60 * 1000;
    const auto made = lg::parseDate(engine::jstr(stove, "created"));
    // A creation date that cannot be read counts as no time passed; such a stove gets nearer its
    // end through fires alone.
    const double elapsed = made ? static_cast<double>(lg::now(c.world) - *made) : 0;
    const double withFire = std::trunc(total) - fire;
    // The minimum matters when the world's clock stands before the creation date. Elapsed is then
    // negative, say -60000, and without the cap 1200000 would grow to 1260000.
    return static_cast<std::int64_t>(std::min(withFire - elapsed, withFire));
}

Json& stovesOf(Json& player) { return lg::listOf(player, "stoves"); }

// Leaves out events, fired and thieves, so neither the owner nor a friend gets them with the
// stove; getElixirEvent answers the events. The slaves stay as text, "[]" when absent.
Json rowForGame(const Json& stove) {
    return Json{{"id", engine::jint(stove, "id")},
                {"created", engine::jstr(stove, "created")},
                {"elixir_code", engine::jstr(stove, "elixir_code")},
                {"elixir_count", engine::jint(stove, "elixir_count")},
                {"fire", engine::jint(stove, "fire")},
                {"fire_time", engine::jstr(stove, "fire_time")},
                {"furnace", engine::jstr(stove, "furnace")},
                {"loss", engine::jint(stove, "loss")},
                {"slave", engine::jstr(stove, "slave", "[]")},
                {"time", engine::jint(stove, "time")},
                {"user_id", engine::jint(stove, "user_id")}};
}

Json stoveRows(Json& player) {
    Json rows = Json::array();
    for (const Json& stove : stovesOf(player)) rows.push_back(rowForGame(stove));
    return rows;
}

// A look-up: a player without stoves is left without the member.
Json* stoveById(Json& player, std::int64_t id) {
    // Membership is tested first because indexing a mutable object by a missing key would add it.
    // The pointer returned leads into the player's own list, so it must not be used after a stove
    // is added to or erased from that list.
    if (!player.is_object() || !player.contains("stoves") || !player["stoves"].is_array()) return nullptr;
    for (Json& stove : player["stoves"])
        if (engine::jint(stove, "id") == id) return &stove;
    return nullptr;
}

// Looks in the caller's own list alone; being listed by the other player is not enough.
bool isFriend(Json& me, std::int64_t other) {
    for (const Json& f : engine::jlist(me, "friends"))
        if (engine::jint(f, "user_id") == other) return true;
    return false;
}

// Relations belong to the world, not to a player's record, so createStove and getElixir change the
// same rows that other players' requests read.
Json& relationsOf(HandlerContext& c) { return lg::listOf(lg::objectOf(c.world.doc(), "league"), "relations"); }

// The order of the ids matters: master first, then slave. The pointer leads to the stored row, so
// callers can set its status through it.
Json* relationOf(HandlerContext& c, std::int64_t master, std::int64_t slave) {
    for (Json& r : relationsOf(c))
        if (engine::jint(r, "master") == master && engine::jint(r, "slave") == slave) return &r;
    return nullptr;
}

std::string nameOf(const Json& player) { return engine::jstr(engine::jget(player, "user"), "name"); }

// The actor is the player who fired or stole, who may not be the stove's owner. The value is the
// number of elixirs taken: 1 for a theft, 0 for a fire.
void addEvent(HandlerContext& c, Json& stove, std::string_view event, const Json& actor, std::int64_t value) {
    lg::listOf(stove, "events")
        .push_back(Json{{"evident", c.world.nextId("stove_event")},
                        {"event", event},
                        {"user_id", playerId(actor)},
                        {"name", nameOf(actor)},
                        {"value", value},
                        {"time", lg::dateText(lg::now(c.world))}});
}

// The product into the player's stores: peento3 into the warehouse, an elixir into the item stock.
void store(Json& player, const std::string& code, std::int64_t n) {
    // Keeps a stove with nothing left from adding an empty row to the stock.
    if (n <= 0) return;
    if (code == "peento3") {
        Json& warehouse = lg::objectOf(player, "warehouse");
        warehouse[code] = engine::jint(warehouse, code) + n;
        return;
    }
    Json& vit = lg::listOf(player, "vit");
    // Adds to the first row with this code, 4 and 2 making 6; a new row is appended when none has
    // it.
    for (Json& row : vit) {
        if (engine::jstr(row, "code") == code) {
            row["count"] = engine::jint(row, "count") + n;
            return;
        }
    }
    vit.push_back(Json{{"code", code}, {"count", n}});
}

// ---- handlers

Reply myStove(HandlerContext& c) {
    Json* me = c.player();
    return Reply::ok({{"item", stoveRows(*me)}});
}

Reply getStove(HandlerContext& c) {
    Json* me = c.player();
    const std::int64_t id = c.request.integer("user_id", -1);
    Json* other = c.world.player(id);
    // An unknown or absent user_id is answered here, before friendship is looked at.
    if (!other) return Reply::fail(ret::kWarning, "error_para");
    if (!isFriend(*me, id)) return Reply::fail(ret::kWarning, "not_friend");
    return Reply::ok({{"item", stoveRows(*other)}});
}

// Works in two halves: every refusal comes before the first charge or status change, so a refused
// request costs the player nothing. Keep new checks above the warehouse deduction.
Reply createStove(HandlerContext& c) {
    Json* me = c.player();
    Json& user = lg::objectOf(*me, "user");
    const std::int64_t self = playerId(*me);
    const std::string furnace = c.request.str("stove_code");
    const std::string elixir = c.request.str("elixir_code");
    const std::int64_t count = c.request.integer("elixir_count", 0);
    const auto kind = kindOf(c, furnace);
    const auto recipe = recipeOf(c, elixir);
    // kind and recipe are dereferenced from here on, so they are tested first. The count must lie
    // between 1 and the furnace's elixir_max.
    if (!kind || !recipe || count < 1 || count > engine::jint(*kind, "elixir_max"))
        return Reply::fail(ret::kWarning, "error_para");
    const auto parsed = engine::parseJson(c.request.str("slave"));
    // The slaves arrive as the text of a list, such as "[103,104]"; a stove needs at least one.
    if (!parsed || !parsed->is_array() || parsed->empty() || parsed->size() > kMaxSlaves)
        return Reply::fail(ret::kWarning, "error_para");
    std::vector<std::int64_t> slaves;
    // A repeated id is refused, since "[103,103]" would shorten the time twice while occupying one
    // slave.
    for (const Json& id : *parsed) {
        const std::int64_t s = engine::asInt(id, -1);
        if (std::find(slaves.begin(), slaves.end(), s) != slaves.end()) return Reply::fail(ret::kWarning, "error_para");
        slaves.push_back(s);
    }
    if (engine::jint(user, "level") < engine::jint(*kind, "unlock_lv")) return Reply::fail(ret::kWarning, "level_not_enough");
    Json& stoves = stovesOf(*me);
    // One stove for each furnace code at a time; the code is free again once getElixir removes the
    // stove.
    for (const Json& s : stoves)
        if (engine::jstr(s, "furnace") == furnace) return Reply::fail(ret::kWarning, "stove_exist");
    // The new stove is counted in: with furnace_max 3 and three stoves standing, 4 > 3 refuses.
    if (static_cast<std::int64_t>(stoves.size()) + 1 > std::min<std::int64_t>(engine::jint(user, "furnace_max"), kMaxStoves))
        return Reply::fail(ret::kWarning, "furnace_not_enough");
    // All slaves are checked before any is set to work, so a refusal at the second cannot leave
    // the first marked as working.
    for (std::int64_t s : slaves) {
        const Json* r = relationOf(c, self, s);
        if (!r) return Reply::fail(ret::kWarning, "slave_not_exist");
        if (engine::jint(*r, "status") == 1) return Reply::fail(ret::kWarning, "slave_is_working");
    }
    const std::string material = engine::jstr(*recipe, "material_code");
    // Material and gold grow with the count, while the furnace's price is paid once per stove.
    // With material_count 3, a count of 5 needs 15.
    const std::int64_t needed = engine::jint(*recipe, "material_count") * count;
    Json& warehouse = lg::objectOf(*me, "warehouse");
    if (engine::jint(warehouse, material) < needed) return Reply::fail(ret::kWarning, "not_enough_material");
    const std::int64_t gold = engine::jint(*recipe, "gold") * count;
    if (engine::jint(user, "gold") < gold) return Reply::fail(ret::kWarning, "not_enough_gold");
    const std::int64_t money = engine::jint(*kind, "price");
    if (engine::jint(user, "money") < money) return Reply::fail(ret::kWarning, "not_enough_money");

    warehouse[material] = engine::jint(warehouse, material) - needed;
    user["gold"] = engine::jint(user, "gold") - gold;
    user["money"] = engine::jint(user, "money") - money;
    // Dereferenced without a test because the loop above found a relation for each of these ids.
    for (std::int64_t s : slaves) (*relationOf(c, self, s))["status"] = 1;
    // The same sum as in remainingOf, but in minutes: time 7, count 3, efficiency 2 and one slave
    // at 1 give 10.5 - 1 = 9.5, stored as 9. The stored value is for the answers; remainingOf
    // works the time out afresh.
    const double minutes = engine::jnum(*recipe, "time") * static_cast<double>(count) / engine::jnum(*kind, "efficiency") -
                           static_cast<double>(settingInt(c, "society", "slave_efficiency")) * static_cast<double>(slaves.size());
    // The slave text is rebuilt from the parsed ids, so slavesOf reads back just what was checked.
    // fire and loss start at 0, as remainingOf and getElixir count up from there.
    stoves.push_back(Json{{"id", c.world.nextId("stove")},
                          {"created", lg::dateText(lg::now(c.world))},
                          {"elixir_code", elixir},
                          {"elixir_count", count},
                          {"fire", 0},
                          {"fire_time", ""},
                          {"furnace", furnace},
                          {"loss", 0},
                          {"slave", slaveText(slaves)},
                          {"time", static_cast<std::int64_t>(std::max(0.0, std::trunc(minutes)))},
                          {"user_id", self},
                          {"events", Json::array()},
                          {"fired", Json::object()},
                          {"thieves", Json::array()}});
    completeTask(*me, "newbie_smeltery_elixir");
    return Reply::ok();
}

// The stove is looked up under the named owner, who may be the caller. The caller pays in either
// case, in money for an own stove and in gold for a friend's.
Reply addFire(HandlerContext& c) {
    Json* me = c.player();
    Json& user = lg::objectOf(*me, "user");
    const std::int64_t self = playerId(*me);
    const std::int64_t ownerId = c.request.integer("smeltery_user_id", -1);
    Json* owner = c.world.player(ownerId);
    Json* stove = owner ? stoveById(*owner, c.request.integer("smeltery_id", -1)) : nullptr;
    // An unknown owner and an unknown stove get the same answer.
    if (!stove) return Reply::fail(ret::kWarning, "stove_not_exist");
    const bool own = ownerId == self;
    if (!own && !isFriend(*me, ownerId)) return Reply::fail(ret::kWarning, "not_friend");
    const std::int64_t step = settingInt(c, "furnace", "fire_minus_time") * 60 * 1000;
    const std::int64_t remaining = remainingOf(c, *stove);
    // At least one full step must be left after the fire, so the stove needs two steps now. With
    // fire_minus_time 5 a step is 300000 ms: 600000 remaining is allowed, 599999 is not.
    if (remaining <= 0 || remaining - step < step) return Reply::fail(ret::kWarning, "fire_not_allowed");
    const std::int64_t now = lg::now(c.world);
    Json& fired = lg::objectOf(*stove, "fired");
    const std::string key = std::to_string(self);
    // The wait is kept per player and stove, and a first fire has no entry to wait for. With an
    // interval of 60 seconds and a last fire at 1000000, 1059999 is refused and 1060000 passes.
    const std::int64_t interval = settingInt(c, "furnace", "fire_interval") * 1000;
    if (fired.contains(key) && now - engine::jint(fired, key) < interval) return Reply::fail(ret::kOk, "fire_add_interval");
    const std::string currency = own ? "money" : "gold";
    const std::int64_t price = settingInt(c, "furnace", own ? "fire_money" : "fire_gold");
    if (engine::jint(user, currency) < price) {
        if (own) return Reply::fail(ret::kWarning, "not_enough_money");
        return Reply::fail(ret::kWarning, "not_enough_gold");
    }
    // The charge comes after the last refusal, so a fire that is turned down is free.
    user[currency] = engine::jint(user, currency) - price;
    // Four records of one fire: fired serves the interval check, fire is what remainingOf counts,
    // and time and fire_time are for the answers. The stored time stops at 0, so 3 minutes less 5
    // gives 0.
    fired[key] = now;
    (*stove)["fire"] = engine::jint(*stove, "fire") + 1;
    (*stove)["time"] = std::max<std::int64_t>(0, engine::jint(*stove, "time") - settingInt(c, "furnace", "fire_minus_time"));
    (*stove)["fire_time"] = lg::dateText(now);
    addEvent(c, *stove, "add_fire", *me, 0);
    return Reply::ok({{"time", engine::jint(*stove, "time")}, {"fire", engine::jint(*stove, "fire")}});
}

// The request names a stove but no owner, so the caller's stoves are searched first and then
// everyone's. A match at home collects and removes the stove; a match elsewhere steals one elixir
// and leaves it standing.
Reply getElixir(HandlerContext& c) {
    Json* me = c.player();
    const std::int64_t self = playerId(*me);
    const std::int64_t id = c.request.integer("smeltery_id", -1);
    if (Json* own = stoveById(*me, id)) {
        if (remainingOf(c, *own) > 0) return Reply::fail(ret::kWarning, "time_not_over");
        // Thefts are taken off the yield: a count of 10 with a loss of 3 gives 7.
        const std::int64_t n = std::max<std::int64_t>(0, engine::jint(*own, "elixir_count") - engine::jint(*own, "loss"));
        store(*me, engine::jstr(*own, "elixir_code"), n);
        // Frees the slaves for another stove; without this createStove would keep answering
        // slave_is_working. A relation that has ended meanwhile is skipped.
        for (std::int64_t s : slavesOf(*own))
            if (Json* r = relationOf(c, self, s)) (*r)["status"] = 0;
        Json& mine = stovesOf(*me);
        // own points into this same list, so its distance from the first element is its index. The
        // erase must stay last, because own is invalid afterwards.
        mine.erase(mine.begin() + (own - &mine[0]));
        return Reply::ok({{"item", n}});
    }
    // The first player holding the id decides the answer; friendship is checked before the stove's
    // time, so a stranger learns nothing of its state.
    for (Json& other : c.world.doc()["players"]) {
        Json* stove = stoveById(other, id);
        if (!stove) continue;
        if (!isFriend(*me, playerId(other))) return Reply::fail(ret::kWarning, "not_friend");
        if (remainingOf(c, *stove) > 0) return Reply::fail(ret::kWarning, "time_not_over");
        Json& thieves = lg::listOf(*stove, "thieves");
        // One theft per player and stove. This refusal and the next carry ret kOk, unlike the
        // warnings above.
        for (const Json& t : thieves)
            if (engine::asInt(t) == self) return Reply::fail(ret::kOk, "steal_yet");
        const std::int64_t count = engine::jint(*stove, "elixir_count"), loss = engine::jint(*stove, "loss");
        // Stealing stops once half the count, rounded down, is left: of 10 elixirs 5 can go, of 7
        // it is 4, since 7 / 2 is 3. A single elixir can be taken, as 1 is above 0.
        if (count - loss <= count / 2) return Reply::fail(ret::kOk, "not_enough_elixir");
        (*stove)["loss"] = loss + 1;
        // Recorded together with the loss, so the same player is stopped by the check above next
        // time.
        thieves.push_back(self);
        store(*me, engine::jstr(*stove, "elixir_code"), 1);
        addEvent(c, *stove, "steal", *me, 1);
        return Reply::ok({{"item", 1}});
    }
    // Collected by its owner meanwhile.
    return Reply::fail(ret::kOk, "elixir_token");
}

// Searches the caller's own stoves, so a friend's events are not answered. The events are stored
// inside the stove and go with it when it is collected; the answer is then stove_not_exist.
Reply getElixirEvent(HandlerContext& c) {
    Json* me = c.player();
    Json* stove = stoveById(*me, c.request.integer("smeltery_id", -1));
    if (!stove) return Reply::fail(ret::kWarning, "stove_not_exist");
    Json rows = Json::array();
    // Rows come out in the order they were added. Stored events do not carry their stove's id, so
    // it is filled in from the stove itself.
    for (const Json& e : lg::listOf(*stove, "events"))
        rows.push_back(Json{{"event", engine::jstr(e, "event")},
                            {"name", engine::jstr(e, "name")},
                            {"evident", engine::jint(e, "evident")},
                            {"smeltery_id", engine::jint(*stove, "id")},
                            {"user_id", engine::jint(e, "user_id")},
                            {"value", engine::jint(e, "value")},
                            {"time", engine::jstr(e, "time")}});
    return Reply::ok({{"item", rows}});
}

// Access::Player matters here: each of these handlers uses c.player() without a null test. All six
// are registered as Get, including those that change the world.
const HandlerRegistrar stoveHandlers([](HandlerRegistry& r) {
    r.add({"pvp", "my_stove", ""}, Method::Get, Access::Player, myStove);
    r.add({"pvp", "get_stove", ""}, Method::Get, Access::Player, getStove);
    r.add({"pvp", "create_stove", ""}, Method::Get, Access::Player, createStove);
    r.add({"pvp", "add_fire", ""}, Method::Get, Access::Player, addFire);
    r.add({"pvp", "get_elixir", ""}, Method::Get, Access::Player, getElixir);
    r.add({"pvp", "get_elixir_event", ""}, Method::Get, Access::Player, getElixirEvent);
});

}  // namespace

}  // namespace testserver
