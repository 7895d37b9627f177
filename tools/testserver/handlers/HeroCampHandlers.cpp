// The hero camp: decomposing free heroes into the warehouse's experience pool and composing heroes
// from fragments. They read and change the player's members of RosterHandlers.cpp ("heroes", "team",
// "warehouse") and "hero_material" ([{"id", "code", "cname", "cost", "count", "level_type", "total"},
// ...], the universal fragment the row of code "Omnipotent"), the account's gold and society_team,
// and the world's settings.hero_exp_explode.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

constexpr std::string_view kUniversal = "Omnipotent";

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

// "3,5": the ids, each once; nothing when a piece is not a positive number.
std::vector<std::int64_t> idList(const std::string& text) {
    std::vector<std::int64_t> ids;
    std::set<std::int64_t> seen;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t at = text.find(',', start);
        const std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (piece.empty() || piece.size() > 12 || piece.find_first_not_of("0123456789") != std::string::npos) return {};
        const std::int64_t id = std::stoll(piece);
        if (id <= 0) return {};
        if (seen.insert(id).second) ids.push_back(id);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return ids;
}

bool inTeam(const Json& player, const std::string& uid) {
    for (const Json& member : engine::jlist(player, "team"))
        if (engine::jstr(member, "id") == uid) return true;
    return false;
}

bool inSocietyTeam(const Json& player, std::int64_t id) {
    const auto rows = engine::parseJson(engine::jstr(engine::jget(player, "user"), "society_team"));
    if (!rows || !rows->is_array()) return false;
    for (const Json& row : *rows)
        if (engine::jint(row, "id") == id) return true;
    return false;
}

bool wearsEquipment(const Json& hero) {
    for (int i = 1; i <= 6; ++i)
        if (!engine::jstr(hero, "equip_code" + std::to_string(i)).empty()) return true;
    return false;
}

// `hero` "3,5": bought heroes outside the team, wearing nothing and outside the society team leave
// the roster, and their summed exp times hero_exp_explode (cut toward zero) goes into the pool.
Reply explode(HandlerContext& c) {
    Json& player = *c.player();
    const auto ids = idList(c.request.str("hero"));
    if (ids.empty()) return Reply::fail(ret::kWarning, "error_para");
    Json& heroes = listMember(player, "heroes");
    std::set<std::int64_t> leaving;
    std::int64_t sum = 0;
    for (std::int64_t id : ids) {
        const Json* found = nullptr;
        for (const Json& hero : heroes)
            if (engine::jint(hero, "id") == id) found = &hero;
        if (!found) return Reply::fail(ret::kWarning, "error_para");
        if (engine::jint(*found, "use_count") != -1 || inTeam(player, engine::jstr(*found, "u_id")) ||
            wearsEquipment(*found) || inSocietyTeam(player, id))
            return Reply::fail(ret::kWarning, "hero_not_explode");
        sum += engine::jint(*found, "exp");
        leaving.insert(id);
    }
    const double rate = engine::jnum(engine::jget(c.world.doc(), "settings"), "hero_exp_explode");
    const double paid = std::trunc(static_cast<double>(sum) * rate);
    const std::int64_t exp = std::isfinite(paid) && paid > 0 && paid < 1e15 ? static_cast<std::int64_t>(paid) : 0;
    Json rest = Json::array();
    for (const Json& hero : heroes)
        if (!leaving.count(engine::jint(hero, "id"))) rest.push_back(hero);
    heroes = std::move(rest);
    Json& warehouse = objectMember(player, "warehouse");
    warehouse["exp"] = engine::jint(warehouse, "exp") + exp;
    return Reply::ok({{"exp", exp}});
}

// `code`: the fragments of that hero, universal ones making up a shortfall, and the record's cost
// in gold become a new level-1 bought hero of quality 1. A record left with no fragments goes.
Reply composeHero(HandlerContext& c) {
    Json& player = *c.player();
    const std::string code = c.request.str("code");
    Json& fragments = listMember(player, "hero_material");
    Json* record = nullptr;
    Json* universal = nullptr;
    for (Json& row : fragments) {
        const std::string rowCode = engine::jstr(row, "code");
        if (rowCode == kUniversal) universal = &row;
        else if (!code.empty() && rowCode == code && !record) record = &row;
    }
    if (!record) return Reply::fail(ret::kWarning, "error_para");
    const std::int64_t total = engine::jint(*record, "total");
    const std::int64_t own = engine::jint(*record, "count");
    const std::int64_t spare = universal ? engine::jint(*universal, "count") : 0;
    if (total <= 0 || own + spare < total) return Reply::fail(ret::kWarning, "not_enough_material");
    Json& user = objectMember(player, "user");
    const std::int64_t cost = engine::jint(*record, "cost");
    if (engine::jint(user, "gold") < cost) return Reply::fail(ret::kWarning, "not_enough_gold");

    const std::int64_t fromOwn = std::min(own, total);
    user["gold"] = engine::jint(user, "gold") - cost;
    (*record)["count"] = own - fromOwn;
    if (universal) (*universal)["count"] = spare - (total - fromOwn);
    Json rest = Json::array();
    for (const Json& row : fragments)
        if (engine::jstr(row, "code") == kUniversal || engine::jint(row, "count") > 0) rest.push_back(row);
    fragments = std::move(rest);

    const std::int64_t id = c.world.newHeroId();
    Json hero{{"id", id}, {"u_id", std::to_string(id)}, {"code", code}, {"level", 1},
              {"level_type", 1}, {"exp", 0},          {"use_count", -1}};
    for (int i = 1; i <= 6; ++i) hero["equip_code" + std::to_string(i)] = "";
    listMember(player, "heroes").push_back(std::move(hero));
    completeTask(player, "newbie_compose_hero");
    return Reply::ok({{"hero_id", id}, {"gold", engine::jint(user, "gold")}});
}

const HandlerRegistrar heroCampHandlers([](HandlerRegistry& r) {
    r.add({"hero", "explode", ""}, Method::Get, Access::Player, explode);
    r.add({"user", "compose_hero", ""}, Method::Get, Access::Player, composeHero);
});

}  // namespace

}  // namespace testserver
