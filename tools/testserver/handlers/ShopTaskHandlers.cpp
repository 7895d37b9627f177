// The shop's purchases, the five draws and the reward tasks. A player record keeps:
//
//   "tasks": {"newbie_battle": 0, "mission_normal": 2, "daily_login_gold": 27, ...}
//            0 completed and not claimed, any other value claimed; the daily logins hold the day of
//            the month of their last claim, the chapter rewards how many chapters have paid out
//
// The world keeps "lottery": {"seed": N, "pool": [prize...], "material": [prize...]}, a prize being
// {"kind": "hero" | "rent" | "fragment" | "good", "code", "level", "level_type", "use"}; each draw
// picks from the pool (the material draw from "material") with the seeded generator, whose state
// the world keeps, so a fixture draws the same prizes every run.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/Xml.h"
#include "testserver/HandlerRegistry.h"
#include "testserver/TestServer.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

// The largest count pvp takes in one request; the price is multiplied by that count, so without a
// bound the product could overflow.
constexpr std::int64_t kMaxSteps = 1000;
// A refill sets energy to this value, and an energy reward is cut off at it.
constexpr std::int64_t kEnergyCap = 120;

// Milliseconds since the epoch. A number in the world's "time" replaces the clock, so the daily
// logins and the energy price can be played on a fixed day.
std::int64_t now(HandlerContext& c) {
    const Json& fixed = engine::jget(c.world.doc(), "time");
    if (fixed.is_number()) return engine::asInt(fixed);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes milliseconds and breaks them down in the process's time zone, so a day changes at local
// midnight. localtime_r fills the caller's own struct and shares no buffer between calls.
std::tm localDate(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

// From 1 to 31, so a claimed daily login can't be mistaken for the 0 that marks a task completed
// and not claimed.
int dayOfMonth(HandlerContext& c) { return localDate(now(c)).tm_mday; }

// The full date rather than the day alone, so purchases made on the 5th of one month don't count
// on the 5th of the next.
std::string dateText(HandlerContext& c) {
    const std::tm tm = localDate(now(c));
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0: the values 124, 0, 5 give "2024-01-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

// Gives a reference into the record itself, so writing through it changes the player or the world.
// A member that is absent or of another type than `empty` is replaced by it, and what it held is
// lost.
Json& member(Json& owner, std::string_view name, const Json& empty) {
    Json& m = owner[std::string(name)];
    if (m.type() != empty.type()) m = empty;
    return m;
}
Json& object(Json& owner, std::string_view name) { return member(owner, name, Json::object()); }
Json& list(Json& owner, std::string_view name) { return member(owner, name, Json::array()); }

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Rows of an embedded table: each record's columns as texts.
Json assetRows(std::string_view file) {
    std::ifstream in(TestServer::defaultAssetsDir() + "/" + std::string(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Json rows = Json::array();
    const engine::XmlDocument doc = engine::XmlDocument::parse(text.str());
    // A document that does not parse gives an empty array, so the lookups built on it find nothing
    // instead of failing.
    if (!doc.ok()) return rows;
    for (const pugi::xml_node& record : doc.root().children()) {
        if (record.type() != pugi::node_element) continue;
        Json row = Json::object();
        // The element's name becomes the key; if a record has the same column twice, the later
        // text stays.
        for (const pugi::xml_node& column : record.children())
            if (column.type() == pugi::node_element) row[column.name()] = column.child_value();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The first offer with the code, or null, which the callers answer with "error_para". The pointer
// leads into the world's own shop list and holds only while that list is not changed.
const Json* shopOffer(HandlerContext& c, std::string_view code) {
    for (const Json& row : engine::jlist(c.world.doc(), "shop"))
        if (engine::jstr(row, "code") == code) return &row;
    return nullptr;
}

// ---- purchases

// Takes the price in money; false when the player has too little.
bool charge(Json& user, std::int64_t price) {
    // A balance equal to the price is enough: 100 at a price of 100 leaves 0. The callers charge
    // before they grant anything, so a refusal leaves the account as it was.
    if (engine::jint(user, "money") < price) return false;
    user["money"] = engine::jint(user, "money") - price;
    return true;
}

// One step of a capacity offer: its value added to the account field for its money.
Reply capacity(HandlerContext& c, std::string_view code, std::string_view field, bool answerField) {
    // The offer is looked up and paid for before the field grows. With `answerField` the answer
    // carries the new total under the field's name, otherwise it is a bare success.
    const Json* offer = shopOffer(c, code);
    if (!offer) return Reply::fail(ret::kWarning, "error_para");
    Json& user = object(*c.player(), "user");
    if (!charge(user, engine::jint(*offer, "money"))) return Reply::fail(ret::kWarning, "not_enough_money");
    const std::int64_t value = engine::jint(user, field) + engine::jint(*offer, "value");
    user[std::string(field)] = value;
    if (answerField) return Reply::ok({{std::string(field), value}});
    return Reply::ok();
}

Reply prisonerMax(HandlerContext& c) { return capacity(c, "prisoner_max", "prisoner_max", false); }
Reply equipMax(HandlerContext& c) { return capacity(c, "equip_max", "equip_max", false); }
// The one capacity whose new total is sent back in the answer.
Reply friendMax(HandlerContext& c) { return capacity(c, "friend_max", "friend_max", true); }
Reply slaveMax(HandlerContext& c) { return capacity(c, "slave_max", "slave_max", false); }
Reply furnaceMax(HandlerContext& c) { return capacity(c, "furnace_max", "furnace_max", false); }

// The energy refill: its price is the offer's money times the purchases of the day plus one.
Reply energyMax(HandlerContext& c) {
    const Json* offer = shopOffer(c, "energy_max");
    if (!offer) return Reply::fail(ret::kWarning, "error_para");
    Json& user = object(*c.player(), "user");
    const std::string today = dateText(c);
    // The count holds only for the date stored beside it. On a new day it is read as 0, so nothing
    // has to reset it at midnight.
    std::int64_t bought = engine::jstr(user, "buy_energy_date") == today ? engine::jint(user, "buy_energy_count") : 0;
    // At an offer of 10 the day's first refill costs 10, the second 20 and the third 30. Count and
    // date are written only once this is paid.
    if (!charge(user, engine::jint(*offer, "money") * (bought + 1))) return Reply::fail(ret::kWarning, "not_enough_money");
    user["buy_energy_count"] = bought + 1;
    user["buy_energy_date"] = today;
    // Set, not added: a refill ends at the cap whatever energy was left.
    user["energy"] = kEnergyCap;
    return Reply::ok();
}

Reply pvp(HandlerContext& c) {
    // The default 0 is out of range, so a request without a count is refused rather than taken as
    // one.
    const std::int64_t count = c.request.integer("count", 0);
    if (count < 1 || count > kMaxSteps) return Reply::fail(ret::kWarning, "error_para");
    const Json* offer = shopOffer(c, "pvp");
    if (!offer) return Reply::fail(ret::kWarning, "error_para");
    Json& user = object(*c.player(), "user");
    // The whole count is paid at once or not at all: 3 at a price of 5 needs 15, and with 14
    // nothing is bought.
    if (!charge(user, engine::jint(*offer, "money") * count)) return Reply::fail(ret::kWarning, "not_enough_money");
    user["pvp"] = engine::jint(user, "pvp") + count;
    return Reply::ok();
}

// ---- draws

// The world's generator: the next number from its kept seed.
std::uint32_t nextRandom(Json& lottery) {
    // The generator starts from 1 when the world has no seed.
    std::uint64_t seed = static_cast<std::uint64_t>(engine::jint(lottery, "seed", 1));
    // The unsigned product may wrap, which is well defined. The mask keeps 47 bits, so the state
    // fits a signed 64-bit number and is never negative when stored.
    seed = (seed * 6364136223846793005ULL + 1442695040888963407ULL) & 0x7fffffffffffULL;
    // Stored on each call, so the next number, in this draw or a later request, goes on from here.
    lottery["seed"] = static_cast<std::int64_t>(seed);
    // Drops the lowest 15 of the 47 bits and leaves 32. In a generator of this kind the low bits
    // repeat after short periods, which would show when the number is reduced to a small pool.
    return static_cast<std::uint32_t>(seed >> 15);
}

// Has to give the same row as the roster's heroRow, since both fill the one "heroes" list. The
// caller picks the id's form and the use count together: the plain id with -1 for an owned hero,
// "r_" and the id with a positive count for a rented one.
Json heroRow(std::int64_t id, std::string uid, const std::string& code, std::int64_t level, std::int64_t levelType,
             std::int64_t useCount) {
    Json row{{"id", id},          {"u_id", std::move(uid)}, {"code", code},          {"level", level},
             {"level_type", levelType}, {"exp", 0},         {"use_count", useCount}};
    for (int i = 1; i <= 6; ++i) row["equip_code" + std::to_string(i)] = "";
    return row;
}

// Grants one prize to the player and gives its entry of the prize list.
std::string grant(HandlerContext& c, const Json& prize) {
    Json& player = *c.player();
    const std::string kind = engine::jstr(prize, "kind");
    const std::string code = engine::jstr(prize, "code");
    const std::int64_t level = engine::jint(prize, "level", 1);
    const std::int64_t levelType = engine::jint(prize, "level_type", 1);
    // Entries read id:code:level:level_type:use, such as "12:SonGoku:5:2:-1". The last number is
    // -1 for an owned hero, the battles gained for a rented one, -2 for a fragment and 0 for a
    // good.
    const auto entry = [&](std::int64_t id, std::int64_t use) {
        return std::to_string(id) + ":" + code + ":" + std::to_string(level) + ":" + std::to_string(levelType) + ":" +
               std::to_string(use);
    };
    Json& heroes = list(player, "heroes");
    if (kind == "hero") {
        const std::int64_t id = c.world.newHeroId();
        heroes.push_back(heroRow(id, std::to_string(id), code, level, levelType, -1));
        return entry(id, -1);
    }
    if (kind == "rent") {
        // Three battles unless the prize says otherwise, and at least one: a rental stored with -1
        // would read as an owned hero.
        const std::int64_t use = std::max<std::int64_t>(engine::jint(prize, "use", 3), 1);
        for (Json& hero : heroes) {
            // A rental of the same code, level and level type is extended instead of added again.
            // The "r_" prefix keeps owned heroes out of the match.
            if (engine::jstr(hero, "u_id").rfind("r_", 0) == 0 && engine::jstr(hero, "code") == code &&
                engine::jint(hero, "level") == level && engine::jint(hero, "level_type") == levelType) {
                hero["use_count"] = engine::jint(hero, "use_count") + use;
                // Tells what was won, not what is left: a rental with 2 battles that gains 3 now
                // holds 5, and the entry says 3.
                return entry(engine::jint(hero, "id"), use);
            }
        }
        const std::int64_t id = c.world.newHeroId();
        heroes.push_back(heroRow(id, "r_" + std::to_string(id), code, level, levelType, use));
        return entry(id, use);
    }
    if (kind == "fragment") {
        Json& fragments = list(player, "hero_material");
        for (Json& row : fragments) {
            // Fragments are stacked, one row for each code, so a repeated prize raises the count
            // and keeps the row's id.
            if (engine::jstr(row, "code") != code) continue;
            row["count"] = engine::jint(row, "count") + 1;
            // A row whose id is below 1 is still answered with 1.
            return entry(std::max<std::int64_t>(engine::jint(row, "id"), 1), -2);
        }
        std::int64_t id = 1;
        // One above the highest id in the list: after 1 and 4 comes 5, and the first row gets 1.
        for (const Json& held : fragments) id = std::max(id, engine::jint(held, "id") + 1);
        fragments.push_back({{"id", id}, {"code", code}, {"cname", ""}, {"cost", 8000}, {"count", 1},
                             {"level_type", levelType}, {"total", 30}});
        return entry(id, -2);
    }
    Json& warehouse = object(player, "warehouse");
    // Any kind not handled above is a good. Its code is lowered so that the count lands under the
    // lower-case key the warehouse is read by.
    const std::string good = lower(code);
    warehouse[good] = engine::jint(warehouse, good) + 1;
    return entry(0, 0);
}

// `kind` does three jobs: it is the key of the price in the settings, its start picks the
// currency, and its end tells the number of prizes.
Reply draw(HandlerContext& c, std::string_view kind) {
    const bool friendship = kind.rfind("lottery_friendship", 0) == 0;
    // A name ending in "10" gives ten prizes. The price is not multiplied, as such a draw has a
    // price of its own.
    const std::int64_t count = kind.size() > 2 && kind.substr(kind.size() - 2) == "10" ? 10 : 1;
    const std::int64_t price = engine::jint(engine::jget(engine::jget(c.world.doc(), "settings"), "price"), kind);
    // A reference to the world's own object, not a copy, so that the seed nextRandom writes is
    // kept.
    Json& lottery = object(c.world.doc(), "lottery");
    // This one is a copy: nextRandom writes into the lottery object during the loop, and the
    // prizes being read must not depend on that.
    const Json pool = engine::jget(lottery, kind == "lottery_material" ? "material" : "pool");
    // Refused before any payment; an empty pool would also make the remainder below a division by
    // zero.
    if (!pool.is_array() || pool.empty()) return Reply::fail(ret::kWarning, "error_para");
    Json& user = object(*c.player(), "user");
    const std::string currency = friendship ? "friendship" : "money";
    if (engine::jint(user, currency) < price)
        return friendship ? Reply::fail(ret::kWarning, "not_enough_friendship")
                          : Reply::fail(ret::kWarning, "not_enough_money");
    user[currency] = engine::jint(user, currency) - price;
    std::string prizes;
    for (std::int64_t i = 0; i < count; ++i) {
        // The remainder is the index: 17 with a pool of 5 picks entry 2. The pool does not shrink,
        // so one draw of ten can give the same prize more than once.
        const Json& prize = pool[nextRandom(lottery) % pool.size()];
        prizes += grant(c, prize) + ",";
    }
    // Takes off the comma after the last prize.
    if (!prizes.empty()) prizes.pop_back();
    return Reply::ok({{"id", prizes}});
}

Reply lotteryMoney(HandlerContext& c) { return draw(c, "lottery_money"); }
Reply lotteryMoney10(HandlerContext& c) { return draw(c, "lottery_money10"); }
Reply lotteryMaterial(HandlerContext& c) { return draw(c, "lottery_material"); }
Reply lotteryFriendship(HandlerContext& c) { return draw(c, "lottery_friendship"); }
Reply lotteryFriendship10(HandlerContext& c) { return draw(c, "lottery_friendship10"); }

// ---- tasks

Reply userTask(HandlerContext& c) { return Reply::ok({{"item", object(*c.player(), "tasks")}}); }

// The table is read on the first call and kept until the process ends, so a later change of the
// file is not seen and the returned pointer stays good.
const Json* taskRow(std::string_view code) {
    static const Json rows = assetRows("data/task.xml");
    for (const Json& row : rows)
        if (engine::jstr(row, "code") == code) return &row;
    return nullptr;
}

// The chapter of each mission id of the main mission table; the last mission's id is its size.
struct Chapters {
    std::vector<std::int64_t> parentOf;  // index: mission id
    std::int64_t of(std::int64_t id) const {
        // An id outside the table gives 0, as does a gap in it, so callers may ask for the mission
        // after the last one.
        return id >= 1 && id < static_cast<std::int64_t>(parentOf.size()) ? parentOf[static_cast<size_t>(id)] : 0;
    }
    // Slot 0 belongs to no mission, hence the one less; a table without rows gives 0.
    std::int64_t lastMission() const { return static_cast<std::int64_t>(parentOf.size()) - 1; }
};

const Chapters& chapters() {
    static const Chapters table = [] {
        Chapters t;
        // Fills slot 0, so that a mission's id is its index.
        t.parentOf.push_back(0);
        for (const Json& row : assetRows("data/mission.xml")) {
            // A negative id is turned to 0 and lands in the slot that `of` never reads.
            const auto id = static_cast<size_t>(std::max<std::int64_t>(engine::jint(row, "id"), 0));
            // The rows may come in any order: the vector grows to the highest id met, and ids not
            // yet seen hold 0.
            if (id >= t.parentOf.size()) t.parentOf.resize(id + 1, 0);
            t.parentOf[id] = engine::jint(row, "parent");
        }
        return t;
    }();
    return table;
}

// Keeps one row for each code: an existing count is raised, and a row is added only for a code not
// yet held.
void addVit(Json& player, const std::string& code, std::int64_t n) {
    Json& vit = list(player, "vit");
    for (Json& row : vit) {
        if (engine::jstr(row, "code") != code) continue;
        row["count"] = engine::jint(row, "count") + n;
        return;
    }
    vit.push_back({{"code", code}, {"count", n}});
}

void payReward(Json& player, const std::string& reward) {
    // A reward is a kind, a colon and the rest: "money:500" pays 500. Without a colon the whole
    // text is the kind and the amount is 0.
    const size_t colon = reward.find(':');
    const std::string kind = reward.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : reward.substr(colon + 1);
    // A rest that is no number gives 0; a gift's rest is a word and does not use the amount.
    const std::int64_t amount = std::atoll(rest.c_str());
    Json& user = object(player, "user");
    if (kind == "money" || kind == "gold") {
        user[kind] = engine::jint(user, kind) + amount;
    } else if (kind == "energy") {
        // With 110 energy a reward of 30 ends at 120.
        user["energy"] = std::min(engine::jint(user, "energy") + amount, kEnergyCap);
    } else if (kind.rfind("peento", 0) == 0 || kind.rfind("phoenix", 0) == 0) {
        Json& warehouse = object(player, "warehouse");
        warehouse[kind] = engine::jint(warehouse, kind) + amount;
    } else if (kind == "gift") {
        // The word picks the level type of the beads, and each bead of that type is given once:
        // "gift:blue_evolve" gives one of every bead of type 3. An unknown word leaves 0, which
        // gives none.
        const std::int64_t quality = rest == "purple_evolve" ? 4 : rest == "blue_evolve" ? 3 : rest == "green_evolve" ? 2 : 0;
        static const Json beads = assetRows("data/vit.xml");
        for (const Json& bead : beads)
            if (quality > 0 && engine::jint(bead, "level_type") == quality) addVit(player, engine::jstr(bead, "code"), 1);
    } else if (kind == "green_elixir" || kind == "blue_elixir") {
        addVit(player, kind, amount);
    }
}

// A claim: the server decides itself whether the task is done and which tier is due.
Reply takeTask(HandlerContext& c) {
    const std::string code = c.request.str("code");
    const Json* row = taskRow(code);
    if (!row) return Reply::fail(ret::kWarning, "error_para");
    Json& player = *c.player();
    Json& tasks = object(player, "tasks");
    const Json& user = object(player, "user");
    // Kept apart from the value because a stored 0 means something, completed and not claimed,
    // which must not be confused with no entry at all.
    const bool held = tasks.contains(code);
    const std::int64_t value = engine::jint(tasks, code);
    std::int64_t claimed = 1;
    // A login needs no earlier completion. The day itself is stored: claimed on the 27th it holds
    // 27, and a second claim that day is refused.
    if (code.rfind("daily_login", 0) == 0) {
        if (value == dayOfMonth(c)) return Reply::fail(ret::kWarning, "task_is_taken");
        claimed = dayOfMonth(c);
    } else if (code == "mission_normal" || code == "mission_elite" || code == "mission_hero") {
        // A tier already paid is a claim made twice (another device, a stale list), not a bad request.
        const std::int64_t tier = c.request.integer("value", -1);
        if (tier >= 1 && tier <= value) return Reply::fail(ret::kWarning, "task_is_taken");
        // Tiers are paid strictly in turn. With 2 paid, 1 and 2 are already taken, 3 goes on, and
        // 4, 0 or a missing value is a bad request.
        if (tier != value + 1) return Reply::fail(ret::kWarning, "error_para");
        const Chapters& table = chapters();
        // What follows "mission_" is the key in the player's "missions"."max", so "mission_elite"
        // reads "elite".
        const std::string type = code.substr(std::string("mission_").size());
        const std::int64_t cleared = engine::jint(engine::jget(engine::jget(player, "missions"), "max"), type);
        // The last mission's chapter is the number of tiers there are; once that many are paid,
        // none is left.
        if (value >= table.of(table.lastMission())) return Reply::fail(ret::kWarning, "task_is_taken");
        // A chapter is done when the mission after the last cleared one belongs to a later
        // chapter. If chapter 1 ends at mission 10, then for the first tier 9 cleared is too few,
        // as mission 10 is still in chapter 1, and 10 is enough, as 11 is in chapter 2. The final
        // mission has none after it, so it is tested on its own.
        const bool done = cleared >= table.lastMission() || table.of(cleared + 1) > value + 1;
        if (!done) return Reply::fail(ret::kWarning, "task_not_finish");
        claimed = value + 1;
    } else if (code.rfind("player_level_", 0) == 0) {
        // These need no entry beforehand: the player's level is the proof, and an entry matters
        // only when it shows the reward as claimed.
        if (held && value != 0) return Reply::fail(ret::kWarning, "task_is_taken");
        // 13 is the length of "player_level_", so "player_level_10" asks for level 10.
        if (engine::jint(user, "level") < std::atoll(code.c_str() + 13)) return Reply::fail(ret::kWarning, "task_not_finish");
    } else {
        // Any other task must already be in the record, with 0.
        if (!held) return Reply::fail(ret::kWarning, "task_not_finish");
        if (value != 0) return Reply::fail(ret::kWarning, "task_is_taken");
    }
    tasks[code] = claimed;
    payReward(player, engine::jstr(*row, "reward"));
    return Reply::ok();
}

// The handlers use c.player() without testing it, so they have to be registered with
// Access::Player. The last part of each draw's route is also the name its handler gives to draw,
// and with it the key of its price.
const HandlerRegistrar shopTaskHandlers([](HandlerRegistry& r) {
    r.add({"system", "add", "prisoner_max"}, Method::Get, Access::Player, prisonerMax);
    r.add({"system", "add", "equip_max"}, Method::Get, Access::Player, equipMax);
    r.add({"system", "add", "friend_max"}, Method::Get, Access::Player, friendMax);
    r.add({"system", "add", "slave_max"}, Method::Get, Access::Player, slaveMax);
    r.add({"system", "add", "furnace_max"}, Method::Get, Access::Player, furnaceMax);
    r.add({"system", "add", "energy_max"}, Method::Get, Access::Player, energyMax);
    r.add({"system", "add", "pvp"}, Method::Get, Access::Player, pvp);
    r.add({"system", "add", "lottery_money"}, Method::Get, Access::Player, lotteryMoney);
    r.add({"system", "add", "lottery_money10"}, Method::Get, Access::Player, lotteryMoney10);
    r.add({"system", "add", "lottery_material"}, Method::Get, Access::Player, lotteryMaterial);
    r.add({"system", "add", "lottery_friendship"}, Method::Get, Access::Player, lotteryFriendship);
    r.add({"system", "add", "lottery_friendship10"}, Method::Get, Access::Player, lotteryFriendship10);
    r.add({"user", "task", ""}, Method::Get, Access::Player, userTask);
    r.add({"user", "take_task", ""}, Method::Get, Access::Player, takeTask);
});


// ---- recharge and the captive sale
//
// A player record keeps its recharge orders: "orders": [{"order", "code", "value", "status"}], the
// status "open" (ordered), "pending" (the store's notice of payment is on its way), "paid" (the
// store was paid; not yet credited), "credited" or "cancelled". Tests move an order to "pending"
// or "paid" where a store's payment is to be played.

// An order number nobody can guess: 128 random bits in hex.
std::string newOrderNumber() {
    static std::random_device device;
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminator. The padding with zeros keeps the number at 32
        // characters even when a value is small.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        text += part;
    }
    return text;
}

Json* orderOf(HandlerContext& c, std::string_view number) {
    // An empty number matches nothing, not even a row whose own number is empty.
    if (number.empty()) return nullptr;
    // Only this player's orders are searched, so another player's order number is answered as not
    // existing.
    for (Json& order : list(*c.player(), "orders"))
        if (engine::jstr(order, "order") == number) return &order;
    return nullptr;
}

Reply order(HandlerContext& c) {
    const Json* offer = shopOffer(c, c.request.str("code"));
    // Only offers of type 2 can be ordered.
    if (!offer || engine::jint(*offer, "type") != 2) return Reply::fail(ret::kWarning, "error_para");
    const std::string number = newOrderNumber();
    // The value is copied into the order, so what it credits does not follow a later change of the
    // shop list. No money moves yet.
    list(*c.player(), "orders")
        .push_back({{"order", number},
                    {"code", engine::jstr(*offer, "code")},
                    {"value", engine::jint(*offer, "value")},
                    {"status", "open"}});
    return Reply::ok({{"order", number}});
}

// The game's own accounts: the order's value credited once, the first recharge completed.
Reply exchange(HandlerContext& c) {
    Json* order = orderOf(c, c.request.str("order"));
    // Number and code must both fit the order; a mismatch gets the same answer as an unknown
    // number.
    if (!order || engine::jstr(*order, "code") != c.request.str("code")) return Reply::fail(ret::kWarning, "order_not_exist");
    const std::string status = engine::jstr(*order, "status");
    // This is what keeps an order from being credited twice, here or after checkExchangeMoney has
    // credited it.
    if (status == "credited") return Reply::fail(ret::kWarning, "order_exchanged");
    if (status == "cancelled") return Reply::fail(ret::kWarning, "order_not_exist");
    // The amount comes from the order as it was stored, not from the request.
    const std::int64_t value = engine::jint(*order, "value");
    (*order)["status"] = "credited";
    Json& user = object(*c.player(), "user");
    user["money"] = engine::jint(user, "money") + value;
    completeTask(*c.player(), "newbie_recharge");
    return Reply::ok({{"value", value}});
}

// The store build's payment left or failed: the order number comes as `code`.
Reply cancelOrder(HandlerContext& c) {
    Json* order = orderOf(c, c.request.str("code"));
    if (!order) return Reply::fail(ret::kWarning, "order_not_exist");
    // A paid or credited order keeps its status, and the answer is still a success, so a cancel
    // that comes late or twice does no harm.
    if (engine::jstr(*order, "status") == "open" || engine::jstr(*order, "status") == "pending") (*order)["status"] = "cancelled";
    return Reply::ok();
}

// The money of the paid orders not yet credited, credited now; -1 while a payment is on its way.
Reply checkExchangeMoney(HandlerContext& c) {
    std::int64_t money = 0;
    bool pending = false;
    for (Json& order : list(*c.player(), "orders")) {
        const std::string status = engine::jstr(order, "status");
        if (status == "pending") pending = true;
        if (status != "paid") continue;
        // The sum and the status change together, so the next call passes this order over.
        money += engine::jint(order, "value");
        order["status"] = "credited";
    }
    // Credited money is answered before a pending payment: with one order of 60 paid and another
    // pending the answer is 60, and the next call gives -1 if nothing has changed.
    if (money > 0) {
        Json& user = object(*c.player(), "user");
        user["money"] = engine::jint(user, "money") + money;
        completeTask(*c.player(), "newbie_recharge");
        return Reply::ok({{"money", money}});
    }
    return Reply::ok({{"money", pending ? -1 : 0}});
}

// The creatures' prices, from the monster table.
std::int64_t creaturePrice(const std::string& code) {
    static const Json rows = assetRows("data/monster.xml");
    // Only the table's side is lowered, so `code` has to come in lower case. The -1 for an unknown
    // creature sets it apart from one whose price is 0.
    for (const Json& row : rows)
        if (lower(engine::jstr(row, "code")) == code) return std::atoll(engine::jstr(row, "sale").c_str());
    return -1;
}

// "ids": "peento1:2,exp:350,sapodilla:1"; the holdings are checked and the gold worked out here.
Reply salePrisoner(HandlerContext& c) {
    const std::string ids = c.request.str("ids");
    if (ids.empty()) return Reply::fail(ret::kWarning, "error_para");
    Json& player = *c.player();
    Json& warehouse = object(player, "warehouse");
    // Sums the amounts of a code named more than once: "peento1:2,peento1:3" is tested as 5, where
    // each part alone would pass with only 3 held.
    std::map<std::string, std::int64_t> sold;
    std::istringstream parts(ids);
    for (std::string part; std::getline(parts, part, ',');) {
        const size_t colon = part.find(':');
        if (colon == std::string::npos || colon == 0) return Reply::fail(ret::kWarning, "error_para");
        const std::string code = part.substr(0, colon);
        const std::string amount = part.substr(colon + 1);
        // Digits only, so no negative amount can add to the holdings, and at most nine of them, so
        // the conversion can't overflow.
        if (amount.empty() || amount.size() > 9 || amount.find_first_not_of("0123456789") != std::string::npos)
            return Reply::fail(ret::kWarning, "error_para");
        // "exp" is let through without a table price because it is paid by the rate from the
        // settings.
        if (code != "exp" && creaturePrice(code) < 0) return Reply::fail(ret::kWarning, "error_para");
        sold[code] += std::atoll(amount.c_str());
    }
    // The rate may be a fraction, so it is read as a double; without a number in the settings exp
    // brings no gold.
    const double rate = engine::jget(engine::jget(c.world.doc(), "settings"), "exp_to_gold").is_number()
                            ? engine::jget(engine::jget(c.world.doc(), "settings"), "exp_to_gold").get<double>()
                            : 0;
    std::int64_t gold = 0;
    for (const auto& [code, amount] : sold) {
        if (engine::jint(warehouse, code) < amount) return Reply::fail(ret::kWarning, "prisoner_not_enough");
        // The exp part is rounded down once, on its summed amount: 351 at a rate of 0.5 gives 175.
        gold += code == "exp" ? static_cast<std::int64_t>(std::floor(static_cast<double>(amount) * rate))
                              : creaturePrice(code) * amount;
    }
    // Each amount has been checked against its holding by now, so no count falls below 0.
    for (const auto& [code, amount] : sold) warehouse[code] = engine::jint(warehouse, code) - amount;
    Json& user = object(player, "user");
    user["gold"] = engine::jint(user, "gold") + gold;
    return Reply::ok({{"gold", gold}});
}

const HandlerRegistrar rechargeRegistrar([](HandlerRegistry& r) {
    r.add({"user", "order", ""}, Method::Get, Access::Player, order);
    r.add({"user", "exchange", ""}, Method::Get, Access::Player, exchange);
    r.add({"user", "cancel_order", ""}, Method::Get, Access::Player, cancelOrder);
    r.add({"user", "check_exchange_money", ""}, Method::Get, Access::Player, checkExchangeMoney);
    r.add({"user", "sale_prisoner", ""}, Method::Get, Access::Player, salePrisoner);
});
}  // namespace

}  // namespace testserver
