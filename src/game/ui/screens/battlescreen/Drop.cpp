/*
 * Turns a kill into a drop and keeps the battle's loot totals. getDropInfo draws a key,
 * rollWithKey picks the row it wins in the table for the mission type and the kind of target, and
 * makeDrop turns that row into a DropInfo, booking it in the static counters on the way. The two
 * result builders read those counters at the end, together with the gold, money and earlier soul
 * held by BattleState. The counters outlive a battle, so clear has to run before the next one.
 */
#include "ui/screens/battlescreen/Drop.h"

#include <cmath>
#include <string_view>

#include "data/CharacterBaseData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/HeroFactory.h"
#include "ui/equip/EquipFactory.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "manager/UserLevel.h"
#include "dataclass/LevelModel.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/vit/VitFactory.h"
#include "utils/ResetRegistry.h"
#include "utils/Rnd.h"

namespace {

const bool kReset = ResetRegistry::atFresh("Drop", [] {
    Drop::standIn = nullptr;
    Drop::clear();
});

bool isBarrier(const Character& unit) { return unit.charType == R::RACE_BARRIER; }

// The battle's consumable counts, in the order both result records list them.
void putItemCounts(engine::Json& items) {
    items["phoenix1"] = Drop::phoenix1;
    items["phoenix2"] = Drop::phoenix2;
    items["phoenix3"] = Drop::phoenix3;
    items["peento1"] = Drop::peento1;
    items["peento2"] = Drop::peento2;
    items["peento3"] = Drop::peento3;
    items["sapodilla"] = Drop::sapodilla;
}

int boundOf(const engine::Json& rows, size_t i) { return engine::jint32(rows[i], "p"); }

// A text shorter than the prefix is compared whole and so never matches; no length check is
// needed.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The mission type's table of the kill: ordinary rows, or a boss table's first element's rows.
const engine::Json* tableOf(const MissionModel& mission, bool boss) {
    // Every type other than normal and hard, the activity runs included, uses the plain drops and
    // random_drops tables.
    const std::string& type = UserData::currentMissionType;
    const engine::Json* table = nullptr;
    if (type == R::MISSION_TYPE_NORMAL) table = boss ? &mission.drops_elite : &mission.random_drops_elite;
    else if (type == R::MISSION_TYPE_HARD) table = boss ? &mission.drops_hero : &mission.random_drops_hero;
    else table = boss ? &mission.drops : &mission.random_drops;
    if (!boss) return table->is_array() ? table : nullptr;
    if (!table->is_array() || table->empty()) return nullptr;
    const engine::Json& rows = engine::jget((*table)[0], "value");
    return rows.is_array() ? &rows : nullptr;
}

// The attacker's equipment experience share, then the race bonus, each cut to a whole number.
int raised(int exp, const Character& attacker, const Character& target) {
    // The cuts make the order matter: 15 with a share of 0.1 becomes 16.5, cut to 16, and the race
    // bonus then makes 17.6, cut to 17. Adding both before a single cut would give 18.
    const double share = attacker.equipBuff ? attacker.equipBuff->exp : 0;
    if (share > 0) exp = static_cast<int>(exp + exp * share);
    if (Misc::checkRestraint(attacker, target)) exp = static_cast<int>(exp + exp * Drop::RACE_BUFF);
    return exp;
}

// Answers the counter itself, so that makeDrop can recognise a treasure code and count the piece
// with one lookup; null means the code is no treasure.
int* treasureCounter(std::string_view code) {
    if (code == R::MONSTER_PHOENIX1) return &Drop::phoenix1;
    if (code == R::MONSTER_PHOENIX2) return &Drop::phoenix2;
    if (code == R::MONSTER_PHOENIX3) return &Drop::phoenix3;
    if (code == R::MONSTER_PEENTO1) return &Drop::peento1;
    if (code == R::MONSTER_PEENTO2) return &Drop::peento2;
    if (code == R::MONSTER_PEENTO3) return &Drop::peento3;
    // Lower case: "Sapodilla" with a capital is the monster.
    if (code == "sapodilla") return &Drop::sapodilla;
    return nullptr;
}

engine::Json codeEntry(std::string_view code) { return engine::Json{{"code", std::string(code)}}; }

}  // namespace

void Drop::clear() {
    (void)kReset;
    activeDropAmount = 0;
    phoenix1 = phoenix2 = phoenix3 = 0;
    peento1 = peento2 = peento3 = 0;
    sapodilla = 0;
    expAmount = 0;
    // Empty arrays rather than null, so that a battle without loot still reports lists.
    material = engine::Json::array();
    drop = engine::Json::array();
    equip_material.clear();
}

// Each bound "p" is inclusive and the bounds have to rise, since a row whose bound is not above
// the previous one can never win. With bounds 30 and 50, keys 0 to 30 win row 0, 31 to 50 win row
// 1, and 51 upwards win nothing. The first row's lower limit of -1 lets key 0 in.
int Drop::ordinaryRow(const engine::Json& rows, int key) {
    if (!rows.is_array()) return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int low = i == 0 ? -1 : boundOf(rows, i - 1);
        if (key > low && key <= boundOf(rows, i)) return static_cast<int>(i);
    }
    return -1;
}

// The first matching row wins. A table of one row skips the loop and gives row 0; -1 comes back
// only for an empty table or one that is no array.
int Drop::bossRow(const engine::Json& rows, int key) {
    if (!rows.is_array() || rows.empty()) return -1;
    const size_t n = rows.size();
    for (size_t i = 1; i < n; ++i) {
        bool wins = false;
        if (i == 1) wins = key <= boundOf(rows, 1);
        else if (i < n - 1) wins = key > boundOf(rows, i) && key <= boundOf(rows, i + 1);
        else wins = key <= boundOf(rows, i);
        if (wins) return static_cast<int>(i);
    }
    // A boss always drops at least its first row.
    return 0;
}

std::optional<Drop::DropInfo> Drop::getDropInfo(const Character& attacker, const Character& target) {
    if (standIn) return standIn(attacker, target);
    return rollWithKey(attacker, target, static_cast<int>(Rnd::random() * 100));
}

std::optional<Drop::DropInfo> Drop::rollWithKey(const Character& attacker, const Character& target, int key) {
    const auto& mission = UserData::currentMission;
    if (!mission) return std::nullopt;
    const bool boss = target.charType == R::RACE_BOSS;
    const engine::Json* rows = tableOf(*mission, boss);
    if (!rows || rows->empty()) return std::nullopt;
    if (boss) {
        const int won = bossRow(*rows, key);
        // A copy, because the code may be replaced below and the mission's own table must keep its
        // row for later kills. The index cannot be -1 here, as an empty table has already been
        // turned away.
        engine::Json row = (*rows)[static_cast<size_t>(won)];
        // A special-drop run: the winning row drops the hunted evolution item; row 0, taken when no
        // row wins, drops as it stands.
        if (won > 0 && UserData::currentMissionType == R::MISSION_TYPE_ACTIVITY && !HeroEvolution::vitCode.empty() &&
            row.is_object())
            row["code"] = HeroEvolution::vitCode;
        return makeDrop(row, attacker, target);
    }
    int index = ordinaryRow(*rows, key);
    if (index < 0 && boundOf(*rows, 0) == 100) index = 0;
    if (index < 0) return std::nullopt;
    return makeDrop((*rows)[static_cast<size_t>(index)], attacker, target);
}

// The tests run from exact codes to prefixes to table lookups, and the first that fits decides.
// Soul, monster experience, materials and items are booked at the moment of the roll, not when
// something is picked up.
std::optional<Drop::DropInfo> Drop::makeDrop(const engine::Json& row, const Character& attacker, const Character& target) {
    std::string code = engine::jstr(row, "code");
    const double value = engine::jnum(row, "value");
    if (code.empty()) return std::nullopt;
    if (int* counter = treasureCounter(code)) {
        // All treasure kinds share this one limit, and a refused piece is not counted.
        if (activeDropAmount > R::DROP_NUM || isBarrier(target)) return std::nullopt;
        ++activeDropAmount;
        ++*counter;
        return DropInfo{code, 1, ""};
    }
    if (code == R::ASSET_MONEY && isBarrier(target)) return std::nullopt;
    if (code == R::ASSET_GOLD_CHEST) {
        // Gold varies between 0.61 and 1 times the row's value: 100 with a draw of 0.8 gives 80,
        // or 88 with the race bonus. The equipment share does not apply, and the amount is not
        // booked here.
        double amount = Rnd::floating(0.61, 1) * value;
        if (Misc::checkRestraint(attacker, target)) amount += amount * RACE_BUFF;
        return DropInfo{code, static_cast<int>(amount), ""};
    }
    if (code == R::ASSET_HEALTH_STONE || code == R::ASSET_MONEY) return DropInfo{code, static_cast<int>(value), ""};
    if (code == "soul") {
        if (isBarrier(target)) return std::nullopt;
        const int exp = raised(static_cast<int>(value), attacker, target);
        expAmount += exp;
        return DropInfo{code, exp, target.code};
    }
    // Has to come before the prefix test: "r_m_hero" itself begins with "r_m_" and would otherwise
    // be booked as a material called "hero".
    if (code == "r_m_hero") code = "r_m_" + HeroFactory::getInstance().getRandomCode();
    if (startsWith(code, "r_m_") || startsWith(code, "h_m_")) {
        // The list keeps the code without its four-character prefix, while the DropInfo keeps the
        // full code.
        material.push_back(codeEntry(std::string_view(code).substr(4)));
        return DropInfo{code, 1, ""};
    }
    if (startsWith(code, "e_m_")) {
        if (!equip_material.empty()) equip_material += ",";
        equip_material += code.substr(4);
        return DropInfo{code, 1, ""};
    }
    if (EquipFactory::types().containsKey(code) || VitFactory::getInstance().types.containsKey(code)) {
        drop.push_back(codeEntry(code));
        return DropInfo{code, 1, ""};
    }
    if (auto monster = CharacterBaseData::getCharacterData(code, R::ALLEGIANCE_MONSTER)) {
        if (isBarrier(target)) return std::nullopt;
        // The base experience comes from the monster the row names, the intensity from the unit
        // killed: 40 at intensity 1.25 gives 50 before the bonuses.
        const int exp = raised(static_cast<int>(monster->exp * target.intensity), attacker, target);
        expAmount += exp;
        return DropInfo{code, exp, ""};
    }
    // A code that nothing above recognises is still handed out as one piece, but enters no counter
    // and so no result record.
    return DropInfo{code, 1, ""};
}

engine::Json Drop::makeStatistics() {
    engine::Json s = engine::Json::object();
    putItemCounts(s);
    // expAmount holds this battle's soul alone, so the soul carried in BattleState is added in
    // both records.
    s["soul"] = expAmount + BattleState::lastBattleSoul;
    s["gold"] = BattleState::goldNum;
    s["money"] = BattleState::moneyNum;
    s["m_equip"] = equip_material;
    s["m_hero"] = material;
    s["drop"] = drop;
    return s;
}

engine::Json Drop::dorpAmount() {
    engine::Json items = engine::Json::object();
    putItemCounts(items);
    items["drop"] = drop;
    items["gold"] = BattleState::goldNum;
    items["soul"] = expAmount + BattleState::lastBattleSoul;
    const int exp = UserData::currentMission ? UserData::currentMission->exp : 0;
    items["exp"] = exp;
    items["money"] = BattleState::moneyNum;
    items["material"] = material;
    items["equip_material"] = equip_material;
    const auto& account = UserData::userInfo;
    int level = account.level();
    if (level != 120) {
        // A level's row holds the experience that ends it, as the result window's bar reads it.
        const auto row = UserLevel::getLevelInfo(level);
        // Raises the level by one at most, however much experience the mission gives. With a row
        // of 500, 450 held and 60 won make 510, so the next level is reported. The account itself
        // is only read; without a row the level stays.
        if (row && account.currentExp() + exp >= row->exp) ++level;
    }
    items["level"] = level;
    return items;
}
