/*
 * Runs the shooter up to its first target when their rows differ, then drives a tusk sprite at
 * that target. The run hands over to strike from its completion callback, while a shooter already
 * in the row goes there directly. strike compares the rows again to choose between a scanning
 * sprite and a delayed hit, so the row set at the start of the run decides how the damage lands.
 */
#include "ui/character/attack/BoarAttack.h"

#include <numbers>

#include "data/MainData.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/character/Character.h"
#include "ui/character/attack/ShooterTween.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kCharge = 0.2;
}  // namespace

BoarAttack::BoarAttack() : duration(R::GRID_SIZE / 1500.0) {}

void BoarAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    Attack::doAction(targets);
    enemys.assign(targets.begin(), targets.end());
    const auto unit = shooter.lock();
    const auto target = targets.empty() ? nullptr : targets.front();
    gCharacter = target;
    if (!unit || !target) return;
    if (unit->locY() == target->locY()) {
        strike(target);
        return;
    }
    unit->addToChange();
    // One cell less in y than the target: with a cell of 96, a target at y 480 stops the run at
    // 384. The row number set below goes one up to match.
    gPoint = {static_cast<float>(target->x()), static_cast<float>(target->y() - R::GRID_SIZE)};
    auto run = ShooterTween::of(unit, kCharge);
    ShooterTween::animate(*run, *unit, ShooterTween::Channel::Y, gPoint.y);
    // The row is taken at once; the run moves the picture.
    unit->loc.y = target->locY() + 1;
    // The callback keeps the target alive until the strike, but holds the attack weakly, so an
    // attack that has gone strikes nothing.
    run->onComplete = [weak = weak_from_this(), target] {
        if (auto self = std::static_pointer_cast<BoarAttack>(weak.lock())) self->strike(target);
    };
    ShooterTween::start(run);
}

void BoarAttack::strike(const std::shared_ptr<Character>& target) {
    const auto unit = shooter.lock();
    if (!unit) return;
    unit->addToChange();
    auto tusks = newSprite();
    if (!tusks) return;
    tusks->setX(unit->x());
    tusks->setY(unit->y());
    // The picture points up, so half a turn aims it down, towards the greater y of the target.
    tusks->setRotation(static_cast<float>(std::numbers::pi));
    tusks->name = unit->name + "_p_" + target->name;
    const double flight = duration * MainData::PT;
    auto thrust = tusks->tweenOf(flight);
    tusks->animate(*thrust, Projectile::Channel::Y, static_cast<float>(target->y()));
    tusks->hasTrail = true;
    if (unit->locY() == target->locY()) {
        // Nothing to cross: a scan would never find the target and the sprite would never stop.
        tusks->canHit = false;
        Projectile* t = tusks.get();
        thrust->onComplete = [t] { t->onTweenComplete(); };
        delayDamager(target, flight);
    } else {
        tusks->canHit = true;
    }
    tusks->launch();
    tusks->start(thrust);
}
