// Entering a mission battle and settling one without playing it, and saving a hero's equipment.
//
//   battle/pve start   code, mission_type, level, vit: the mission's battles of the day (the player's
//                      "missions.counts" of the type) reach the settings' mission.battle: a success
//                      whose message is mission_count_max; otherwise the count rises by one, the battle is
//                      saved as the player's "battle" {"mission", "mission_type", "vit"} and the answer
//                      is {"ret":0,"battle_id":N}.
//   battle/pve mopup   mission_code, mission_type: only a mission won before (stars above 0 on the
//                      type) under the day's cap, else 110 "error_para"; the count rises, the
//                      type's energy is taken, the mission's table gold with the stars' bonus
//                      (settings star.gold<N> x gold) and its exp are paid to the player, the level
//                      rises as far as the experience reaches, the team's rented heroes have a
//                      battle less, and the answer carries
//                      {"gameover": {"winner", "star_count", "items": {..., "drop": [], ...}}}.
//   hero/hero_equip    hero (id), ids (six codes in the order weapon, shield, treasure, hat, robe,
//                      shoe, empty fields for empty slots): each code must be of its slot and be
//                      spare in the bag or worn by that hero, else 110 "error_para"; the hero's
//                      equip_code1..6 take the codes and the bag's counts follow (a kind that falls
//                      to 0 keeps its row; a kind taken off that had no row gets one).

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/BattleSync.h"
#include "testserver/handlers/DataTables.h"
#include "testserver/handlers/TaskStates.h"
#include "testserver/handlers/Texts.h"

namespace testserver {

namespace {

using engine::Json;

constexpr int kSlots = 6;
// The slot type of each request position.
constexpr int kSlotTypes[kSlots] = {1, 4, 6, 5, 2, 3};

Json& missions(Json& player) {
    if (!player["missions"].is_object()) player["missions"] = Json::object();
    return player["missions"];
}

// "id:count," pairs into a map, and back.
std::map<std::int64_t, std::int64_t> pairs(const std::string& text) {
    std::map<std::int64_t, std::int64_t> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const size_t colon = piece.find(':');
        if (colon != std::string::npos) {
            try {
                out[std::stoll(piece.substr(0, colon))] = std::stoll(piece.substr(colon + 1));
            } catch (...) {
            }
        }
        start = end + 1;
    }
    return out;
}

std::string text(const std::map<std::int64_t, std::int64_t>& values) {
    std::string out;
    for (const auto& [id, n] : values) out += std::to_string(id) + ":" + std::to_string(n) + ",";
    return out;
}

std::string typeKey(const std::string& type) {
    return type == "elite" || type == "hero" ? type : "normal";
}

std::int64_t cap(HandlerContext& c) {
    return engine::jint(engine::jget(engine::jget(c.world.doc(), "settings"), "mission"), "battle", 0);
}

std::int64_t countOf(Json& player, const std::string& type, std::int64_t mission) {
    const auto counts = pairs(engine::jstr(engine::jget(missions(player), "counts"), typeKey(type)));
    const auto found = counts.find(mission);
    return found == counts.end() ? 0 : found->second;
}

void raiseCount(Json& player, const std::string& type, std::int64_t mission) {
    Json& counts = missions(player)["counts"];
    if (!counts.is_object()) counts = Json::object();
    auto values = pairs(engine::jstr(counts, typeKey(type)));
    ++values[mission];
    counts[typeKey(type)] = text(values);
}

// The player-level rows by level.
std::map<std::int64_t, Json> levelRows(HandlerContext& c) {
    std::map<std::int64_t, Json> rows;
    for (const Json& row : tableRows(c, "user_level", "data/user_level.xml")) rows[engine::jint(row, "level")] = row;
    return rows;
}

// The level the account's experience reaches (a level ends at its row's exp), with the capacities
// grown by the table's steps from the level held to the level reached and that level's energy.
void levelUp(HandlerContext& c, Json& user) {
    const auto rows = levelRows(c);
    if (rows.empty()) return;
    const std::int64_t from = engine::jint(user, "level", 1);
    std::int64_t level = from;
    const std::int64_t exp = engine::jint(user, "exp");
    while (rows.count(level) && rows.count(level + 1) && exp >= engine::jint(rows.at(level), "exp")) ++level;
    if (level == from || !rows.count(from)) return;
    const Json& before = rows.at(from);
    const Json& after = rows.at(level);
    user["level"] = level;
    const auto grow = [&](const char* field, const char* column) {
        user[field] = engine::jint(user, field) + engine::jint(after, column) - engine::jint(before, column);
    };
    grow("hero_max", "hero");
    grow("prisoner_max", "prisoner");
    grow("friend_max", "friend");
    grow("equip_max", "equip");
    user["leadership"] = engine::jint(after, "leadership");
    user["energy"] = std::min<std::int64_t>(engine::jint(user, "energy") + engine::jint(after, "energy"), 120);
}

Reply pveStart(HandlerContext& c) {
    Json& player = *c.player();
    const std::int64_t mission = c.request.integer("code");
    const std::string type = c.request.str("mission_type");
    if (mission <= 0) return Reply::fail(ret::kWarning, "error_para");
    if (!soundText(type, TextUse::Name) || !soundText(c.request.str("vit"), TextUse::Name))
        return Reply::fail(ret::kWarning, "error_para");
    // Activity missions are not counted by the day.
    if (type != "activity" && countOf(player, type, mission) >= cap(c))
        return Reply::fail(ret::kOk, "mission_count_max");
    if (type != "activity") raiseCount(player, type, mission);
    const std::int64_t id = engine::jint(player, "battle_counter", 0) + 1;
    player["battle_counter"] = id;
    player["battle"] = {{"mission", mission}, {"mission_type", type}, {"vit", c.request.str("vit")}};
    seedBattle(c, player["battle"]);
    return Reply::ok({{"battle_id", id}});
}

Reply pveMopUp(HandlerContext& c) {
    Json& player = *c.player();
    const std::int64_t mission = c.request.integer("mission_code");
    const std::string type = c.request.str("mission_type");
    if (mission <= 0 || type == "activity") return Reply::fail(ret::kWarning, "error_para");
    const auto stars = pairs(engine::jstr(engine::jget(missions(player), "stars"), typeKey(type)));
    const auto star = stars.find(mission);
    if (star == stars.end() || star->second <= 0) return Reply::fail(ret::kWarning, "error_para");
    if (countOf(player, type, mission) >= cap(c)) return Reply::fail(ret::kWarning, "error_para");

    std::int64_t gold = 0, exp = 0;
    for (const Json& row : tableRows(c, "mission", "data/mission.xml"))
        if (engine::jint(row, "id") == mission) {
            gold = engine::jint(row, "gold");
            exp = engine::jint(row, "exp");
            break;
        }
    raiseCount(player, type, mission);
    spendRentedUses(player);
    Json& user = player["user"];
    // What the result window applies: the type's energy, the gold with the stars' bonus, the
    // experience and the levels it reaches.
    const Json& settings = engine::jget(c.world.doc(), "settings");
    const std::int64_t energy = engine::jint(engine::jget(settings, "mission"), typeKey(type) + "_energy", 0);
    user["energy"] = std::max<std::int64_t>(engine::jint(user, "energy") - energy, 0);
    const double factor = engine::jnum(engine::jget(settings, "star"), "gold" + std::to_string(star->second), 0);
    const std::int64_t bonus = static_cast<std::int64_t>(std::floor(factor * static_cast<double>(gold)));
    user["gold"] = engine::jint(user, "gold") + gold + bonus;
    user["exp"] = engine::jint(user, "exp") + exp;
    levelUp(c, user);
    Json items = {{"money", 0},   {"gold", gold},     {"exp", exp},        {"level", engine::jint(user, "level")},
                  {"soul", 0},    {"sapodilla", 0},   {"peento1", 0},      {"peento2", 0},
                  {"peento3", 0}, {"phoenix1", 0},    {"phoenix2", 0},     {"phoenix3", 0},
                  {"drop", Json::array()}, {"material", Json::array()}, {"equip_material", ""}, {"hero", ""}};
    Json gameover = {{"winner", engine::jint(user, "id")}, {"star_count", star->second}, {"items", items}};
    return Reply::ok({{"gameover", gameover}});
}

std::vector<std::string> sixFields(const std::string& ids) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t at = ids.find(',', start);
        fields.push_back(ids.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return fields;
}

Reply heroEquip(HandlerContext& c) {
    Json& player = *c.player();
    const std::int64_t heroId = c.request.integer("hero");
    const std::vector<std::string> codes = sixFields(c.request.str("ids"));
    if (codes.size() != kSlots) return Reply::fail(ret::kWarning, "error_para");
    Json* hero = nullptr;
    if (player["heroes"].is_array())
        for (Json& row : player["heroes"])
            if (engine::jint(row, "id") == heroId) hero = &row;
    if (!hero) return Reply::fail(ret::kWarning, "error_para");

    std::map<std::string, int> slotOf;
    for (const Json& row : tableRows(c, "equip", "data/equip.xml"))
        slotOf[engine::jtext(row, "code")] = static_cast<int>(engine::jint(row, "equip_type"));
    if (!player["equip"].is_array()) player["equip"] = Json::array();
    Json& bag = player["equip"];

    // What the hero may wear: the bag's spare pieces and what it wears now.
    std::map<std::string, std::int64_t> available;
    for (const Json& row : bag) available[engine::jtext(row, "code")] += engine::jint(row, "count");
    for (int i = 1; i <= kSlots; ++i) {
        const std::string worn = engine::jtext(*hero, "equip_code" + std::to_string(i));
        if (!worn.empty()) ++available[worn];
    }
    std::map<std::string, std::int64_t> wanted;
    for (int i = 0; i < kSlots; ++i) {
        const std::string& code = codes[static_cast<size_t>(i)];
        if (code.empty()) continue;
        const auto slot = slotOf.find(code);
        if (slot == slotOf.end() || slot->second != kSlotTypes[i]) return Reply::fail(ret::kWarning, "error_para");
        ++wanted[code];
    }
    for (const auto& [code, n] : wanted)
        if (available[code] < n) return Reply::fail(ret::kWarning, "error_para");

    // Equipment is put on when a slot takes a piece it did not wear; taking pieces off is not.
    bool putOn = false;
    for (int i = 0; i < kSlots; ++i) {
        const std::string& code = codes[static_cast<size_t>(i)];
        putOn = putOn || (!code.empty() && code != engine::jtext(*hero, "equip_code" + std::to_string(i + 1)));
    }
    for (int i = 0; i < kSlots; ++i) (*hero)["equip_code" + std::to_string(i + 1)] = codes[static_cast<size_t>(i)];
    if (putOn) completeTask(player, "newbie_equip");
    std::int64_t nextId = 0;
    for (const Json& row : bag) nextId = std::max(nextId, engine::jint(row, "id"));
    for (const auto& [code, n] : available) {
        const std::int64_t spare = n - (wanted.count(code) ? wanted[code] : 0);
        bool found = false;
        for (Json& row : bag)
            if (engine::jtext(row, "code") == code) {
                row["count"] = spare;
                found = true;
                break;
            }
        if (!found && spare > 0) bag.push_back({{"id", ++nextId}, {"code", code}, {"count", spare}});
    }
    return Reply::ok();
}

const HandlerRegistrar battleEntryHandlers([](HandlerRegistry& r) {
    r.add({"battle", "start", "pve"}, Method::Get, Access::Player, pveStart);
    r.add({"battle", "mopup", "pve"}, Method::Get, Access::Player, pveMopUp);
    r.add({"hero", "hero_equip", ""}, Method::Get, Access::Player, heroEquip);
});

}  // namespace

void applyLevelUp(HandlerContext& c, engine::Json& user) { levelUp(c, user); }

void spendRentedUses(engine::Json& player) {
    if (!player.is_object() || !player["heroes"].is_array()) return;
    for (const engine::Json& member : engine::jlist(player, "team"))
        for (engine::Json& hero : player["heroes"])
            if (engine::jtext(hero, "u_id") == engine::jtext(member, "id") && engine::jint(hero, "use_count") > 0)
                hero["use_count"] = engine::jint(hero, "use_count") - 1;
}

}  // namespace testserver
