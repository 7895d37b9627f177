// The player's heroes and team, the captive warehouse, the tavern's sale and rent lists with their
// purchases, the unlocked heroes, the shop list and the roster capacity purchase. A player record
// keeps them under its own members:
//
//   "heroes":    [{"id": 1, "u_id": "1", "code": "SonGoku", "level": 5, "level_type": 2, "exp": 300,
//                  "use_count": -1, "equip_code1": "Eyebrow", ..., "equip_code6": ""}, ...]
//                 use_count -1 owned, N > 0 rented with N battles left; rented heroes' u_id is "r_" + id
//   "team":      [{"id": "1", "code": "SonGoku", "x": 0, "y": 0}, ...]   as the last set_team2 sent it
//   "warehouse": {"exp": 250, "sapodilla": 1, "peento1": 2, ...}          counts, absent ones 0
//   "unlock":    ["SonGoku", ...]                                         hero codes unlocked for sale
//   "tavern":    {"buy": {"time": T, "item": [...]}, "rent": {...}}       the lists of the day, made
//                 from the world's "tavern" when missing or older than a day, or on a paid renewal
//
// The world keeps "shop" (the shop list every player gets) and "tavern" ({"buy": [entries], "rent":
// [entries]}, each entry {"code", "level", "level_type", "cost"}: a sale price in money, a rent in gold).

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/BattleSync.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

constexpr std::int64_t kDay = 86'400'000;
// Far above what the game asks for in one purchase, and small enough that no price overflows.
constexpr std::int64_t kMaxCapacitySteps = 1000;
constexpr std::int64_t kGridColumns = 6;

std::int64_t now(HandlerContext& c) {
    const Json& fixed = engine::jget(c.world.doc(), "time");
    if (fixed.is_number()) return engine::asInt(fixed);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Json& listMember(Json& owner, std::string_view name) {
    Json& list = owner[std::string(name)];
    if (!list.is_array()) list = Json::array();
    return list;
}

Json& objectMember(Json& owner, std::string_view name) {
    Json& obj = owner[std::string(name)];
    if (!obj.is_object()) obj = Json::object();
    return obj;
}

std::vector<std::string> splitCodes(const std::string& text) {
    std::vector<std::string> codes;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t at = text.find(',', start);
        std::string code = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!code.empty()) codes.push_back(std::move(code));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return codes;
}

Json heroRow(std::int64_t id, std::string uid, const std::string& code, std::int64_t level, std::int64_t levelType,
             std::int64_t useCount) {
    Json row{{"id", id},     {"u_id", std::move(uid)}, {"code", code},      {"level", level},
             {"level_type", levelType}, {"exp", 0},    {"use_count", useCount}};
    for (int i = 1; i <= 6; ++i) row["equip_code" + std::to_string(i)] = "";
    return row;
}

// ---- heroes and team

Reply userHero(HandlerContext& c) { return Reply::ok({{"item", listMember(*c.player(), "heroes")}}); }

// A whole number from `low` to `high`, as a number or its text.
bool cellWithin(const Json& v, std::int64_t low, std::int64_t high) {
    std::int64_t n = 0;
    if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!(d >= static_cast<double>(low) && d <= static_cast<double>(high)) || d != static_cast<double>(static_cast<std::int64_t>(d)))
            return false;
        n = static_cast<std::int64_t>(d);
    } else if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (error != std::errc() || end != text.data() + text.size()) return false;
    } else {
        return false;
    }
    return n >= low && n <= high;
}

// A member stands on one of the grid's six columns, on a row some mission's layout has: a
// formation's row, or in a battle the row it has reached.
Reply setTeam(HandlerContext& c) {
    Json& player = *c.player();
    const auto rows = engine::parseJson(c.request.str("team"));
    if (!rows || !rows->is_array() || rows->size() > 6) return Reply::fail(ret::kWarning, "error_para");
    const Json& heroes = listMember(player, "heroes");
    const std::int64_t lastRow = std::max<std::int64_t>(tallestLayout(c), 4) - 1;
    Json team = Json::array();
    for (const Json& row : *rows) {
        const std::string id = engine::jstr(row, "id");
        bool owned = false;
        for (const Json& hero : heroes) owned = owned || engine::jstr(hero, "u_id") == id;
        if (!owned) return Reply::fail(ret::kWarning, "error_para");
        if (!cellWithin(engine::jget(row, "x"), 0, kGridColumns - 1) || !cellWithin(engine::jget(row, "y"), 0, lastRow))
            return Reply::fail(ret::kWarning, "error_para");
        team.push_back({{"id", id}, {"code", engine::jstr(row, "code")}, {"x", engine::jint(row, "x")},
                        {"y", engine::jint(row, "y")}});
    }
    player["team"] = std::move(team);
    return Reply::ok();
}

// ---- warehouse and unlocked heroes

Reply userWarehouse(HandlerContext& c) {
    Json& player = *c.player();
    const Json& w = objectMember(player, "warehouse");
    Json item{{"user_id", playerId(player)}};
    for (const char* code : {"exp", "sapodilla", "peento1", "peento2", "peento3", "phoenix1", "phoenix2", "phoenix3"})
        item[code] = engine::jint(w, code);
    return Reply::ok({{"item", item}});
}

Reply unlockHero(HandlerContext& c) {
    std::string codes;
    for (const Json& code : listMember(*c.player(), "unlock")) {
        if (!codes.empty()) codes += ",";
        codes += engine::asStr(code);
    }
    return Reply::ok({{"item", {{"hero_code", codes}}}});
}

// An unlock for gold: the price is the server setting "unlock_hero"; the code joins what
// user_unlock_hero answers (once).
Reply unlockForGold(HandlerContext& c) {
    const std::string code = c.request.str("hero_code");
    if (code.empty() || code.find(',') != std::string::npos) return Reply::fail(ret::kWarning, "error_para");
    Json& player = *c.player();
    Json& user = objectMember(player, "user");
    const std::int64_t price = engine::jint(engine::jget(c.world.doc(), "settings"), "unlock_hero");
    if (engine::jint(user, "gold") < price) return Reply::fail(ret::kWarning, "not_enough_gold");
    user["gold"] = engine::jint(user, "gold") - price;
    Json& unlocked = listMember(player, "unlock");
    bool held = false;
    for (const Json& known : unlocked) held = held || engine::asStr(known) == code;
    if (!held) unlocked.push_back(code);
    return Reply::ok();
}

// ---- tavern

Json freshList(HandlerContext& c, std::string_view kind) {
    Json item = Json::array();
    for (const Json& entry : engine::jlist(engine::jget(c.world.doc(), "tavern"), kind)) {
        item.push_back({{"code", engine::jstr(entry, "code")},
                        {"u_id", "pub_" + std::to_string(c.world.nextId("pub"))},
                        {"level", engine::jint(entry, "level", 1)},
                        {"level_type", engine::jint(entry, "level_type", 1)},
                        {"cost", engine::jint(entry, "cost")}});
    }
    return {{"time", now(c)}, {"item", std::move(item)}};
}

// The list of the day: made anew when the player has none or it is a day old.
Json& tavernList(HandlerContext& c, std::string_view kind, bool renew) {
    Json& tavern = objectMember(*c.player(), "tavern");
    Json& list = tavern[std::string(kind)];
    if (renew || !list.is_object() || now(c) - engine::jint(list, "time") >= kDay) list = freshList(c, kind);
    return list;
}

Reply listAnswer(const Json& list) {
    return Reply::ok({{"time", engine::jint(list, "time")}, {"item", engine::jget(list, "item")}});
}

Reply heroPubs(HandlerContext& c) { return listAnswer(tavernList(c, "buy", false)); }
Reply heroPubsRent(HandlerContext& c) { return listAnswer(tavernList(c, "rent", false)); }

// A paid renewal: the price in money is the server setting of that name.
Reply renewal(HandlerContext& c, std::string_view kind, std::string_view priceKey) {
    Json& user = objectMember(*c.player(), "user");
    const std::int64_t price = engine::jint(engine::jget(engine::jget(c.world.doc(), "settings"), "money"), priceKey);
    if (engine::jint(user, "money") < price) return Reply::fail(ret::kWarning, "not_enough_money");
    user["money"] = engine::jint(user, "money") - price;
    return listAnswer(tavernList(c, kind, true));
}

Reply refreshHeroPubs(HandlerContext& c) { return renewal(c, "buy", "refresh_hero_pubs"); }
Reply refreshHeroPubsRent(HandlerContext& c) { return renewal(c, "rent", "refresh_hero_pubs_rent"); }

// The entries of the codes, each taken once, from the list of the day; empty when one is missing.
std::vector<Json> takeEntries(Json& item, const std::vector<std::string>& codes) {
    std::vector<Json> taken;
    Json rest = item;
    for (const std::string& code : codes) {
        bool found = false;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            if (engine::jstr(*it, "code") != code) continue;
            taken.push_back(*it);
            rest.erase(it);
            found = true;
            break;
        }
        if (!found) return {};
    }
    item = std::move(rest);
    return taken;
}

// Takes the heroes named by `hero_code` off the tavern list of that kind and charges their summed
// cost in the currency; the list and the account are changed only when the whole purchase goes
// through. The refusal, when there is one, is the answer (`tooLittle` when the currency runs short).
struct Purchase {
    std::vector<Json> taken;
    std::optional<Reply> refusal;
};
Purchase takePaid(HandlerContext& c, std::string_view kind, const std::string& currency, const Reply& tooLittle) {
    const auto codes = splitCodes(c.request.str("hero_code"));
    if (codes.empty()) return {{}, Reply::fail(ret::kWarning, "error_para")};
    Json& list = tavernList(c, kind, false);
    Json item = engine::jget(list, "item");
    auto taken = takeEntries(item, codes);
    if (taken.empty()) return {{}, Reply::fail(ret::kWarning, "no_hero")};
    std::int64_t price = 0;
    for (const Json& e : taken) price += engine::jint(e, "cost");
    Json& user = objectMember(*c.player(), "user");
    if (engine::jint(user, currency) < price) return {{}, tooLittle};
    user[currency] = engine::jint(user, currency) - price;
    list["item"] = std::move(item);
    return {std::move(taken), std::nullopt};
}

Reply buyHero(HandlerContext& c) {
    Purchase bought = takePaid(c, "buy", "money", Reply::fail(ret::kWarning, "not_enough_money"));
    if (bought.refusal) return *bought.refusal;
    const auto& taken = bought.taken;
    Json& player = *c.player();
    std::string pieces;
    Json& heroes = listMember(player, "heroes");
    for (const Json& e : taken) {
        const std::int64_t id = c.world.newHeroId();
        const std::string code = engine::jstr(e, "code");
        heroes.push_back(heroRow(id, std::to_string(id), code, engine::jint(e, "level", 1),
                                 engine::jint(e, "level_type", 1), -1));
        pieces += std::to_string(id) + ":" + code + ",";
    }
    completeTask(player, "newbie_buy_hero");
    return Reply::ok({{"item", {{"hero_id", pieces}}}});
}

Reply hireHero(HandlerContext& c) {
    Purchase rented = takePaid(c, "rent", "gold", Reply::fail(ret::kWarning, "not_enough_gold"));
    if (rented.refusal) return *rented.refusal;
    const auto& taken = rented.taken;
    Json& player = *c.player();
    std::string pieces;
    Json& heroes = listMember(player, "heroes");
    for (const Json& e : taken) {
        const std::string code = engine::jstr(e, "code");
        const std::int64_t level = engine::jint(e, "level", 1), levelType = engine::jint(e, "level_type", 1);
        // A rented hero of the same kind takes three more battles; owned heroes never do.
        Json* same = nullptr;
        for (Json& hero : heroes) {
            if (engine::jstr(hero, "u_id").rfind("r_", 0) == 0 && engine::jstr(hero, "code") == code &&
                engine::jint(hero, "level") == level && engine::jint(hero, "level_type") == levelType) {
                same = &hero;
                break;
            }
        }
        std::int64_t id;
        if (same) {
            (*same)["use_count"] = engine::jint(*same, "use_count") + 3;
            id = engine::jint(*same, "id");
        } else {
            id = c.world.newHeroId();
            heroes.push_back(heroRow(id, "r_" + std::to_string(id), code, level, levelType, 3));
        }
        pieces += std::to_string(id) + ":" + code + ":" + std::to_string(level) + ":" + std::to_string(levelType) + ",";
    }
    completeTask(player, "newbie_rent_hero");
    return Reply::ok({{"id", pieces}});
}

// ---- shop

Reply shopList(HandlerContext& c) {
    const Json& shop = engine::jget(c.world.doc(), "shop");
    return Reply::ok({{"item", shop.is_array() ? shop : Json::array()}});
}

Reply heroMax(HandlerContext& c) {
    // One step unless told; a count that does not read as a whole number is refused, not taken as 1.
    const std::int64_t count = c.request.has("count") ? c.request.integer("count", 0) : 1;
    if (count < 1 || count > kMaxCapacitySteps) return Reply::fail(ret::kWarning, "error_para");
    const Json* offer = nullptr;
    for (const Json& row : engine::jlist(c.world.doc(), "shop"))
        if (engine::jstr(row, "code") == "hero_max") offer = &row;
    if (!offer) return Reply::fail(ret::kWarning, "error_para");
    Json& user = objectMember(*c.player(), "user");
    const std::int64_t price = engine::jint(*offer, "money") * count;
    if (engine::jint(user, "money") < price) return Reply::fail(ret::kWarning, "not_enough_money");
    user["money"] = engine::jint(user, "money") - price;
    user["hero_max"] = engine::jint(user, "hero_max") + engine::jint(*offer, "value") * count;
    return Reply::ok();
}

const HandlerRegistrar rosterHandlers([](HandlerRegistry& r) {
    r.add({"user", "user_hero", ""}, Method::Get, Access::Player, userHero);
    r.add({"user", "set_team2", ""}, Method::Get, Access::Player, setTeam);
    r.add({"user", "user_warehouse", ""}, Method::Get, Access::Player, userWarehouse);
    r.add({"user", "user_unlock_hero", ""}, Method::Get, Access::Player, unlockHero);
    r.add({"user", "unlock_hero", ""}, Method::Get, Access::Player, unlockForGold);
    r.add({"user", "buy_hero", ""}, Method::Get, Access::Player, buyHero);
    r.add({"user", "hire_hero", ""}, Method::Get, Access::Player, hireHero);
    r.add({"hero", "hero_pubs", ""}, Method::Get, Access::Player, heroPubs);
    r.add({"hero", "hero_pubs_rent", ""}, Method::Get, Access::Player, heroPubsRent);
    r.add({"hero", "refresh_hero_pubs", ""}, Method::Get, Access::Player, refreshHeroPubs);
    r.add({"hero", "refresh_hero_pubs_rent", ""}, Method::Get, Access::Player, refreshHeroPubsRent);
    r.add({"system", "", "shop"}, Method::Get, Access::Player, shopList);
    r.add({"system", "add", "hero_max"}, Method::Get, Access::Player, heroMax);
});

}  // namespace

}  // namespace testserver
