/*
 * Works out one hit as a FireModel without applying it. The order is fixed: heal, dodge, push
 * back, damage bonuses, armour, random spread, barrier rule, then the kill and its drop. The
 * neighbour searches feed the bonuses through shared static lists, so a returned list holds only
 * until the next call that refills it.
 */
#include "ui/projectiles/Damage.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "data/HeroData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/Drop.h"
#include "utils/Rnd.h"

namespace {

std::vector<Cell> roundPoints(8);
std::vector<std::shared_ptr<Character>> roundEnemys;
std::vector<std::shared_ptr<Hero>> roundFriends;

// The whole part of a step's result, held within the range of a whole number (an armour of -1
// divides by zero).
int whole(double value) {
    // Converting NaN or an out-of-range double to int is undefined in C++, hence the tests before
    // the cast. With armour -1, a damage of 0 gives NaN and so 0, while a positive damage gives
    // infinity and so INT_MAX.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

const CharacterBuff& buffOf(const Character& unit) {
    // A unit without buffs reads as one shared default record, so the rules need no null checks.
    static const CharacterBuff none;
    return unit.buff ? *unit.buff : none;
}

const EquipBuffModel& equipOf(const Character& unit) {
    static const EquipBuffModel none;
    return unit.equipBuff ? *unit.equipBuff : none;
}

bool isBarrier(const Character& unit) { return unit.charType == R::RACE_BARRIER; }

bool occupied(const Cell& cell) {
    return Misc::checkPosHero(cell) || Misc::checkPosMonster(cell) || Misc::checkPosBarrier(cell);
}

}  // namespace

const std::vector<Cell>& Damage::getRoundPoints(const Cell& cell) {
    const int x = cell.x;
    const int y = cell.y;
    // The eight entries are overwritten in place, and cells beyond the edge of the grid are not
    // filtered out.
    roundPoints[0] = {x, y + 1};
    roundPoints[1] = {x, y - 1};
    roundPoints[2] = {x + 1, y - 1};
    roundPoints[3] = {x + 1, y + 1};
    roundPoints[4] = {x - 1, y - 1};
    roundPoints[5] = {x - 1, y + 1};
    roundPoints[6] = {x + 1, y};
    roundPoints[7] = {x - 1, y};
    return roundPoints;
}

const std::vector<std::shared_ptr<Character>>& Damage::getRoundEnemys(const Character& unit) {
    roundEnemys.clear();
    const bool enemy = unit.allegiance == R::ALLEGIANCE_ENEMY;
    for (const Cell& cell : getRoundPoints(unit.loc)) {
        std::shared_ptr<Character> found;
        if (enemy) found = Misc::checkPosMonster(cell);
        else found = Misc::checkPosHero(cell);
        if (found) roundEnemys.push_back(std::move(found));
    }
    return roundEnemys;
}

const std::vector<std::shared_ptr<Hero>>& Damage::getRoundFriends(const Character& unit) {
    roundFriends.clear();
    for (const Cell& cell : getRoundPoints(unit.loc))
        if (auto hero = Misc::checkPosHero(cell)) roundFriends.push_back(std::move(hero));
    return roundFriends;
}

std::optional<Cell> Damage::getPushPoint(const Character& target) {
    if (target.allegiance == R::ALLEGIANCE_ENEMY) {
        const Cell behind{target.loc.x, target.loc.y + 1};
        if (occupied(behind)) return std::nullopt;
        return behind;
    }
    const Cell behind{target.loc.x, target.loc.y - 1};
    // The row limit is strict: with currentGridRow 4, a hero on row 6 can be pushed to 5, but one
    // on row 5 stays.
    if (occupied(behind) || behind.y <= UserData::currentGridRow) return std::nullopt;
    return behind;
}

std::shared_ptr<FireModel> Damage::calculateDamage(const std::shared_ptr<Character>& attacker,
                                                   const std::shared_ptr<Character>& target) {
    auto model = std::make_shared<FireModel>();
    model->character = target;
    if (!attacker || !target) return model;
    const Character& a = *attacker;
    const Character& t = *target;
    const CharacterBuff& ab = buffOf(a);
    const CharacterBuff& tb = buffOf(t);
    const EquipBuffModel& ae = equipOf(a);
    const EquipBuffModel& te = equipOf(t);

    // Returning here keeps a heal clear of dodge, armour and random spread.
    if (a.charType == "doctor") {
        model->damage = a.damage;
        return model;
    }
    damage = a.damage < 0 ? 0 : a.damage;
    armor = t.base_armor;

    const double miss = tb.buff_miss + te.miss;
    // The two chances add up: 0.1 and 0.15 dodge when the draw is below 0.25. A dodge returns
    // before a push or a kill can be recorded.
    if (miss > 0 && miss > Rnd::random()) {
        model->damage = 0;
        return model;
    }

    // The cell is chosen before it is known whether the target survives, so whoever applies the
    // record must check that before moving it.
    if ((a.pushback || ae.pushBack > 0) && !isBarrier(t) && t.charType != R::RACE_BOSS && te.fix == 0)
        model->pushBackPos = getPushPoint(t);

    // Each bonus is a share of the attacker's base damage, not of the running total, so bonuses
    // add instead of compounding. Base 100 with a bloodLust of 0.5 gives 150, and restraint then
    // adds 8 for 158.
    if (ab.buff_bloodLust > 0 && static_cast<double>(t.health) / t.healthMax < 0.5)
        damage = whole(damage + a.damage * ab.buff_bloodLust);
    if (ab.buff_outNumbered > 0 && static_cast<int>(getRoundEnemys(a).size()) >= BUFF_BLOODLUST_VALUE)
        damage = whole(damage + a.damage * ab.buff_outNumbered);
    // Restraint works one way per hit: if the attacker restrains the target, the reverse is not
    // tested.
    if (Misc::checkRestraint(a, t)) damage = whole(damage + a.damage * DAMAGE_RESTRAINT);
    else if (Misc::checkRestraint(t, a)) damage = whole(damage - a.damage * DAMAGE_RESTRAINT);
    if (ab.buff_nextToDamage > 0) {
        // As the rule stands, it reads the target's values, not the attacker's.
        const auto helped = HeroData::pubHeros.get(tb.buff_helpedCharacterType);
        if (helped && helped->code == t.code && std::abs(t.loc.x - a.loc.x) <= 1 && std::abs(t.loc.y - a.loc.y) <= 1)
            damage = whole(damage + t.damage * tb.buff_nextToDamage);
    }
    // This refers to the shared list and is read again for armour below, so nothing in between may
    // call getRoundFriends.
    const auto& friends = getRoundFriends(a);
    for (const auto& helper : friends) {
        const CharacterBuff& hb = buffOf(*helper);
        if (hb.buff_helpDamage > 0 && hb.buff_helpedCharacterType == a.code)
            damage = whole(damage + a.damage * hb.buff_helpDamage);
    }
    // A hero's damage and armour already hold its equipment's: it counts twice.
    if (a.allegiance == R::ALLEGIANCE_FRIEND) {
        damage = whole(static_cast<double>(damage) + ae.damage);
        armor -= ae.reduceArmor;
    }
    if (tb.buff_armorVsMelee > 0 && a.type == "melee") armor += tb.buff_armorVsMelee;
    if (tb.buff_armorVsRanged > 0 && a.type == "remote") armor += tb.buff_armorVsRanged;
    if (t.allegiance == R::ALLEGIANCE_FRIEND) armor += te.armor;
    // The heroes around the attacker, not around the target.
    for (const auto& helper : friends) {
        const CharacterBuff& hb = buffOf(*helper);
        if (hb.buff_helpedArmor > 0 && hb.buff_helpedArmorType == t.code) armor += hb.buff_helpedArmor;
    }

    // Armour divides: 100 damage against 0.25 becomes 80, and the spread below then moves it to
    // between 72 and 88.
    damage = whole(damage / (1 + armor));
    damage = whole(damage + damage * Rnd::floating(-0.1, 0.1));
    if (isBarrier(t)) {
        const double breaking = a.break_barrier + ae.break_barrier;
        // Without any barrier breaking the hit is a flat 1, whatever was worked out above.
        // Otherwise the two values add up to a factor: 0.5 and 1.5 turn 80 into 160.
        if (a.break_barrier == 0 && ae.break_barrier == 0) damage = 1;
        else if (a.break_barrier > 0 || ae.break_barrier > 0) damage = whole(damage * breaking);
    }
    model->damage = damage;

    // A hit equal to the health left does not kill.
    if (t.health < damage) {
        model->die = 1;
        if (a.allegiance == R::ALLEGIANCE_FRIEND) {
            if (auto drop = Drop::getDropInfo(a, t)) {
                model->asset = drop->asset;
                model->assetNum = drop->assetNum;
            }
        }
    }
    // Clearing drops the shared pointers, so the static lists do not keep units alive after the
    // hit.
    roundEnemys.clear();
    roundFriends.clear();
    return model;
}
