/*
 * Turns unit rows into shared prototypes and keeps each table twice, by code and in row order.
 * initCharacter chains two loads: load picks the source, apply converts the rows through fromRow,
 * and setRange turns grid text into cell offsets. A table is taken whole or not at all, because
 * apply fills local containers and stores them only after the last row has converted. A map that
 * holds a value marks its table as loaded, so resetting has to run before a table can be loaded
 * again.
 */
#include "data/CharacterBaseData.h"

#include <algorithm>

#include "connection/DataBridge.h"
#include "data/SystemData.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "utils/DebugManager.h"
#include "utils/TableRows.h"

// One of the two tables: where it comes from and where it goes.
struct CharacterBaseData::Table {
    std::string_view kind;  // the server's `type`: "monster" or "hero"
    // A pointer, so that load reads the flag as it stands at each call and not as it was when the
    // static Table was built.
    bool* fromServer;
    std::string_view file;
    std::optional<Prototypes>* map;
    std::vector<std::shared_ptr<Character>>* list;
};

namespace {

// A boss reaches every cell: its attack grid is eleven full rows whatever the table says.
const std::vector<std::string>& bossAttackRows() {
    // With eleven rows setRange works with n = 11 and half = 6, so y runs from 5 down to -5 and x
    // from -4 to 4: 99 offsets, the unit's own cell (0, 0) included.
    static const std::vector<std::string> rows(11, std::string(9, 'X'));
    return rows;
}

// Null passes as well as text; a value of another type makes fromRow refuse the row.
bool isGridReadable(const engine::Json& row, std::string_view column) {
    const engine::Json& v = engine::jget(row, column);
    return v.is_null() || v.is_string();
}

}  // namespace

void CharacterBaseData::setRange(const std::vector<std::string>& rows, std::vector<Cell>& out) {
    if (rows.empty()) return;
    // A grid of fewer than nine rows is still measured as nine, so its rows count from the top:
    // three rows get y = 4, 3 and 2 and are not centred on the unit.
    const int n = std::max(static_cast<int>(rows.size()), 9);
    const int half = (n + 1) / 2;
    for (int r = 0; r < n && r < static_cast<int>(rows.size()); ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < 9 && c < static_cast<int>(row.size()); ++c) {
            // In a nine-row grid half is 5, so an X at row 2, column 5 gives (1, 2). Upper rows
            // get the positive y, and columns past the ninth are ignored.
            if (row[static_cast<size_t>(c)] == 'X') out.push_back({c - 4, n - r - half});
        }
    }
}

std::shared_ptr<Character> CharacterBaseData::fromRow(const engine::Json& row) {
    using T = TableRows;
    if (!row.is_object() || !isGridReadable(row, "moves") || !isGridReadable(row, "attacks")) return nullptr;
    // A row, never shown: it stands on no ground.
    auto p = std::make_shared<Character>(Character::kNoGround);
    p->id = T::integer(row, "id");
    p->code = T::text(row, "code");
    p->name = p->code;
    p->cname = T::text(row, "cname");
    p->type = T::text(row, "type");
    p->charType = p->type;
    p->race = T::text(row, "race");
    p->short_ = T::text(row, "short");
    p->description = T::text(row, "desc");
    p->way = T::text(row, "way");
    p->exp = T::integer(row, "exp");
    p->health_base = T::integer(row, "health_base");
    // The base value wins here, while damage below prefers its own column and falls back to the
    // base only when that is 0.
    p->health = p->health_base != 0 ? p->health_base : T::integer(row, "health");
    p->healthMax = p->health;
    p->damage_base = T::integer(row, "damage_base");
    p->damage = T::integer(row, "damage");
    if (p->damage == 0) p->damage = p->damage_base;
    p->isHero = T::integer(row, "ishero") == 1;
    p->shotFrequency = T::integer(row, "shot_frequency");
    p->quickDraw = T::real(row, "quick_draw");
    p->base_armor = T::real(row, "armor");
    p->num_shots = T::integer(row, "num_shots");
    p->cost = T::integer(row, "cost");
    p->cost_rent = T::integer(row, "cost_rent");
    p->cost_recover = T::integer(row, "cost_recover");
    p->weight = T::integer(row, "weight");
    p->leadership = T::integer(row, "leadership");
    p->sale = T::integer(row, "sale");
    p->weapon = T::text(row, "weapon");
    p->level_up_health = T::integer(row, "level_up_health");
    p->level_up_damage = T::real(row, "level_up_damage");
    p->level_up_armor = T::real(row, "level_up_armor");
    p->level_up_num_shots = T::real(row, "level_up_num_shots");
    p->unlock_mission = T::integer(row, "unlock_mission");
    p->pushback = T::flag(row, "pushback");
    p->break_barrier = T::real(row, "break_barrier");
    p->buff = CharacterBuff::fromRow(row);

    const std::string moves = T::text(row, "moves");
    if (!moves.empty()) {
        auto pattern = std::make_shared<Character::Pattern>(TableRows::gridRows(moves));
        auto cells = std::make_shared<Character::Cells>();
        setRange(*pattern, *cells);
        // A grid without a usable X leaves the unit unable to move; with no moves text at all,
        // canmove and both move fields keep the values the constructor gave them.
        p->canmove = !cells->empty();
        p->movePattern = std::move(pattern);
        p->movePos = std::move(cells);
    }
    const bool boss = p->charType == R::RACE_BOSS;
    const std::string attacks = T::text(row, "attacks");
    if (boss || !attacks.empty()) {
        auto pattern = std::make_shared<Character::Pattern>(boss ? bossAttackRows() : TableRows::gridRows(attacks));
        auto cells = std::make_shared<Character::Cells>();
        setRange(*pattern, *cells);
        p->attackPattern = std::move(pattern);
        p->attackPos = std::move(cells);
    }

    // The totals are copied last because health and damage must already have gone through their
    // fallbacks; armorTotal is reckoned from that final damage too.
    p->healthTotal = p->health;
    p->damageTotal = p->damage;
    p->oldArmor = p->base_armor;
    p->armorTotal = Misc::reckonHeroArmor(p->base_armor, p->damage);
    return p;
}

bool CharacterBaseData::apply(const Table& table, const engine::Json& rows) {
    std::vector<std::shared_ptr<Character>> list;
    Prototypes map;
    for (const engine::Json& row : rows) {
        std::shared_ptr<Character> p = fromRow(row);
        // One refused row gives up the whole table and leaves the stored one untouched, which lets
        // load fall back to the embedded rows.
        if (!p) return false;
        // A later row of the same code wins in the map; the list keeps both.
        map.put(p->code, p);
        // The move empties p, so the map has to take its pointer and read the code before this.
        list.push_back(std::move(p));
    }
    *table.list = std::move(list);
    *table.map = std::move(map);
    return true;
}

void CharacterBaseData::applyEmbedded(const Table& table) { apply(table, TableRows::fromFile(table.file)); }

void CharacterBaseData::load(const Table& table, std::function<void()> next) {
    if (table.map->has_value()) {
        next();
        return;
    }
    if (!*table.fromServer) {
        applyEmbedded(table);
        next();
        return;
    }
    // The lambda holds its own copy of the Table, whose pointers lead to static members, so it
    // stays usable after load has returned.
    DataBridge::getCharacter(table.kind, [table, next = std::move(next)](const URLRequestOperation& op) {
        bool readable = true;
        const engine::Json rows = TableRows::fromAnswer(engine::jget(op.data(), "item"), &readable);
        // An answer with no rows counts as a failure too; otherwise an empty map would pass for a
        // loaded table.
        if (!readable || rows.empty() || !apply(table, rows)) {
            // An unreadable copy must not leave the game without units: the embedded table stands in.
            DebugManager::console().writeln(std::string("unreadable server ") + std::string(table.kind) +
                                            " table: using the embedded one");
            applyEmbedded(table);
        }
        next();
    });
}

void CharacterBaseData::initCharacter() {
    static const Table monsters{R::ALLEGIANCE_MONSTER, &SystemData::sysMonsters, DataAssets::MonsterXml,
                                &monstersData, &monstersArray};
    static const Table heros{R::ALLEGIANCE_HERO, &SystemData::sysHeros, DataAssets::HeroXml, &herosData,
                             &herosArray};
    // The hero load starts only from the monster load's continuation, so onComplete comes after
    // both. The inner lambda can name heros without capturing it because it is static.
    load(monsters, [] {
        load(heros, [] {
            if (onComplete) onComplete();
        });
    });
}

std::shared_ptr<Character> CharacterBaseData::getCharacterData(std::string_view code, std::string_view allegiance) {
    const std::optional<Prototypes>* table = allegiance == R::ALLEGIANCE_HERO      ? &herosData
                                             : allegiance == R::ALLEGIANCE_MONSTER ? &monstersData
                                                                                   : nullptr;
    if (!table || !table->has_value()) return nullptr;
    return (*table)->get(std::string(code));
}

// onComplete is kept, so the initCharacter that follows a new sign-in still reports to the same
// listener; reset drops it as well.
void CharacterBaseData::resetting() {
    herosData.reset();
    monstersData.reset();
    herosArray.clear();
    monstersArray.clear();
}

void CharacterBaseData::reset() {
    resetting();
    onComplete = nullptr;
}
