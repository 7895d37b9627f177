/*
 * Binds each listed hero code to a function that builds its hero, then turns a prototype or a JSON
 * row into a filled hero. Both create overloads copy their source into a Row, so that fill alone
 * decides how the values land on the hero. fill has construct build the object first, then
 * overwrites its fields and derives leadership, totals and the evolution flag from them. The
 * bindings live in the one instance, made on the first getInstance call; standardHero works
 * without it.
 */
#include "ui/character/heroes/HeroFactory.h"

#include <cmath>

#include "data/UserData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/UnitRoster.h"
#include "utils/Rnd.h"
#include "utils/TableRows.h"

namespace {

// The hero classes, in the order they are registered.
constexpr std::string_view kHeroCodes[] = {
    "BullDemonKing",  "Pigsy",           "PrincessIronFan",   "SonGoku",         "TangMonk",
    "WhiteHorse",     "MonkSha",         "GreatWhitePlanet",  "HouYi",           "Erlang",
    "Dryad",          "LionDemonKing",   "WhiteBoneDemon",    "SixEarMonkeys",   "JadeEmperor",
    "MightyMiracleGod", "ProudCapital",  "Fox",               "YuTu",            "MasterPuti",
    "Avalokitesvara", "WhiteDeerFine",   "BlackBearsFine",    "RedBoy",          "YellowRobeBlame",
    "Thunder",        "Peacock",         "YellowWinder",      "BodhisattvaLingji", "TownYuantaFairy",
    "TuoDaPop",       "Buddha",          "TheYan",            "Nezha",           "GoldenHornKing",
    "SilverHornKing", "BeholderJun",     "InspiredByTheKing", "StarWolf",        "Gnome",
};

}  // namespace

// The values create copies, taken from a prototype or from a plain row.
struct HeroFactory::Row {
    std::string code;
    // When false, locX and name go unused: fill puts the hero in column 0 and names it after its
    // code.
    bool hasLoc = false;
    int locX = 0;
    std::string name;
    int level_type = 0;
    int exp = 0;
    int unlock_mission = 0;
    int level_up_damage = 0;
    int level_up_health = 0;
    int use_count = 0;
    int cost = 0;
    int cost_rent = 0;
    int sale = 0;
    int id = 0;
    int level = 0;
    int damage = 0;
    std::string cname;
    int health = 0;
    int weight = 0;
    std::string race;
    double base_armor = 0;
    int health_base = 0;
    int damage_base = 0;
    std::string type;
    int num_shots = 0;
    bool pushback = false;
    double break_barrier = 0;
    double oldArmor = 0;
};

HeroFactory& HeroFactory::getInstance() {
    // The first call runs the constructor, which queries UnitRoster for each code, so the roster
    // must be able to answer by then.
    static HeroFactory factory;
    return factory;
}

HeroFactory::HeroFactory() {
    for (std::string_view c : kHeroCodes) {
        const std::string code(c);
        const UnitRow* row = UnitRoster::hero(code);
        // The maker runs later, in construct, and holds the bare row pointer, so the roster's row
        // must stay at its address as long as the factory is used. The fallback captures code by
        // value because the loop's string is gone by then.
        auto make = row ? std::function<std::shared_ptr<Hero>()>([row] { return UnitRoster::makeHero(*row); })
                        : std::function<std::shared_ptr<Hero>()>([code] { return standardHero(code); });
        types.put(code, std::make_shared<const HeroClass>(HeroClass{code, std::move(make)}));
    }
}

std::shared_ptr<Hero> HeroFactory::standardHero(const std::string& code) {
    auto hero = std::make_shared<Hero>();
    hero->characterTexture = code;
    hero->readCharacterData(code);
    hero->create(hero->characterTexture);
    return hero;
}

std::shared_ptr<Hero> HeroFactory::construct(std::string_view code) const {
    const std::shared_ptr<const HeroClass> kind = types.get(std::string(code));
    // An unknown code and an entry with an empty maker both end in null, which fill hands on to
    // the caller of create.
    if (!kind || !kind->construct) return nullptr;
    return kind->construct();
}

std::shared_ptr<Hero> HeroFactory::create(const Character& p) const {
    Row r;
    r.code = p.code;
    // A prototype always stands on a cell.
    r.hasLoc = true;
    r.locX = p.locX();
    r.name = p.name;
    r.level_type = p.level_type;
    r.exp = p.exp;
    r.unlock_mission = p.unlock_mission;
    // The cast drops the fraction: a prototype's 12.7 arrives as 12.
    r.level_up_damage = static_cast<int>(p.level_up_damage);
    r.level_up_health = p.level_up_health;
    r.use_count = p.use_count;
    r.cost = p.cost;
    r.cost_rent = p.cost_rent;
    r.sale = p.sale;
    r.id = p.id;
    r.level = p.level;
    r.damage = p.damage;
    r.cname = p.cname;
    // The present health is taken, not healthMax, and fill uses it for both: a prototype at 40 of
    // 100 gives a hero at 40 of 40.
    r.health = p.health;
    r.weight = p.weight;
    r.race = p.race;
    r.base_armor = p.base_armor;
    r.health_base = p.health_base;
    r.damage_base = p.damage_base;
    r.type = p.type;
    r.num_shots = p.num_shots;
    r.pushback = p.pushback;
    r.break_barrier = p.break_barrier;
    r.oldArmor = p.oldArmor;
    return fill(r);
}

std::shared_ptr<Hero> HeroFactory::create(const engine::Json& row) const {
    using T = TableRows;
    Row r;
    r.code = engine::jtext(row, "code");
    const engine::Json& loc = engine::jget(row, "loc");
    // Only a JSON object counts as a position; with loc missing or of another kind, the name read
    // below is ignored by fill. Of the position just x is read, since fill sets the grid row
    // itself.
    r.hasLoc = loc.is_object();
    r.locX = r.hasLoc ? T::integer(loc, "x") : 0;
    r.name = engine::jtext(row, "name");
    r.level_type = T::integer(row, "level_type");
    r.exp = T::integer(row, "exp");
    r.unlock_mission = T::integer(row, "unlock_mission");
    r.level_up_damage = T::integer(row, "level_up_damage");
    r.level_up_health = T::integer(row, "level_up_health");
    r.use_count = T::integer(row, "use_count");
    r.cost = T::integer(row, "cost");
    r.cost_rent = T::integer(row, "cost_rent");
    r.sale = T::integer(row, "sale");
    r.id = T::integer(row, "id");
    r.level = T::integer(row, "level");
    r.damage = T::integer(row, "damage");
    r.cname = engine::jtext(row, "cname");
    r.health = T::integer(row, "health");
    r.weight = T::integer(row, "weight");
    r.race = engine::jtext(row, "race");
    // A missing real reads as 0: not-a-number armour would poison every damage sum of the hero.
    r.base_armor = T::real(row, "base_armor");
    r.health_base = T::integer(row, "health_base");
    r.damage_base = T::integer(row, "damage_base");
    r.type = engine::jtext(row, "type");
    r.num_shots = T::integer(row, "num_shots");
    r.pushback = engine::jbool(row, "pushback");
    r.break_barrier = T::real(row, "break_barrier");
    r.oldArmor = T::real(row, "oldArmor");
    return fill(r);
}

std::shared_ptr<Hero> HeroFactory::fill(const Row& r) const {
    // The maker may already have set fields from the tables of its code; the assignments below
    // come afterwards, so the values of the Row win.
    std::shared_ptr<Hero> hero = construct(r.code);
    if (!hero) return nullptr;
    if (r.hasLoc) {
        hero->setLocX(r.locX);
        hero->setInstanceName(r.name);
    } else {
        hero->setLocX(0);
        // For example, a "Pigsy" row without a position gets the instance name "Pigsy0_0".
        hero->setInstanceName(r.code + "0_0");
    }
    hero->level_type = r.level_type;
    hero->exp = r.exp;
    // The source's own grid row plays no part: with currentGridRow at 3 the hero starts on row 2.
    hero->setLocY(UserData::currentGridRow - 1);
    hero->unlock_mission = r.unlock_mission;
    hero->level_up_damage = r.level_up_damage;
    hero->level_up_health = r.level_up_health;
    hero->use_count = r.use_count;
    hero->cost = r.cost;
    hero->cost_rent = r.cost_rent;
    hero->sale = r.sale;
    hero->id = r.id;
    // A missing, zero or negative level becomes 1, so the hero has at least level 1 when it is
    // compared with LevelMax below.
    hero->level = r.level > 0 ? r.level : 1;
    hero->damage = r.damage;
    hero->cname = r.cname;
    hero->code = r.code;
    hero->healthMax = r.health;
    hero->health = r.health;
    hero->weight = r.weight;
    hero->race = r.race;
    // Leadership is not carried in the Row; it follows from level_type, which must be assigned
    // before this.
    hero->leadership = Misc::setLeaderShip(hero->level_type);
    hero->base_armor = r.base_armor;
    hero->health_base = r.health_base;
    hero->damage_base = r.damage_base;
    hero->type = r.type;
    hero->num_shots = r.num_shots;
    hero->pushback = r.pushback;
    hero->break_barrier = r.break_barrier;
    Misc::getAttackRangeData(*hero);
    // A Row carries no equipment, so these totals start equal to the plain values. armorTotal is
    // computed instead, and needs base_armor and damage to be in place.
    hero->healthTotal = hero->health;
    hero->damageTotal = hero->damage;
    hero->oldArmor = r.oldArmor;
    hero->armorTotal = Misc::reckonHeroArmor(hero->base_armor, hero->damage);
    const auto quality = Misc::getHeroLevelTypeProp(hero->level_type);
    // With a LevelMax of 30, a hero at exactly level 30 is flagged, provided its level_type is
    // below UPGRADE_LEVELMAX; at 29 or 31, or without a quality entry, isEvolution keeps the value
    // it was built with.
    if (quality && hero->level == quality->LevelMax && hero->level_type < R::UPGRADE_LEVELMAX) hero->isEvolution = 1;
    return hero;
}

std::string HeroFactory::getRandomCode() const {
    const std::vector<HashKey> codes = types.keys();
    if (codes.empty()) return "";
    // The result is used directly as an index, so the upper bound has to be exclusive: 40 codes
    // need 0 to 39.
    const int i = Rnd::integer(0, static_cast<int>(codes.size()));
    return codes[static_cast<size_t>(i)].text();
}
