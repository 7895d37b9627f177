/*
 * Turns the decoded settings object into one plain record, reading each key separately so that a
 * bad value spoils only its own field. Scalars pass through two small readers that decide the
 * fallback, and whole groups are copied as JSON. `money` and `society` are also opened one level
 * deeper for single values.
 */
#include "dataclass/SystemDataModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

using engine::Json;

double number(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return engine::asNum(v, std::numeric_limits<double>::quiet_NaN());
    // Null, booleans, lists and objects all end here. NaN compares unequal even to itself, so a
    // reader has to test with isnan.
    return std::numeric_limits<double>::quiet_NaN();
}

int integer(const Json& v) {
    const double n = number(v);
    if (std::isnan(n)) return 0;
    // Drops the fraction toward zero (2.9 gives 2, -2.9 gives -2) and clamps, because converting a
    // double outside the int range is undefined. NaN must be gone by now, since clamp would let it
    // through.
    return static_cast<int>(std::clamp(std::trunc(n), double(INT_MIN), double(INT_MAX)));
}

Json object(const Json& item, std::string_view key) { return engine::jget(item, key); }

}  // namespace

SystemDataModel SystemDataModel::fromItem(const Json& item) {
    using engine::jget;
    SystemDataModel m;
    m.hero_exp_explode = number(jget(item, "hero_exp_explode"));
    m.exp_to_gold = number(jget(item, "exp_to_gold"));
    m.upgrade_per_gold = number(jget(item, "upgrade_per_gold"));
    m.race_exp = number(jget(item, "race_exp"));
    m.unlock_hero = integer(jget(item, "unlock_hero"));
    m.resume_hero = object(item, "resume_hero");
    m.hero_level_type = object(item, "hero_level_type");
    m.race_damage = number(jget(item, "race_damage"));
    m.star = object(item, "star");
    m.price = object(item, "price");
    const Json& money = jget(item, "money");
    m.refresh_hero_pubs = integer(jget(money, "refresh_hero_pubs"));
    m.refresh_hero_pubs_rent = integer(jget(money, "refresh_hero_pubs_rent"));
    m.monster_appear_row = integer(jget(item, "monster_appear_row"));
    m.mission = object(item, "mission");
    const Json& society = jget(item, "society");
    // The field is a double but is read as a whole number: 1.5 becomes 1, and an absent value
    // becomes 0, not NaN.
    m.society_join_intertime = integer(jget(society, "join_intertime"));
    m.min_player_level = integer(jget(society, "min_player_level"));
    m.slave_intertime = integer(jget(society, "slave_intertime"));
    m.challenge = object(item, "challenge");
    m.furnace = object(item, "furnace");
    m.society = object(item, "society");
    return m;
}
