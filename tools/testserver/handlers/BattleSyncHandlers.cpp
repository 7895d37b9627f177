// A mission battle while it is fought: the server follows its step records and hands it back when
// the player resumes it. The player's saved battle ("battle" of the player, made by battle/pve start):
//
//   {"mission", "mission_type", "vit", "gridrow", "gold", "money", "soul", "step", "action_id",
//    "hero_resume", "hero_resume_max",
//    "units": {name: {"name", "x", "y", "health", "health_max", "freezed_type", "hypnotized"}}}
//
//   battle/pve process      battle_id, data (a step record): merged into the battle. Checked first,
//                           110 "error_para" when broken, and nothing kept: data not an object
//                           of counts (whole, 0 to 10^9, and the battle's sums too; action_id a
//                           time, 0 to 2^53) and an "item" list of named entries; the battle's
//                           gold or soul past what the mission's kills can drop; action_id below
//                           the last one; gridrow below the last one. A counted record's
//                           resume_gold is taken from the player's gold (110 "not_enough_gold"
//                           when it holds less). An action_id equal to the last one is the resend of
//                           the last record: answered {"ret":0} and not counted twice. Each
//                           record counted is logged in "steps" (the latest 200): {"step",
//                           "gridrow", "moved": {name: [x0, y0, x1, y1]}}, the units whose cell it
//                           changed, from the cell kept before (the record's x0, y0 for a unit
//                           seen first). Without a saved battle (one not started here) a sound record is answered
//                           {"ret":0} and nothing is kept.
//   battle/pve result       (in PlayerItemHandlers) clears the battle; a win's progress and its
//                           {"gameover": ...} answer, the rewards in its "items" (the dropped
//                           equipment and evolution items kept for the player).
//   battle/pve battle_check code: {"ret":0,"msg":"1","mission_type","code"} while a battle is saved,
//                           else {"ret":0,"msg":"0"}.
//   battle/pve battle_resume code: the saved battle in the resume answer's shape (the living enemy
//                           units as "layout", the player's heroes as "heros", a hero's damage
//                           reckoned from the tables when the battle never stored one); no saved
//                           battle or another mission: 110 "no_battle".

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testserver/HandlerRegistry.h"
#include "testserver/handlers/BattleSync.h"
#include "testserver/handlers/DataTables.h"

namespace testserver {

namespace {

using engine::Json;

// The UTF-8 characters of a layout row.
std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> out;
    for (size_t i = 0; i < row.size();) {
        const unsigned char lead = static_cast<unsigned char>(row[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(row.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::string> rowsOf(const std::string& layout) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start <= layout.size()) {
        size_t end = layout.find('\n', start);
        if (end == std::string::npos) end = layout.size();
        std::string row = layout.substr(start, end - start);
        while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.pop_back();
        while (!row.empty() && row.front() == ' ') row.erase(row.begin());
        if (!row.empty()) rows.push_back(row);
        start = end + 1;
    }
    return rows;
}

// The mission's monster setting for a symbol: the last entry whose "s" is "all" or the symbol.
double factorOf(const Json& params, const std::string& symbol) {
    double p = 1;
    for (const Json& entry : engine::asList(params)) {
        const std::string s = engine::jstr(entry, "s");
        if (s == "all" || s == symbol) p = engine::jnum(entry, "p", 1);
    }
    return p;
}

// No battle comes near a billion of anything, and sums of such counts stay far inside 64 bits.
constexpr double kMaxCount = 1e9;
// action_id is a time in milliseconds that the client keeps as a double.
constexpr double kMaxTime = 9007199254740992.0;  // 2^53

// A whole, finite number from 0 to `max`.
bool countWithin(const Json& v, double max = kMaxCount) {
    // Whole numbers compare as such: 2^53 + 1 reads as 2^53 once a double.
    const auto ceiling = static_cast<std::uint64_t>(max);
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= ceiling;
    if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 && static_cast<std::uint64_t>(v.get<std::int64_t>()) <= ceiling;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::trunc(d) == d && d >= 0 && d <= max;
}

// An optional count: absent (or null) reads as 0.
bool countOrAbsent(const Json& obj, const char* key) { return !engine::jset(obj, key) || countWithin(engine::jget(obj, key)); }

Json* savedBattle(HandlerContext& c) {
    Json* player = c.player();
    if (!player || !player->is_object() || !player->contains("battle")) return nullptr;
    Json& battle = (*player)["battle"];
    return battle.is_object() ? &battle : nullptr;
}

// The step log of a battle keeps its latest records only.
constexpr size_t kStepLogSize = 200;

// The code of a unit's name: everything before the column digit that precedes the last "_".
std::string codeOf(const std::string& name) {
    const size_t bar = name.rfind('_');
    if (bar == std::string::npos || bar < 2) return "";
    return name.substr(0, bar - 1);
}

// The pieces of equipment and evolution items a won battle dropped join the player's bag and
// evolution-item stock; each comes back as {"code", "id", "count"} (id: the bag row, 0 for an item).
Json keepDrops(HandlerContext& c, Json& player, const Json& drops) {
    std::set<std::string> items, pieces;
    for (const Json& row : tableRows(c, "vit", "data/vit.xml")) items.insert(engine::jtext(row, "code"));
    for (const Json& row : tableRows(c, "equip", "data/equip.xml")) pieces.insert(engine::jtext(row, "code"));
    const auto rowOf = [&player](const char* list, const std::string& code) -> Json& {
        Json& rows = player[list];
        if (!rows.is_array()) rows = Json::array();
        for (Json& row : rows)
            if (engine::jtext(row, "code") == code) return row;
        std::int64_t id = 0;
        for (const Json& row : rows) id = std::max(id, engine::jint(row, "id"));
        rows.push_back({{"code", code}, {"count", 0}});
        if (std::string_view(list) == "equip") rows.back()["id"] = id + 1;
        return rows.back();
    };
    Json kept = Json::array();
    for (const Json& drop : engine::asList(drops)) {
        const std::string code = engine::jtext(drop, "code");
        const bool item = items.count(code) > 0;
        if (!item && !pieces.count(code)) continue;
        Json& row = rowOf(item ? "vit" : "equip", code);
        row["count"] = engine::jint(row, "count") + 1;
        kept.push_back({{"code", code}, {"id", engine::jint(row, "id")}, {"count", 1}});
    }
    return kept;
}

// A fragment row of the player's list `list` for the code, made from the tables' rows when the
// player holds none yet; its count grows by one.
void addFragment(Json& player, const char* list, const std::string& code, Json fresh) {
    Json& rows = player[list];
    if (!rows.is_array()) rows = Json::array();
    for (Json& row : rows)
        if (engine::jtext(row, "code") == code) {
            row["count"] = engine::jint(row, "count") + 1;
            return;
        }
    std::int64_t id = 0;
    for (const Json& row : rows) id = std::max(id, engine::jint(row, "id"));
    fresh["id"] = id + 1;
    fresh["code"] = code;
    fresh["count"] = 1;
    rows.push_back(std::move(fresh));
}

const Json* rowOfCode(const Json& rows, const std::string& code) {
    for (const Json& row : engine::asList(rows))
        if (engine::jtext(row, "code") == code) return &row;
    return nullptr;
}

// The hero fragments a won battle dropped join the player's fragments; they come back as they came.
Json keepHeroFragments(HandlerContext& c, Json& player, const Json& fragments) {
    if (engine::asList(fragments).empty()) return Json::array();
    const Json heroes = tableRows(c, "hero", "data/hero.xml");
    const Json kinds = tableRows(c, "hero_material", "data/hero_material.xml");
    Json kept = Json::array();
    for (const Json& fragment : engine::asList(fragments)) {
        const std::string code = engine::jtext(fragment, "code");
        const Json* hero = rowOfCode(heroes, code);
        const Json* kind = rowOfCode(kinds, code);
        const Json& from = kind ? *kind : Json();
        addFragment(player, "hero_material", code,
                    {{"cname", hero ? engine::jstr(*hero, "cname") : ""},
                     {"cost", engine::jint(from, "cost", 8000)},
                     {"level_type", engine::jint(from, "level_type", 1)},
                     {"total", engine::jint(from, "total", 30)}});
        kept.push_back({{"code", code}});
    }
    return kept;
}

// The equipment fragments ("A,B") a won battle dropped join the player's fragments.
std::string keepEquipmentFragments(HandlerContext& c, Json& player, const std::string& text) {
    if (text.empty()) return text;
    const Json pieces = tableRows(c, "equip", "data/equip.xml");
    const Json kinds = tableRows(c, "equip_material", "data/equip_material.xml");
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string code = text.substr(start, end - start);
        const Json* piece = rowOfCode(pieces, code);
        const Json* kind = rowOfCode(kinds, code);
        const Json& from = kind ? *kind : Json();
        addFragment(player, "equip_material", code,
                    {{"cost", engine::jint(from, "cost")},
                     {"level_type", piece ? engine::jint(*piece, "level_type", 1) : 1},
                     {"total", engine::jint(from, "total", 30)},
                     {"equip_type", piece ? engine::jint(*piece, "equip_type") : 0}});
        start = end + 1;
    }
    return text;
}

Reply process(HandlerContext& c) {
    Json* battle = savedBattle(c);
    auto parsed = engine::parseJson(c.request.str("data"));
    if (!parsed || !parsed->is_object()) return Reply::fail(ret::kWarning, "error_para");
    const Json& record = *parsed;
    for (const char* key : {"gridrow", "gold", "soul", "resume_gold", "step", "hero_resume"})
        if (!countWithin(engine::jget(record, key))) return Reply::fail(ret::kWarning, "error_para");
    if (!countWithin(engine::jget(record, "action_id"), kMaxTime)) return Reply::fail(ret::kWarning, "error_para");
    const Json& items = engine::jget(record, "item");
    if (!items.is_array()) return Reply::fail(ret::kWarning, "error_para");
    for (const Json& entry : items) {
        if (!entry.is_object() || engine::jstr(entry, "name").empty() || codeOf(engine::jstr(entry, "name")).empty())
            return Reply::fail(ret::kWarning, "error_para");
        for (const char* key : {"x1", "y1", "health"})
            if (!countWithin(engine::jget(entry, key))) return Reply::fail(ret::kWarning, "error_para");
        for (const char* key : {"x0", "y0", "hypnotized"})
            if (!countOrAbsent(entry, key)) return Reply::fail(ret::kWarning, "error_para");
    }
    if (!battle) return Reply::ok();
    // The battle's totals stay within the ceiling as well.
    for (const char* key : {"gold", "soul", "step", "hero_resume"})
        if (static_cast<double>(engine::jint(*battle, key)) + engine::jnum(record, key) > kMaxCount)
            return Reply::fail(ret::kWarning, "error_para");
    const std::int64_t id = engine::jint(record, "action_id");
    const std::int64_t last = engine::jint(*battle, "action_id");
    if (last != 0 && id < last) return Reply::fail(ret::kWarning, "error_para");
    if (engine::jint(record, "gridrow") < engine::jint(*battle, "gridrow")) return Reply::fail(ret::kWarning, "error_para");
    // The resend of the last record.
    if (last != 0 && id == last) return Reply::ok();
    // Its gold and soul stay within what the mission's kills can drop.
    const BattleLoot loot = battleLoot(c, *battle);
    if (engine::jint(*battle, "gold") + engine::jint(record, "gold") > loot.gold ||
        engine::jint(*battle, "soul") + engine::jint(record, "soul") > loot.soul)
        return Reply::fail(ret::kWarning, "error_para");
    // The revives' price the client took from its gold is taken here once the record is counted.
    Json& user = (*c.player())["user"];
    const std::int64_t revivePrice = engine::jint(record, "resume_gold");
    if (revivePrice > engine::jint(user, "gold")) return Reply::fail(ret::kWarning, "not_enough_gold");
    if (revivePrice > 0) user["gold"] = engine::jint(user, "gold") - revivePrice;

    (*battle)["action_id"] = id;
    (*battle)["gridrow"] = engine::jint(record, "gridrow");
    for (const char* key : {"gold", "soul", "step", "hero_resume"})
        (*battle)[key] = engine::jint(*battle, key) + engine::jint(record, key);
    // Both keys first: adding a key to the battle moves the others.
    if (!engine::jget(*battle, "units").is_object()) (*battle)["units"] = Json::object();
    if (!engine::jget(*battle, "steps").is_array()) (*battle)["steps"] = Json::array();
    Json& units = (*battle)["units"];
    Json& steps = (*battle)["steps"];
    Json moved = Json::object();
    for (const Json& entry : items) {
        const std::string name = engine::jstr(entry, "name");
        const Json* before = units.contains(name) && units[name].is_object() ? &units[name] : nullptr;
        const std::int64_t x0 = before ? engine::jint(*before, "x") : engine::jint(entry, "x0");
        const std::int64_t y0 = before ? engine::jint(*before, "y") : engine::jint(entry, "y0");
        if (x0 != engine::jint(entry, "x1") || y0 != engine::jint(entry, "y1"))
            moved[name] = Json::array({x0, y0, engine::jint(entry, "x1"), engine::jint(entry, "y1")});
    }
    if (steps.size() >= kStepLogSize) steps.erase(steps.begin());
    steps.push_back({{"step", engine::jint(record, "step")}, {"gridrow", engine::jint(record, "gridrow")}, {"moved", moved}});
    for (const Json& entry : items) {
        const std::string name = engine::jstr(entry, "name");
        Json& unit = units[name];
        if (!unit.is_object()) unit = {{"name", name}, {"health_max", engine::jint(entry, "health")}};
        unit["x"] = engine::jint(entry, "x1");
        unit["y"] = engine::jint(entry, "y1");
        unit["health"] = engine::jint(entry, "health");
        unit["freezed_type"] = engine::jstr(entry, "freezed_type");
        unit["hypnotized"] = engine::jint(entry, "hypnotized");
        if (engine::jint(unit, "health") > engine::jint(unit, "health_max")) unit["health_max"] = unit["health"];
    }
    return Reply::ok();
}

Reply battleCheck(HandlerContext& c) {
    const Json* battle = savedBattle(c);
    if (!battle) return Reply::ok({{"msg", "0"}});
    return Reply::ok({{"msg", "1"}, {"mission_type", engine::jstr(*battle, "mission_type")}, {"code", engine::jint(*battle, "mission")}});
}

// A hero's damage as the game reckons it from the tables: its base and its growth per level by its
// quality's factor, then what each piece it wears adds (below 1 a share of that, else a flat sum).
// A battle begun here learns no hero's damage from its records. The tables are read once.
class DamageTables {
public:
    explicit DamageTables(HandlerContext& c) : c_(c) {
        for (const Json& row : engine::jlist(engine::jget(c.world.doc(), "settings"), "hero_level_type"))
            factor_[engine::jint(row, "level_type")] = engine::jnum(row, "property");
        for (const Json& row : tableRows(c, "hero", "data/hero.xml")) heroes_[engine::jtext(row, "code")] = row;
        for (const Json& row : tableRows(c, "equip", "data/equip.xml"))
            pieces_[engine::jtext(row, "code")] = engine::jnum(row, "damage");
    }
    std::int64_t damage(const std::string& heroId) const {
        const Json* hero = nullptr;
        for (const Json& row : engine::jlist(*c_.player(), "heroes"))
            if (engine::jtext(row, "id") == heroId) hero = &row;
        if (!hero) return 0;
        const auto row = heroes_.find(engine::jtext(*hero, "code"));
        if (row == heroes_.end()) return 0;
        const auto factor = factor_.find(engine::jint(*hero, "level_type"));
        const double level = static_cast<double>(std::max<std::int64_t>(engine::jint(*hero, "level"), 1));
        // The game keeps the growth per level as a whole number.
        const double base = std::floor(std::trunc(engine::jnum(row->second, "damage_base")) +
                                       (level - 1) * std::trunc(engine::jnum(row->second, "level_up_damage")) *
                                           (factor == factor_.end() ? 0 : factor->second));
        double damage = base;
        for (int slot = 1; slot <= 6; ++slot) {
            const auto piece = pieces_.find(engine::jtext(*hero, "equip_code" + std::to_string(slot)));
            if (piece != pieces_.end() && piece->second > 0)
                damage += std::floor(piece->second < 1 ? base * piece->second : piece->second);
        }
        return static_cast<std::int64_t>(damage);
    }

private:
    HandlerContext& c_;
    std::map<std::int64_t, double> factor_;
    std::map<std::string, Json> heroes_;
    std::map<std::string, double> pieces_;
};

Reply battleResume(HandlerContext& c) {
    const Json* battle = savedBattle(c);
    if (!battle || engine::jint(*battle, "mission") != c.request.integer("code")) return Reply::fail(ret::kWarning, "no_battle");
    // The team's heroes by code.
    std::vector<std::pair<std::string, std::string>> team;
    for (const Json& member : engine::jlist(*c.player(), "team"))
        team.emplace_back(engine::jstr(member, "code"), engine::jstr(member, "id"));
    Json layout = Json::array(), heros = Json::array();
    std::optional<DamageTables> tables;
    const auto reckoned = [&]() -> const DamageTables& { return tables ? *tables : tables.emplace(c); };
    for (const auto& [name, unit] : engine::jget(*battle, "units").items()) {
        const std::string code = codeOf(name);
        std::string heroId;
        for (const auto& [teamCode, id] : team)
            if (teamCode == code) heroId = id;
        if (!heroId.empty()) {
            heros.push_back({{"u_id", heroId},
                             {"name", name},
                             {"health", engine::jint(unit, "health")},
                             {"damage", engine::jset(unit, "damage") ? engine::jint(unit, "damage") : reckoned().damage(heroId)},
                             {"x", engine::jint(unit, "x")},
                             {"y", engine::jint(unit, "y")},
                             {"freezed_type", engine::jstr(unit, "freezed_type")},
                             {"hypnotized", engine::jint(unit, "hypnotized")}});
            continue;
        }
        // The dead are not handed back.
        if (engine::jint(unit, "health") < 1) continue;
        layout.push_back({{"name", name},
                          {"x", engine::jint(unit, "x")},
                          {"y", engine::jint(unit, "y")},
                          {"health", engine::jint(unit, "health")},
                          {"health_max", engine::jint(unit, "health_max")},
                          {"freezed_type", engine::jstr(unit, "freezed_type")}});
    }
    Json answer = {{"step", engine::jint(*battle, "step")},
                   {"money", engine::jint(*battle, "money")},
                   {"gold", engine::jint(*battle, "gold")},
                   {"soul", engine::jint(*battle, "soul")},
                   {"action_id", engine::jint(*battle, "action_id")},
                   {"hero_resume", engine::jint(*battle, "hero_resume")},
                   {"hero_resume_max", engine::jint(*battle, "hero_resume_max")},
                   {"gridrow", engine::jint(*battle, "gridrow")},
                   {"layout", layout},
                   {"heros", heros}};
    const std::string vit = engine::jstr(*battle, "vit");
    if (!vit.empty()) answer["vit"] = vit;
    return Reply::ok(answer);
}

const HandlerRegistrar battleSyncHandlers([](HandlerRegistry& r) {
    r.add({"battle", "process", "pve"}, Method::Get, Access::Player, process);
    r.add({"battle", "battle_check", "pve"}, Method::Get, Access::Player, battleCheck);
    r.add({"battle", "battle_resume", "pve"}, Method::Get, Access::Player, battleResume);
});

}  // namespace

Json missionRowOf(HandlerContext& c, const std::string& type, std::int64_t code) {
    const bool activity = type == "activity";
    const Json rows = activity ? tableRows(c, "mission_activity", "data/mission_activity.xml")
                               : tableRows(c, "mission", "data/mission.xml");
    // An activity mission's code differs from its row id; a table given without codes goes by id.
    for (const Json& row : engine::asList(rows))
        if (engine::jint(row, engine::jset(row, "code") ? "code" : "id") == code) return row;
    return Json();
}

std::vector<std::string> layoutSymbols(const Json& mission) {
    std::vector<std::string> symbols;
    for (const std::string& row : rowsOf(engine::jstr(mission, "layout"))) {
        const std::vector<std::string> cells = cellsOf(row);
        for (size_t x = 0; x < 6 && x < cells.size(); ++x)
            if (cells[x] != ".") symbols.push_back(cells[x]);
    }
    return symbols;
}

std::int64_t tallestLayout(HandlerContext& c) {
    std::size_t most = 0;
    for (const auto& [table, file] : {std::pair{"mission", "data/mission.xml"}, std::pair{"mission_activity", "data/mission_activity.xml"}})
    {
        const Json rows = tableRows(c, table, file);
        for (const Json& row : engine::asList(rows)) most = std::max(most, rowsOf(engine::jstr(row, "layout")).size());
    }
    return static_cast<std::int64_t>(most);
}

bool soundStatistics(HandlerContext& c, const Json& battle, const Json& statistics) {
    if (!statistics.is_object()) return false;
    for (const char* key : {"gold", "money", "soul", "hero_resume", "step", "sapodilla", "peento1", "peento2", "peento3",
                            "phoenix1", "phoenix2", "phoenix3"})
        if (!countOrAbsent(statistics, key)) return false;
    const auto codes = [&c](std::string_view table, std::string_view file) {
        std::set<std::string> out;
        const Json rows = tableRows(c, table, file);
        for (const Json& row : engine::asList(rows)) out.insert(engine::jtext(row, "code"));
        return out;
    };
    const auto listed = [](const Json& statistics, const char* key) {
        return !engine::jset(statistics, key) || engine::jget(statistics, key).is_array();
    };
    if (!listed(statistics, "drop") || !listed(statistics, "m_hero")) return false;
    const std::set<std::string> pieces = codes("equip", "data/equip.xml");
    if (!engine::jlist(statistics, "drop").empty()) {
        const std::set<std::string> items = codes("vit", "data/vit.xml");
        for (const Json& drop : engine::jlist(statistics, "drop")) {
            const std::string code = engine::jtext(drop, "code");
            if (!items.count(code) && !pieces.count(code)) return false;
        }
    }
    if (!engine::jlist(statistics, "m_hero").empty()) {
        const std::set<std::string> heroes = codes("hero", "data/hero.xml");
        for (const Json& fragment : engine::jlist(statistics, "m_hero"))
            if (!heroes.count(engine::jtext(fragment, "code"))) return false;
    }
    const Json& equipFragments = engine::jget(statistics, "m_equip");
    if (engine::jset(statistics, "m_equip") && !equipFragments.is_string()) return false;
    const std::string text = engine::jstr(statistics, "m_equip");
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (!pieces.count(text.substr(start, end - start))) return false;
        start = end + 1;
    }
    if (battle.is_object()) {
        const Json mission = missionRowOf(c, engine::jstr(battle, "mission_type"), engine::jint(battle, "mission"));
        // The tables hold texts.
        for (const char* key : {"gold", "exp"}) {
            const double stated = engine::jnum(mission, key);
            if (!(stated >= 0 && stated <= kMaxCount)) return false;
        }
    }
    return true;
}

Json settleWin(HandlerContext& c, const Json& battle, const Json& statistics, const Json& prize) {
    const std::string type = engine::jstr(battle, "mission_type");
    const std::int64_t id = engine::jint(battle, "mission");
    const Json mission = missionRowOf(c, type, id);
    const double distance = static_cast<double>(rowsOf(engine::jstr(mission, "layout")).size());
    const std::int64_t revives = engine::jint(statistics, "hero_resume");
    const std::int64_t steps = engine::jint(statistics, "step");
    int stars = 1;
    for (bool earned : {revives <= 3, revives <= 5, steps <= distance * 1.8, steps <= distance * 1.5})
        if (earned) ++stars;
    Json& player = *c.player();
    if (type != "activity") {
        Json& missions = player["missions"];
        if (!missions.is_object()) missions = Json::object();
        const std::string key = type == "elite" || type == "hero" ? type : "normal";
        Json& texts = missions["stars"];
        if (!texts.is_object()) texts = Json::object();
        std::string text = engine::jstr(texts, key), out;
        bool found = false;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(',', start);
            if (end == std::string::npos) end = text.size();
            const std::string piece = text.substr(start, end - start);
            const size_t colon = piece.find(':');
            if (colon != std::string::npos && piece.substr(0, colon) == std::to_string(id)) {
                found = true;
                const int had = std::atoi(piece.substr(colon + 1).c_str());
                out += std::to_string(id) + ":" + std::to_string(std::max(had, stars)) + ",";
            } else if (!piece.empty()) {
                out += piece + ",";
            }
            start = end + 1;
        }
        if (!found) out += std::to_string(id) + ":" + std::to_string(stars) + ",";
        texts[key] = out;
    }
    Json& user = player["user"];
    const std::int64_t tableGold = engine::jint(mission, "gold");
    const std::int64_t exp = engine::jint(mission, "exp");
    const double factor = engine::jnum(engine::jget(engine::jget(c.world.doc(), "settings"), "star"), "gold" + std::to_string(stars), 0);
    // Gold and soul as the step records brought them: a record lost on the way lost its share.
    const std::int64_t gold = tableGold + engine::jint(battle, "gold");
    const std::int64_t soul = engine::jint(battle, "soul");
    const std::int64_t money = engine::jint(statistics, "money");
    user["gold"] = engine::jint(user, "gold") + gold + static_cast<std::int64_t>(factor * static_cast<double>(tableGold));
    user["money"] = engine::jint(user, "money") + money;
    user["exp"] = engine::jint(user, "exp") + exp;
    applyLevelUp(c, user);
    Json& warehouse = player["warehouse"];
    if (!warehouse.is_object()) warehouse = Json::object();
    warehouse["exp"] = engine::jint(warehouse, "exp") + soul;
    Json items = {{"money", money}, {"gold", gold}, {"exp", exp}, {"level", engine::jint(user, "level")}, {"soul", soul}};
    for (const char* t : {"sapodilla", "peento1", "peento2", "peento3", "phoenix1", "phoenix2", "phoenix3"}) {
        items[t] = engine::jint(statistics, t);
        warehouse[t] = engine::jint(warehouse, t) + engine::jint(statistics, t);
    }
    Json drops = engine::jlist(statistics, "drop");
    if (prize.is_object()) {
        for (const auto& [kind, value] : prize.items()) {
            if (kind == "drop") {
                for (const Json& drop : engine::asList(value)) drops.push_back(drop);
            } else if (value.is_number_integer() && value.get<std::int64_t>() > 0) {
                warehouse[kind] = engine::jint(warehouse, kind) + value.get<std::int64_t>();
                if (items.contains(kind) && kind != "money" && kind != "gold" && kind != "exp" && kind != "level")
                    items[kind] = engine::jint(items, kind) + value.get<std::int64_t>();
            }
        }
    }
    items["drop"] = keepDrops(c, player, drops);
    items["material"] = keepHeroFragments(c, player, engine::jlist(statistics, "m_hero"));
    items["equip_material"] = keepEquipmentFragments(c, player, engine::jstr(statistics, "m_equip"));
    items["hero"] = "";
    return {{"winner", engine::jint(user, "id")}, {"star_count", stars}, {"items", items}};
}

void seedBattle(HandlerContext& c, Json& battle) {
    const std::string type = engine::jstr(battle, "mission_type");
    const Json mission = missionRowOf(c, type, engine::jint(battle, "mission"));
    for (const char* key : {"gridrow", "gold", "money", "soul", "step", "action_id", "hero_resume"}) battle[key] = 0;
    battle["hero_resume_max"] = engine::jint(engine::jget(engine::jget(c.world.doc(), "settings"), "resume_hero"), "max_count");
    Json units = Json::object();
    if (mission.is_object()) {
        std::vector<std::pair<std::string, Json>> bySymbol;
        const Json monsters = tableRows(c, "monster", "data/monster.xml");
        for (const Json& row : engine::asList(monsters)) bySymbol.emplace_back(engine::jstr(row, "short"), row);
        auto params = engine::parseJson(engine::jstr(mission, "monster_param"));
        if (!params) {
            // The table writes it with single quotes.
            std::string text = engine::jstr(mission, "monster_param");
            for (char& ch : text)
                if (ch == '\'') ch = '"';
            params = engine::parseJson(text);
        }
        const std::vector<std::string> rows = rowsOf(engine::jstr(mission, "layout"));
        const int n = static_cast<int>(rows.size());
        for (int i = 0; i < n; ++i) {
            const std::vector<std::string> cells = cellsOf(rows[static_cast<size_t>(i)]);
            for (int x = 0; x < 6 && x < static_cast<int>(cells.size()); ++x) {
                const std::string& symbol = cells[static_cast<size_t>(x)];
                if (symbol == ".") continue;
                for (const auto& [s, row] : bySymbol) {
                    if (s != symbol) continue;
                    const int y = n - 1 - i;
                    const std::string name = engine::jstr(row, "code") + std::to_string(x) + "_" + std::to_string(y);
                    const std::int64_t health = static_cast<std::int64_t>(
                        engine::jnum(row, "health") * factorOf(params ? *params : Json(), symbol));
                    units[name] = {{"name", name}, {"x", x}, {"y", y}, {"health", health},
                                   {"health_max", health}, {"freezed_type", ""}, {"hypnotized", 0}};
                    break;
                }
            }
        }
    }
    battle["units"] = std::move(units);
}

}  // namespace testserver
