/*
 * Plays the strike as a chain of callbacks: fade out, fade in past the target, fly one sprite,
 * fade out again, fade in at home. shootFX computes targetPos and doShoot reads it after the first
 * blink. The sprite's end calls clearAttack, which closes the shot and starts the way back. The
 * shooter is moved by its picture position, and setTruePosition undoes that at the end.
 */
#include "ui/character/attack/FlashAttack.h"

#include <string>

#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "ui/character/attack/ShooterTween.h"

namespace {
constexpr double kFlashAttackShotTime = 1;
constexpr double kStep = 0.1;

// Returns the tween unstarted, so the caller can still add callbacks and link a next one. Wait and
// fade are 0.1 s × PT each, so an out-and-in pair takes 0.4 s × PT.
std::shared_ptr<engine::Tween> blink(const std::shared_ptr<Character>& unit, float alpha) {
    auto tween = ShooterTween::of(unit, kStep * MainData::PT);
    tween->setDelay(kStep * MainData::PT);
    ShooterTween::animate(*tween, *unit, ShooterTween::Channel::Alpha, alpha);
    return tween;
}
}  // namespace

double FlashAttack::getShoortTime() { return kFlashAttackShotTime * MainData::PT; }

void FlashAttack::shootFX() {
    const auto unit = shooter.lock();
    if (!unit) return;
    const auto targets = shotTargets(type == 1, enemys);
    const auto first = targets.empty() ? nullptr : targets.front();
    gCharacter = first;
    if (!first) return;
    targetPos = FlightTiming::attackPoint(*first);
    // A boss is aimed at half a cell further along both axes: with a cell of 96, (300, 200)
    // becomes (348, 248).
    if (first->charType == R::RACE_BOSS) {
        targetPos.x += R::GRID_SIZE / 2;
        targetPos.y += R::GRID_SIZE / 2;
    }
    std::weak_ptr<Character> weakUnit = unit;
    auto out = blink(unit, 0);
    // Runs before the jump, so the flash and smoke appear at the place the shooter is leaving.
    out->onStart = [weakUnit] {
        if (auto u = weakUnit.lock()) {
            Misc::addFlash(u);
            Misc::addSmoke(FlightTiming::attackPoint(*u));
        }
    };
    // With the target at y 200, a friend reappears at 104 and any other shooter at 296.
    gInt = unit->allegiance == R::ALLEGIANCE_FRIEND ? -R::GRID_SIZE : R::GRID_SIZE;
    auto in = blink(unit, 1);
    const engine::Point beyond{targetPos.x, targetPos.y + static_cast<float>(gInt)};
    // The jump waits for the second tween to start, when the first has brought alpha to 0, so the
    // move itself is not seen.
    in->onStart = [weakUnit, beyond] {
        if (auto u = weakUnit.lock()) {
            u->setX(static_cast<int>(beyond.x));
            u->setY(static_cast<int>(beyond.y));
            Misc::addFlash(u);
        }
    };
    in->onComplete = [weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<FlashAttack>(weak.lock())) self->doShoot();
    };
    out->nextTween = in;
    ShooterTween::start(out);
}

void FlashAttack::doShoot() {
    const auto unit = shooter.lock();
    auto strike = newSprite();
    // The way home normally starts when the sprite arrives; with no sprite it has to start here.
    if (!strike) {
        shooterBack();
        return;
    }
    // Read after the jump, so the sprite starts beyond the target and flies back to it, in a fixed
    // time whatever the distance.
    const engine::Point from = FlightTiming::attackPoint(*unit);
    strike->setX(static_cast<int>(from.x));
    strike->setY(static_cast<int>(from.y));
    strike->name += "_" + unit->name;
    auto flight = strike->tweenOf(kStep * MainData::PT);
    strike->animate(*flight, Projectile::Channel::X, targetPos.x).animate(*flight, Projectile::Channel::Y, targetPos.y);
    strike->launch();
    if (type == 1) {
        strike->onTweenCompleteArgs = result(0);
    } else {
        strike->canHit = true;
        strike->hasTrail = true;
    }
    Projectile* s = strike.get();
    flight->onComplete = [weak = weak_from_this(), s] {
        if (auto self = std::static_pointer_cast<FlashAttack>(weak.lock())) self->clearAttack(*s);
        else s->onTweenComplete();
    };
    strike->start(flight);
}

void FlashAttack::clearAttack(Projectile& strike) {
    // Lowered before the sprite completes, so whatever the completion sets off already finds the
    // attack free.
    hasAttack = false;
    strike.onTweenComplete();
    shooterBack();
}

void FlashAttack::shooterBack() {
    const auto unit = shooter.lock();
    if (!unit) return;
    std::weak_ptr<Character> weakUnit = unit;
    auto out = blink(unit, 0);
    out->onStart = [weakUnit] {
        if (auto u = weakUnit.lock()) {
            Misc::addFlash(u);
            Misc::addSmoke(FlightTiming::corner(*u));
        }
    };
    auto in = blink(unit, 1);
    // Puts the shooter back while it is still invisible, undoing the position set in shootFX.
    in->onStart = [weakUnit] {
        if (auto u = weakUnit.lock()) {
            u->setTruePosition();
            Misc::addFlash(u);
        }
    };
    out->nextTween = in;
    ShooterTween::start(out);
}
