/*
 * Swings the weapon at a neighbouring target or throws it at a distant one. shootFX makes the
 * choice: a swing runs as linked tweens on the weapon and the shooter, with shootTrans called
 * midway to land the hits, while shootProject handles the throw. showProjectile builds the weapon
 * for both. hasAttack blocks a second shot until the swing or the flight has ended.
 */
#include "ui/character/attack/Sabrecut.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "ui/character/attack/ShooterTween.h"
#include "ui/projectiles/Transparent.h"

namespace {
constexpr double kSabrecutShotTime = 0.6;
constexpr double kTurn = 0.2;
constexpr double kHitCall = 0.3;
constexpr double kHitDelay = 0.1;
constexpr double kSabrecutCarrierDelay = 0.05;
constexpr double kCarrierFlight = 0.05;
constexpr double kSabrecutRecoil = 0.3;
// Four cells at 2000 px a second, 0.192 s with the 96 px cell, whatever the real distance to the
// target.
constexpr double kThrow = R::GRID_SIZE * 4 / 2000.0;
constexpr double kPi = std::numbers::pi;

engine::TweenFilter turnPace() { return {engine::TweenFilter::Squared, 1, 1, 0}; }
engine::TweenFilter pulse() { return {engine::TweenFilter::Sine, 1, 0.5f, 0}; }
}  // namespace

Sabrecut::Sabrecut() { near = true; }

void Sabrecut::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    actionType = 2;
    // A shot during a swing is ignored whole: its list must not redirect the hits still to land.
    if (targets.empty() || hasAttack) return;
    enemys.assign(targets.begin(), targets.end());
    shootFX();
}

void Sabrecut::playAction() {
    actionType = 1;
    shootFX();
}

double Sabrecut::getShoortTime() { return kSabrecutShotTime * MainData::PT; }

// Centres the picture sideways and raises it by k of its height: 0.5 centres it on the pivot, 1
// sets its lower edge there. Does nothing once the weapon is gone.
void Sabrecut::setWave(double k) {
    const auto weapon = projectile.lock();
    if (!weapon || !weapon->projectileImage) return;
    auto& picture = *weapon->projectileImage;
    picture.setPosition(-picture.width() / 2, static_cast<float>(-k * picture.height()));
}

void Sabrecut::shootFX() {
    if (hasAttack) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    hasAttack = true;
    const auto targets = shotTargets(actionType == 1, enemys);
    const auto first = targets.empty() ? nullptr : targets.front();
    gCharacter = first;
    if (!first) {
        hasAttack = false;
        return;
    }
    targetPos = FlightTiming::attackPoint(*first);
    // The shooter's own cell and the eight around it count as beside, so from (3,4) a target at
    // (4,5) is swung at and one at (5,4) is thrown at.
    const bool beside = std::abs(first->locX() - unit->locX()) <= 1 && std::abs(first->locY() - unit->locY()) <= 1;
    if (!beside) {
        shootProject();
        return;
    }
    auto weapon = showProjectile();
    if (!weapon) {
        // Lowered again, or the guard at the top would refuse every later shot.
        hasAttack = false;
        return;
    }
    const double a = std::atan2(targetPos.y - unit->y(), targetPos.x - unit->x());
    // The weapon starts pointing away from the target, is drawn back a further quarter turn and
    // then comes round to face it: for a = 0 the angles are 180°, 270° and 0°.
    weapon->setRotation(static_cast<float>(a + kPi));
    weapon->launch();
    const double turn = kTurn * MainData::PT;

    auto out = weapon->tweenOf(turn);
    weapon->animate(*out, Projectile::Channel::Rotation, static_cast<float>(a + 3 * kPi / 2));
    out->setProgressFilter(turnPace());
    auto back = weapon->tweenOf(turn);
    weapon->animate(*back, Projectile::Channel::Rotation, static_cast<float>(a));
    back->setProgressFilter(turnPace());
    Projectile* w = weapon.get();
    back->onComplete = [weak = weak_from_this(), w] {
        // The end of the second turn ends the swing; if the attack is gone, the weapon still has
        // to be removed.
        if (auto self = std::static_pointer_cast<Sabrecut>(weak.lock())) self->disProject(*w);
        else w->die = true;
    };
    out->nextTween = back;

    // The two pulses keep step with the turns: the width changes during the first and the height
    // during the second.
    auto growX = weapon->tweenOf(turn);
    weapon->animate(*growX, Projectile::Channel::ScaleX, 1);
    growX->setValueFilter(pulse());
    auto growY = weapon->tweenOf(turn);
    weapon->animate(*growY, Projectile::Channel::ScaleY, 1);
    growY->setValueFilter(pulse());
    std::weak_ptr<Character> weakUnit = unit;
    growY->onComplete = [weakUnit] {
        // Puts the shooter upright again at the end of the swing, after the twist that ran during
        // the first turn.
        if (auto u = weakUnit.lock()) u->setRotation(0);
    };
    growX->nextTween = growY;

    auto twist = ShooterTween::of(unit, turn);
    ShooterTween::animate(*twist, *unit, ShooterTween::Channel::Rotation, 0);
    twist->setValueFilter(engine::TweenFilter(engine::TweenFilter::Sine, static_cast<float>(kPi / 2), 0.75f, 0));

    // Only the first tween of each chain is started here; back and growY follow through nextTween.
    weapon->start(out);
    if (auto* clock = Projectile::clock()) {
        clock->add(growX);
        clock->add(twist);
        // Both kinds of hit land 0.4 s after the start: 0.3 s here, then 0.1 s of delay locally,
        // or 0.05 s of delay and 0.05 s of flight in a replay. These times are not scaled by PT,
        // though the turns are. The mode is copied because doAction changes actionType even when
        // it refuses a shot.
        clock->delayCall([weak = weak_from_this(), replayed = actionType == 1] {
            if (auto self = std::static_pointer_cast<Sabrecut>(weak.lock())) self->shootTrans(replayed);
        }, kHitCall);
    }
}

// Places a new weapon on the shooter and remembers it weakly for setWave. The caller launches it,
// and must have checked that the shooter exists.
std::shared_ptr<Projectile> Sabrecut::showProjectile() {
    const auto unit = shooter.lock();
    auto weapon = newSprite();
    if (!weapon) return nullptr;
    weapon->setX(unit->x());
    weapon->setY(unit->y());
    weapon->name += "_" + unit->name;
    projectile = weapon;
    return weapon;
}

void Sabrecut::disProject(Projectile& weapon) {
    weapon.die = true;
    hasAttack = false;
}

void Sabrecut::shootTrans(bool replayed) {
    const auto unit = shooter.lock();
    if (!unit) return;
    if (!replayed) {
        // A local swing hits every stored target that still exists, not just the first one it was
        // aimed at.
        for (const auto& entry : enemys)
            if (auto target = entry.lock()) delayDamager(target, kHitDelay);
        return;
    }
    // Works on a copy, so a change to the unit's own list does not disturb the loop.
    const auto records = unit->fireObject;
    const engine::Point from = FlightTiming::attackPoint(*unit);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        if (!record || !record->character) continue;
        auto carrier = std::make_shared<Transparent>(unit);
        // The carrier only brings its record to the recorded character and must not hit others on
        // the way.
        carrier->canHit = false;
        carrier->setX(static_cast<int>(from.x));
        carrier->setY(static_cast<int>(from.y));
        carrier->name = unit->name + "_trans_" + std::to_string(i);
        carrier->onTweenCompleteArgs = record;
        auto flight = carrier->tweenOf(kCarrierFlight);
        flight->setDelay(kSabrecutCarrierDelay);
        // The end point is the character's position at this moment; the carrier does not follow a
        // later move.
        carrier->animate(*flight, Projectile::Channel::X, static_cast<float>(record->character->x()))
            .animate(*flight, Projectile::Channel::Y, static_cast<float>(record->character->y()));
        Projectile* c = carrier.get();
        flight->onComplete = [c] { c->onTweenComplete(); };
        carrier->launch();
        carrier->start(flight);
    }
}

// Relies on shootFX having found the shooter and set targetPos and hasAttack.
void Sabrecut::shootProject() {
    const auto unit = shooter.lock();
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kSabrecutRecoil);
    auto weapon = showProjectile();
    if (!weapon) {
        hasAttack = false;
        return;
    }
    weapon->launch();
    weapon->setRotation(FlightTiming::heading(FlightTiming::attackPoint(*unit), targetPos));
    auto flight = weapon->tweenOf(kThrow);
    weapon->animate(*flight, Projectile::Channel::X, targetPos.x).animate(*flight, Projectile::Channel::Y, targetPos.y);
    // A replay applies the first record on arrival, while a local throw lets the weapon find its
    // own hit in flight.
    if (actionType == 1) {
        weapon->onTweenCompleteArgs = result(0);
    } else {
        weapon->canHit = true;
        weapon->hasTrail = true;
    }
    Projectile* w = weapon.get();
    flight->onComplete = [weak = weak_from_this(), w] {
        w->die = true;
        // The attack is freed before the completion runs, and the weapon completes even when the
        // attack no longer exists.
        if (auto self = std::static_pointer_cast<Sabrecut>(weak.lock())) self->hasAttack = false;
        w->onTweenComplete();
    };
    weapon->start(flight);
}
