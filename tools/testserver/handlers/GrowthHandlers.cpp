// Hero growth: hero/upgrade feeds warehouse goods to one of the player's own heroes.
//
//   hero        the hero's id; it must be an owned hero (use_count -1) of the player
//   ids         "exp:250" or "sapodilla:2,peento1:1": the pool's amount, or units of a creature kind
//               of the monster table (worth its `exp` each); the warehouse must hold them
//   exp         the experience fed; it must be what `ids` is worth
//   hero_level  the level reached: from the hero's level up to what its experience and the fed
//               experience reach in the hero level table, and never past its quality's level_max
//
// The gold is floor(exp x settings.upgrade_per_gold). On success the goods leave the warehouse, the
// gold is taken and the hero keeps the level and the experience (at its cap, the cap's total from
// the hero level table: nothing fed beyond it is kept). Anything else is 110 and changes nothing.

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/DataTables.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

constexpr const char* kColumns[] = {"white", "green", "blue", "purple", "orange", "golden"};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

bool digits(const std::string& text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The experience one unit of a creature gives; -1 for a code the monster table lacks.
std::int64_t creatureExp(HandlerContext& c, const std::string& code) {
    const Json rows = tableRows(c, "monster", "data/monster.xml");
    for (const Json& row : engine::asList(rows))
        if (lower(engine::jstr(row, "code")) == code) return engine::jint(row, "exp");
    return -1;
}

std::int64_t levelMax(HandlerContext& c, std::int64_t levelType) {
    for (const Json& row : engine::jlist(engine::jget(c.world.doc(), "settings"), "hero_level_type"))
        if (engine::jint(row, "level_type") == levelType) return engine::jint(row, "level_max");
    return 0;
}

// The experience total that completes the level, in the quality's column.
std::int64_t threshold(HandlerContext& c, std::int64_t levelType, std::int64_t level) {
    if (level <= 0 || levelType < 1 || levelType > 6) return 0;
    const Json rows = tableRows(c, "hero_level", "data/hero_level.xml");
    for (const Json& row : engine::asList(rows))
        if (engine::jint(row, "level") == level) return engine::jint(row, kColumns[levelType - 1]);
    return 0;
}

// The level a total reaches: a total at a level's threshold already counts as the next level.
std::int64_t reached(HandlerContext& c, std::int64_t levelType, std::int64_t total) {
    std::int64_t level = 1;
    while (level < 1000) {
        const std::int64_t next = threshold(c, levelType, level);
        if (next <= 0 || next > total) break;
        ++level;
    }
    return level;
}

Reply upgrade(HandlerContext& c) {
    Json& player = *c.player();
    Json* hero = nullptr;
    for (Json& row : player["heroes"])
        if (engine::jint(row, "id") == c.request.integer("hero", -1) && engine::jint(row, "use_count") == -1) hero = &row;
    if (!hero) return Reply::fail(ret::kWarning, "error_para");

    std::map<std::string, std::int64_t> fed;
    std::int64_t exp = 0;
    std::istringstream parts(c.request.str("ids"));
    for (std::string part; std::getline(parts, part, ',');) {
        const size_t colon = part.find(':');
        if (colon == std::string::npos || colon == 0 || !digits(part.substr(colon + 1)))
            return Reply::fail(ret::kWarning, "error_para");
        const std::string code = part.substr(0, colon);
        const std::int64_t amount = std::atoll(part.substr(colon + 1).c_str());
        const std::int64_t each = code == "exp" ? 1 : creatureExp(c, code);
        if (each < 0) return Reply::fail(ret::kWarning, "error_para");
        fed[code] += amount;
        exp += each * amount;
    }
    if (fed.empty() || !c.request.has("exp") || c.request.integer("exp", -1) != exp)
        return Reply::fail(ret::kWarning, "error_para");
    Json& warehouse = player["warehouse"];
    if (!warehouse.is_object()) warehouse = Json::object();
    for (const auto& [code, amount] : fed)
        if (engine::jint(warehouse, code) < amount) return Reply::fail(ret::kWarning, "prisoner_not_enough");

    const std::int64_t levelType = engine::jint(*hero, "level_type", 1);
    const std::int64_t cap = levelMax(c, levelType);
    const std::int64_t level = c.request.integer("hero_level", -1);
    const std::int64_t current = engine::jint(*hero, "level", 1);
    const std::int64_t most = std::min(cap, std::max(current, reached(c, levelType, engine::jint(*hero, "exp") + exp)));
    if (level < current || level > most) return Reply::fail(ret::kWarning, "error_para");

    const Json& rate = engine::jget(engine::jget(c.world.doc(), "settings"), "upgrade_per_gold");
    const auto gold = static_cast<std::int64_t>(std::floor(static_cast<double>(exp) * (rate.is_number() ? rate.get<double>() : 0)));
    Json& user = player["user"];
    if (engine::jint(user, "gold") < gold) return Reply::fail(ret::kWarning, "not_enough_gold");

    for (const auto& [code, amount] : fed) warehouse[code] = engine::jint(warehouse, code) - amount;
    user["gold"] = engine::jint(user, "gold") - gold;
    (*hero)["level"] = level;
    (*hero)["exp"] = level >= cap ? threshold(c, levelType, cap - 1) : engine::jint(*hero, "exp") + exp;
    completeTask(player, "newbie_upgrade");
    // The game counts the level of the white cap, whatever the hero's own quality.
    if (level == levelMax(c, 1)) completeTask(player, "newbie_hero_upgrade_max");
    return Reply::ok();
}

const HandlerRegistrar growthHandlers([](HandlerRegistry& r) {
    r.add({"hero", "upgrade", ""}, Method::Get, Access::Player, upgrade);
});

}  // namespace

}  // namespace testserver
