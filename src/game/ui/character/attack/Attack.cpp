/*
 * Shared machinery of the attack kinds: it makes and aims sprites, paces waves of them, and lands
 * local hits. The mode stored by playAction or doAction steers the rest: in a replay, sprites are
 * given the shooter's stored results, while a local hit is computed by takeDamager or left to a
 * carrier or the kind. Target lists and results share one index, so gaps stay in the lists as
 * nulls. The shooter is locked anew in each step, and a step that finds it gone does nothing or
 * returns nothing.
 */
#include "ui/character/attack/Attack.h"

#include <string>

#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Damage.h"
#include "ui/projectiles/Transparent.h"

namespace {
constexpr double kAttackShotTime = 0.7;
}

// aimedSprite and volleyFrame read this mode, so an override that uses them has to set it first,
// here or by itself.
void Attack::playAction() { type = 1; }

void Attack::doAction(const std::vector<std::shared_ptr<Character>>&) { type = 2; }

// PT is read at each call; a PT of 2 would give 1.4 s.
double Attack::getShoortTime() { return kAttackShotTime * MainData::PT; }

void Attack::transparentLaunch(engine::Point aim, double seconds, int index) {
    const auto unit = shooter.lock();
    if (!unit) return;
    auto carrier = std::make_shared<Transparent>(unit);
    carrier->name = unit->name + "trans" + std::to_string(index);
    carrier->setX(unit->x());
    carrier->setY(unit->y());
    auto flight = carrier->tweenOf(seconds);
    carrier->animate(*flight, Projectile::Channel::X, aim.x).animate(*flight, Projectile::Channel::Y, aim.y);
    carrier->launch();
    carrier->hasTrail = true;
    // Held weakly and overwritten by each launch, so after several carriers it refers to the
    // latest.
    gProjectile = carrier;
    carrier->start(flight);
}

void Attack::delayDamager(const std::shared_ptr<Character>& target, double seconds) {
    auto* clock = Projectile::clock();
    if (!clock || !target) return;
    // The kind is captured weakly and the target strongly: a waiting hit keeps its target in
    // memory, but is dropped once the kind is gone.
    clock->delayCall([weak = weak_from_this(), target] {
        if (auto self = weak.lock()) self->takeDamager(target);
    }, seconds);
}

void Attack::takeDamager(const std::shared_ptr<Character>& target) {
    const auto unit = shooter.lock();
    if (!unit || !target) return;
    const auto record = Damage::calculateDamage(unit, target);
    const bool breaks = unit->break_barrier != 0 || (unit->equipBuff && unit->equipBuff->break_barrier != 0);
    // Without barrier breaking on the unit or its equipBuff, a barrier loses exactly 1 whatever
    // was calculated: a record of 40 becomes 1. This must precede takeDamage, which is handed the
    // record. The passed-on records below are not capped here.
    if (target->charType == R::RACE_BARRIER && !breaks) record->damage = 1;
    target->takeDamage(record);
    // Comes after takeDamage so that isDie already reflects this hit and a unit it killed is not
    // moved.
    if (record->pushBackPos && !target->isDie) target->move(record->pushBackPos->x, record->pushBackPos->y);
    for (const auto& passed : record->deliverDamager)
        if (passed && passed->character) passed->character->takeDamage(passed);
    unit->z = 0;
}

std::vector<std::shared_ptr<Character>> Attack::shotTargets(bool replayed,
                                                            const std::vector<std::shared_ptr<Character>>& list) const {
    // A replay ignores the list and takes its targets from fireObject. A record without a unit
    // still adds a null, because dropping it would shift later targets away from their results:
    // with records A, none, B, unit B must stay at index 2.
    if (!replayed) return list;
    std::vector<std::shared_ptr<Character>> out;
    if (const auto unit = shooter.lock())
        for (const auto& record : unit->fireObject) out.push_back(record ? record->character : nullptr);
    return out;
}

std::vector<std::shared_ptr<Character>> Attack::shotTargets(bool replayed,
                                                            const std::vector<std::weak_ptr<Character>>& list) const {
    std::vector<std::shared_ptr<Character>> units;
    if (!replayed)
        for (const auto& entry : list) units.push_back(entry.lock());
    // In a replay the list handed on is empty, as the other overload reads fireObject instead.
    return shotTargets(replayed, units);
}

std::shared_ptr<FireModel> Attack::result(size_t i) const {
    const auto unit = shooter.lock();
    if (!unit || i >= unit->fireObject.size()) return nullptr;
    return unit->fireObject[i];
}

std::shared_ptr<Projectile> Attack::newSprite(bool withShooter) const {
    const auto unit = shooter.lock();
    // The shooter must exist even when withShooter is false.
    if (!projectileClass || !unit) return nullptr;
    return ProjectileRoster::create(*projectileClass, withShooter ? unit : nullptr);
}

Attack::AimedSprite Attack::aimedSprite(int i, Character& target, double seconds) const {
    AimedSprite shot;
    const auto unit = shooter.lock();
    shot.sprite = newSprite();
    // A sprite comes back only if the shooter was there, so unit can be dereferenced from here on.
    if (!shot.sprite) return shot;
    const engine::Point from = FlightTiming::attackPoint(*unit);
    // The aim is taken once; a target that moves later is not followed.
    shot.aim = FlightTiming::attackPoint(target);
    shot.sprite->name = unit->name + "_" + std::to_string(i);
    shot.sprite->setX(static_cast<int>(from.x));
    shot.sprite->setY(static_cast<int>(from.y));
    shot.heading = FlightTiming::heading(from, shot.aim);
    shot.sprite->setRotation(static_cast<float>(shot.heading));
    shot.flight = shot.sprite->tweenOf(seconds);
    shot.sprite->animate(*shot.flight, Projectile::Channel::X, shot.aim.x)
        .animate(*shot.flight, Projectile::Channel::Y, shot.aim.y);
    // The record must be in place before the caller starts the flight, since the arrival applies
    // it. A local sprite gets none.
    if (type == 1) shot.sprite->onTweenCompleteArgs = result(static_cast<size_t>(i));
    return shot;
}

void Attack::endShotOnArrival(engine::Tween& flight, Projectile& sprite) {
    Projectile* p = &sprite;
    // Assigning onComplete replaces an earlier handler on this flight, so the sprite's own arrival
    // is called by hand. hasAttack is cleared first, so code run by that arrival already finds the
    // shot ended.
    flight.onComplete = [weak = weak_from_this(), p] {
        if (auto self = weak.lock()) self->hasAttack = false;
        p->onTweenComplete();
    };
}

void Attack::volleyFrame(const FrameVolley::Rule& rule, FrameVolley::Counters counters, double seconds,
                         const std::vector<std::weak_ptr<Character>>& enemys, const VolleyDress& dress) {
    if (!hasAttack) return;
    // Steps before the shooter is checked, so the counters advance even on a frame where the
    // shooter is gone. A result of 0 means no wave leaves now.
    const int wave = FrameVolley::step(counters.count, counters.rate, counters.current, counters.made, hasAttack);
    if (wave == 0) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    const bool hit = wave == FrameVolley::hitWave(counters.count, rule.hitWave);
    // Rebuilt for each wave, so a unit that has gone since the last one shows up as null.
    const auto targets = shotTargets(type == 1, enemys);
    counters.len = static_cast<int>(targets.size());
    const engine::Point origin = FlightTiming::origin(*unit, rule.start);
    for (counters.index = 0; counters.index < counters.len; ++counters.index) {
        const auto i = static_cast<size_t>(counters.index);
        const auto& target = targets[i];
        counters.target = target;
        // Skips without closing the gap, so index i still matches the i-th result and the sprite
        // names keep their numbers.
        if (!target) continue;
        auto sprite = newSprite();
        if (!sprite) return;
        sprite->name = unit->name + "_" + std::to_string(counters.index) + "_" + std::to_string(counters.made);
        // A fresh copy per target: dress may move the start of one sprite without shifting the
        // next.
        engine::Point from = origin;
        engine::Point to = FlightTiming::attackPoint(*target);
        if (dress) dress(*sprite, target, hit && type == 2, from, to);
        std::shared_ptr<FireModel> record;
        // If wave 2 is the hit wave of a replay, sprites of waves 1 and 3 fly with a null record,
        // so each result is handed out once.
        if (hit && type == 1) record = result(i);
        FrameVolley::fly(sprite, rule, wave, hit, from, to, seconds, record);
    }
}
