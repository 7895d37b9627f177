// Hero evolution.
//
// hero/vit      hero: one of the player's heroes. Answers `item`: the evolution items of that hero's
//               next step (the item table's rows whose level_type is the hero's quality + 1, the two
//               hero rows left out), each {code, count, use_count, level_type} with the player's count
//               ("vit" of the player record; 0 when none is owned).
// hero/evolve   hero: "id" for a white, green or blue hero, paid with every item of its next step
//               (each at least its table `count`); "id,copy,...,elixir" for a purple or orange hero,
//               paid with exactly as many copies as the "purple_hero" or "orange_hero" row asks (other
//               heroes of the player with the same code, quality and level, not in the team) and the
//               "orange_elixir" or "gold_elixir" at its table `count`. The hero must stand at its
//               quality's level_max, and the player must hold the quality's `gold` of
//               settings.hero_level_type. On success the items, the copies and the gold are spent and
//               the hero keeps the next quality, with the experience total of its level - 1 in the
//               new quality's column of the hero level table. Anything else is 110 and changes nothing.

#include <algorithm>
#include <set>
#include <sstream>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/DataTables.h"
#include "testserver/handlers/TaskStates.h"

namespace testserver {

namespace {

using engine::Json;

constexpr const char* kColumns[] = {"white", "green", "blue", "purple", "orange", "golden"};

bool heroRow(const std::string& code) { return code == "purple_hero" || code == "orange_hero"; }

const Json* settingOf(HandlerContext& c, std::int64_t levelType) {
    for (const Json& row : engine::jlist(engine::jget(c.world.doc(), "settings"), "hero_level_type"))
        if (engine::jint(row, "level_type") == levelType) return &row;
    return nullptr;
}

std::int64_t threshold(HandlerContext& c, std::int64_t levelType, std::int64_t level) {
    if (level <= 0 || levelType < 1 || levelType > 6) return 0;
    const Json rows = tableRows(c, "hero_level", "data/hero_level.xml");
    for (const Json& row : engine::asList(rows))
        if (engine::jint(row, "level") == level) return engine::jint(row, kColumns[levelType - 1]);
    return 0;
}

Json* ownHero(Json& player, std::int64_t id) {
    if (!player["heroes"].is_array()) return nullptr;
    for (Json& row : player["heroes"])
        if (engine::jint(row, "id") == id) return &row;
    return nullptr;
}

std::int64_t owned(const Json& player, const std::string& code) {
    for (const Json& row : engine::jlist(player, "vit"))
        if (engine::jstr(row, "code") == code) return engine::jint(row, "count");
    return 0;
}

void spend(Json& player, const std::string& code, std::int64_t n) {
    if (!player["vit"].is_array()) return;
    for (Json& row : player["vit"])
        if (engine::jstr(row, "code") == code) row["count"] = engine::jint(row, "count") - n;
}

bool inTeam(const Json& player, std::int64_t id) {
    for (const Json& row : engine::jlist(player, "team"))
        if (engine::jint(row, "id") == id) return true;
    return false;
}

Reply vit(HandlerContext& c) {
    const Json& player = *c.player();
    const Json* hero = ownHero(*c.player(), c.request.integer("hero", -1));
    if (!hero) return Reply::fail(ret::kWarning, "error_para");
    const std::int64_t next = engine::jint(*hero, "level_type", 1) + 1;
    Json items = Json::array();
    const Json table = tableRows(c, "vit", "data/vit.xml");
    for (const Json& row : engine::asList(table)) {
        const std::string code = engine::jstr(row, "code");
        if (heroRow(code) || engine::jint(row, "level_type") != next) continue;
        items.push_back({{"code", code}, {"count", owned(player, code)}, {"use_count", 1}, {"level_type", next}});
    }
    return Reply::ok({{"item", items}});
}

Reply evolve(HandlerContext& c) {
    Json& player = *c.player();
    std::vector<std::string> parts;
    std::istringstream text(c.request.str("hero"));
    for (std::string part; std::getline(text, part, ',');) parts.push_back(part);
    if (parts.empty()) return Reply::fail(ret::kWarning, "error_para");
    Json* hero = ownHero(player, engine::asInt(Json(parts.front())));
    if (!hero || engine::jint(*hero, "use_count") != -1) return Reply::fail(ret::kWarning, "error_para");
    const std::int64_t quality = engine::jint(*hero, "level_type", 1);
    const std::int64_t level = engine::jint(*hero, "level", 1);
    const Json* setting = settingOf(c, quality);
    if (quality < 1 || quality > 5 || !setting) return Reply::fail(ret::kWarning, "error_para");
    if (level != engine::jint(*setting, "level_max")) return Reply::fail(ret::kWarning, "hero_level_not_enough");
    const std::int64_t gold = engine::jint(*setting, "gold");
    Json& user = player["user"];
    if (engine::jint(user, "gold") < gold) return Reply::fail(ret::kWarning, "not_enough_gold");

    const Json table = tableRows(c, "vit", "data/vit.xml");
    auto need = [&](const std::string& code) -> std::int64_t {
        for (const Json& row : engine::asList(table))
            if (engine::jstr(row, "code") == code) return engine::jint(row, "count");
        return -1;
    };
    std::vector<std::pair<std::string, std::int64_t>> items;
    std::set<std::int64_t> copies;
    if (quality <= 3) {
        if (parts.size() != 1) return Reply::fail(ret::kWarning, "error_para");
        for (const Json& row : engine::asList(table)) {
            const std::string code = engine::jstr(row, "code");
            if (heroRow(code) || engine::jint(row, "level_type") != quality + 1) continue;
            items.emplace_back(code, engine::jint(row, "count"));
        }
    } else {
        const std::string elixir = quality == 4 ? "orange_elixir" : "gold_elixir";
        const std::int64_t wanted = need(quality == 4 ? "purple_hero" : "orange_hero");
        if (parts.size() < 2 || parts.back() != elixir || wanted < 0 ||
            static_cast<std::int64_t>(parts.size()) - 2 != wanted)
            return Reply::fail(ret::kWarning, "error_para");
        for (size_t i = 1; i + 1 < parts.size(); ++i) {
            const std::int64_t id = engine::asInt(Json(parts[i]));
            const Json* copy = ownHero(player, id);
            if (!copy || copy == hero || copies.count(id) || inTeam(player, id) ||
                engine::jstr(*copy, "code") != engine::jstr(*hero, "code") ||
                engine::jint(*copy, "level_type", 1) != quality || engine::jint(*copy, "level", 1) != level)
                return Reply::fail(ret::kWarning, "error_para");
            copies.insert(id);
        }
        items.emplace_back(elixir, need(elixir));
    }
    for (const auto& [code, n] : items)
        if (n < 0 || owned(player, code) < n) return Reply::fail(ret::kWarning, "not_enough_count_vit");

    for (const auto& [code, n] : items) spend(player, code, n);
    Json& heroes = player["heroes"];
    const std::int64_t heroId = engine::jint(*hero, "id");
    for (auto it = heroes.begin(); it != heroes.end();) {
        if (copies.count(engine::jint(*it, "id"))) it = heroes.erase(it);
        else ++it;
    }
    user["gold"] = engine::jint(user, "gold") - gold;
    hero = ownHero(player, heroId);
    (*hero)["level_type"] = quality + 1;
    (*hero)["exp"] = threshold(c, quality + 1, level - 1);
    // Each new quality is a task of its own.
    static constexpr const char* kEvolveTasks[] = {"newbie_evolve_hero_green", "newbie_evolve_hero_blue",
                                                   "newbie_evolve_hero_purple", "newbie_evolve_hero_orange",
                                                   "newbie_evolve_hero_golden"};
    completeTask(player, kEvolveTasks[quality - 1]);
    return Reply::ok();
}

const HandlerRegistrar evolutionHandlers([](HandlerRegistry& r) {
    r.add({"hero", "vit", ""}, Method::Get, Access::Player, vit);
    r.add({"hero", "evolve", ""}, Method::Get, Access::Player, evolve);
});

}  // namespace

}  // namespace testserver
