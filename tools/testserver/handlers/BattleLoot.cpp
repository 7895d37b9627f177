// What a mission battle can give, so that the server pays from what its kills could drop and never
// from what the client names. The kills are the units of the mission's layout: an ordinary kill
// rolls one row of the type's ordinary table (random_drops, random_drops_elite, random_drops_hero),
// a boss one row of its boss table (drops, drops_elite, drops_hero: the first element's "value"), a
// barrier a row of the ordinary table but never treasure, money, soul or a monster's experience.
// Gold comes with a tenth more when the hero's race restrains the target; soul with the largest
// experience share the equipment table offers and that tenth as well.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testserver/handlers/BattleSync.h"
#include "testserver/handlers/DataTables.h"

namespace testserver {

namespace {

using engine::Json;

constexpr double kLootRaceBonus = 0.1;
// A battle drops at most this many treasure pieces.
constexpr std::int64_t kLootTreasureCap = 8;
constexpr const char* kLootTreasures[] = {"phoenix1", "phoenix2", "phoenix3", "peento1", "peento2", "peento3", "sapodilla"};

// The row code that drops a treasure of the statistics' key: its own spelling in the tables.
std::string treasureRowCode(const std::string& key) {
    if (key == "sapodilla") return key;
    std::string code = key;
    code[0] = static_cast<char>(code[0] - 'a' + 'A');
    return code;
}

bool isTreasureRow(const std::string& code) {
    for (const char* key : kLootTreasures)
        if (code == treasureRowCode(key)) return true;
    return false;
}

// A drop table of the mission: a list as given, or the list its column's text holds (written with
// single quotes at times). A boss table's rows are its first element's "value".
Json lootTable(const Json& mission, const std::string& column, bool boss) {
    Json table = engine::jget(mission, column);
    if (table.is_string()) {
        auto parsed = engine::parseJson(table.get<std::string>());
        if (!parsed) {
            std::string text = table.get<std::string>();
            std::replace(text.begin(), text.end(), '\'', '"');
            parsed = engine::parseJson(text);
        }
        table = parsed ? *parsed : Json();
    }
    if (!table.is_array()) return Json::array();
    if (!boss) return table;
    if (table.empty()) return Json::array();
    const Json& rows = engine::jget(table[0], "value");
    return rows.is_array() ? rows : Json::array();
}

enum LootKill { kOrdinaryKill, kBarrierKill, kBossKill, kKillKinds };

struct MissionKills {
    std::array<std::int64_t, kKillKinds> count{};
    // Each ordinary or boss kill's strength factor, for the experience of a monster row.
    std::vector<std::pair<LootKill, double>> strengths;
    std::array<Json, kKillKinds> rows;
    bool activity = false;
};

MissionKills killsOf(HandlerContext& c, const Json& battle) {
    MissionKills kills;
    const std::string type = engine::jstr(battle, "mission_type");
    kills.activity = type == "activity";
    const Json mission = missionRowOf(c, type, engine::jint(battle, "mission"));
    if (!mission.is_object()) return kills;
    const std::string suffix = type == "elite" ? "_elite" : type == "hero" ? "_hero" : "";
    kills.rows[kOrdinaryKill] = lootTable(mission, "random_drops" + suffix, false);
    kills.rows[kBarrierKill] = kills.rows[kOrdinaryKill];
    kills.rows[kBossKill] = lootTable(mission, "drops" + suffix, true);

    std::map<std::string, std::string> kindOf;
    for (const Json& row : tableRows(c, "monster", "data/monster.xml")) {
        const std::string symbol = engine::jstr(row, "short");
        if (!symbol.empty() && !kindOf.count(symbol)) kindOf[symbol] = engine::jstr(row, "type");
    }
    auto params = engine::parseJson(engine::jstr(mission, "monster_param"));
    if (!params) {
        std::string text = engine::jstr(mission, "monster_param");
        std::replace(text.begin(), text.end(), '\'', '"');
        params = engine::parseJson(text);
    }
    const Json factors = params ? *params : Json::array();
    const Json& settings = engine::jget(engine::jget(c.world.doc(), "settings"), "mission");
    const double typeFactor = type == "elite" || type == "hero" ? std::max(engine::jnum(settings, type, 1), 1.0) : 1.0;
    for (const std::string& symbol : layoutSymbols(mission)) {
        const auto kind = kindOf.find(symbol);
        if (kind == kindOf.end()) continue;
        const LootKill k = kind->second == "boss" ? kBossKill : kind->second == "barrier" ? kBarrierKill : kOrdinaryKill;
        ++kills.count[k];
        if (k == kBarrierKill) continue;
        double p = 1;
        for (const Json& entry : engine::asList(factors)) {
            const std::string s = engine::jstr(entry, "s");
            if (s == "all" || s == symbol) p = engine::jnum(entry, "p", 1);
        }
        kills.strengths.emplace_back(k, std::max(p, 0.0) * typeFactor);
    }
    return kills;
}

// The most experience an equipment set can add: every piece's share at once.
double largestExperienceShare(HandlerContext& c) {
    double share = 0;
    for (const Json& row : tableRows(c, "equip", "data/equip.xml")) share += std::max(engine::jnum(row, "exp"), 0.0);
    return share;
}

// Experience raised by the share and the race bonus, each cut to a whole number as the kill makes it.
std::int64_t raisedExperience(double base, double share) {
    double exp = std::trunc(base);
    if (share > 0) exp = std::trunc(exp + exp * share);
    return static_cast<std::int64_t>(std::trunc(exp + exp * kLootRaceBonus));
}

// The largest amount of one kind a kill of that table can drop.
struct KillMost {
    std::int64_t gold = 0, money = 0, soulRow = 0;
    double monsterExp = 0;  // before the kill's strength
};

KillMost mostOf(const Json& rows, bool barrier, const std::map<std::string, double>& monsterExp) {
    KillMost most;
    for (const Json& row : engine::asList(rows)) {
        const std::string code = engine::jstr(row, "code");
        const double value = std::max(engine::jnum(row, "value"), 0.0);
        if (code.empty() || isTreasureRow(code)) continue;
        if (code == "gold") most.gold = std::max(most.gold, static_cast<std::int64_t>(std::floor(value * (1 + kLootRaceBonus))));
        if (barrier) continue;
        if (code == "money") most.money = std::max(most.money, static_cast<std::int64_t>(value));
        if (code == "soul") most.soulRow = std::max(most.soulRow, static_cast<std::int64_t>(value));
        const auto monster = monsterExp.find(code);
        if (monster != monsterExp.end()) most.monsterExp = std::max(most.monsterExp, monster->second);
    }
    return most;
}

// Whether a row of the table drops the piece: a hero fragment of the code (or of any hero), an
// equipment fragment, an item, or a treasure.
bool rowsDrop(const Json& rows, const std::string& piece) {
    for (const Json& row : engine::asList(rows)) {
        const std::string code = engine::jstr(row, "code");
        if (code == piece) return true;
        if (piece.rfind("h_m_", 0) == 0 &&
            (code == "r_m_hero" || code == "r_m_" + piece.substr(4))) return true;
    }
    return false;
}

}  // namespace

BattleLoot battleLoot(HandlerContext& c, const Json& battle) {
    BattleLoot loot;
    const MissionKills kills = killsOf(c, battle);
    std::map<std::string, double> monsterExp;
    for (const Json& row : tableRows(c, "monster", "data/monster.xml"))
        monsterExp[engine::jstr(row, "code")] = std::max(engine::jnum(row, "exp"), 0.0);
    const double share = largestExperienceShare(c);
    std::array<KillMost, kKillKinds> most;
    for (int k = 0; k < kKillKinds; ++k) most[static_cast<size_t>(k)] = mostOf(kills.rows[static_cast<size_t>(k)], k == kBarrierKill, monsterExp);
    for (int k = 0; k < kKillKinds; ++k) {
        loot.gold += kills.count[static_cast<size_t>(k)] * most[static_cast<size_t>(k)].gold;
        loot.money += kills.count[static_cast<size_t>(k)] * most[static_cast<size_t>(k)].money;
    }
    for (const auto& [k, strength] : kills.strengths) {
        const KillMost& m = most[static_cast<size_t>(k)];
        loot.soul += std::max(raisedExperience(static_cast<double>(m.soulRow), share),
                              raisedExperience(m.monsterExp * strength, share));
    }
    return loot;
}

bool lootWithinMission(HandlerContext& c, const Json& battle, const Json& statistics) {
    const MissionKills kills = killsOf(c, battle);
    if (engine::jint(statistics, "money") > battleLoot(c, battle).money) return false;

    // Every piece needs a kill of its own, of a kind whose table drops it: the pieces whose kinds
    // all lie within a set of kill kinds must not outnumber the kills of that set.
    std::array<std::int64_t, 1 << kKillKinds> pieces{};
    const auto need = [&](const std::string& piece, bool treasure, std::int64_t n) {
        if (n <= 0) return true;
        unsigned mask = 0;
        for (int k = 0; k < kKillKinds; ++k) {
            if (treasure && k == kBarrierKill) continue;
            if (rowsDrop(kills.rows[static_cast<size_t>(k)], piece)) mask |= 1u << k;
        }
        // A hunt for an evolution item turns an activity boss's drop into that item.
        const std::string hunted = engine::jstr(battle, "vit");
        if (kills.activity && !hunted.empty() && piece == hunted && !kills.rows[kBossKill].empty()) mask |= 1u << kBossKill;
        if (mask == 0) return false;
        pieces[mask] += n;
        return true;
    };
    std::int64_t treasures = 0;
    for (const char* key : kLootTreasures) {
        const std::int64_t n = engine::jint(statistics, key);
        treasures += n;
        if (!need(treasureRowCode(key), true, n)) return false;
    }
    if (treasures > kLootTreasureCap) return false;
    for (const Json& fragment : engine::jlist(statistics, "m_hero"))
        if (!need("h_m_" + engine::jtext(fragment, "code"), false, 1)) return false;
    const std::string equipFragments = engine::jstr(statistics, "m_equip");
    for (size_t start = 0; start < equipFragments.size();) {
        size_t end = equipFragments.find(',', start);
        if (end == std::string::npos) end = equipFragments.size();
        if (!need("e_m_" + equipFragments.substr(start, end - start), false, 1)) return false;
        start = end + 1;
    }
    for (const Json& drop : engine::jlist(statistics, "drop"))
        if (!need(engine::jtext(drop, "code"), false, 1)) return false;

    for (unsigned kinds = 1; kinds < pieces.size(); ++kinds) {
        std::int64_t demand = 0, supply = 0;
        for (unsigned mask = 1; mask < pieces.size(); ++mask)
            if ((mask & ~kinds) == 0) demand += pieces[mask];
        for (int k = 0; k < kKillKinds; ++k)
            if (kinds & (1u << k)) supply += kills.count[static_cast<size_t>(k)];
        if (demand > supply) return false;
    }
    return true;
}

}  // namespace testserver
