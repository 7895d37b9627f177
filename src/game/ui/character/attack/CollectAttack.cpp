/*
 * Gathers sprites on the shaking shooter, then releases them in a second stage run by a delayed
 * call. shootFX starts the shake, books trailFX and fills projectes; trailFX pairs those sprites
 * with the targets by index and sends them off. The sprites are held weakly between the stages, so
 * trailFX has to look each one up again. hasAttack covers the gathering and falls at the release,
 * before the sprites arrive.
 */
#include "ui/character/attack/CollectAttack.h"

#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "utils/Rnd.h"

namespace {
constexpr double kCollectAttackShotTime = 1 + R::GRID_SIZE * 4 / 1000.0;
constexpr float kShake = 4;
constexpr double kShakeStep = 0.05;
constexpr int kShakes = 5;
constexpr double kLaunchWait = 0.2;
constexpr double kFlightDelay = 0.1;
constexpr double kTrailDrift = 30;
constexpr double kTrailEndScale = 0.6;
}  // namespace

CollectAttack::CollectAttack() = default;

void CollectAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    shootFX(targets);
}

void CollectAttack::playAction() {
    type = 1;
    shootFX({});
}

double CollectAttack::getShoortTime() { return kCollectAttackShotTime; }

void CollectAttack::shootFX(const std::vector<std::shared_ptr<Character>>& targets) {
    hasAttack = true;
    const auto unit = shooter.lock();
    if (!unit) return;
    // The returned time sets when trailFX runs, so the shake has to start before the call is
    // booked.
    timer = Misc::shakeObject(unit->container, 1, kShake, kShakeStep, kShakes);
    // Weak copies, so that the wait keeps no target alive.
    std::vector<std::weak_ptr<Character>> list(targets.begin(), targets.end());
    if (auto* clock = Projectile::clock()) {
        delayCall = clock->delayCall([weak = weak_from_this(), list] {
            if (auto self = std::static_pointer_cast<CollectAttack>(weak.lock())) self->trailFX(list);
        }, timer + kLaunchWait);
    }
    projectes.clear();
    // A replay passes no targets in, so the number of sprites comes from the unit's fireObject
    // instead.
    len = static_cast<int>(type == 1 ? unit->fireObject.size() : targets.size());
    for (index = 0; index < len; ++index) {
        auto sprite = newSprite();
        if (!sprite) break;
        // The sprites rest on the shooter during the shake and must not hit from there; trailFX
        // turns hits on for a live shot.
        sprite->canHit = false;
        // Named after the shooter, not the picture: two shooters of one kind fire at once in a fight
        // of equal colours, and the particle layer takes one sprite of a name only.
        sprite->name = unit->name + "_" + std::to_string(index);
        sprite->setX(unit->x());
        sprite->setY(unit->y());
        sprite->trailDrift = kTrailDrift;
        sprite->trailEndScale = kTrailEndScale;
        sprite->launch();
        projectes.push_back(sprite);
    }
}

void CollectAttack::trailFX(const std::vector<std::weak_ptr<Character>>& list) {
    hasAttack = false;
    const auto unit = shooter.lock();
    if (!unit) return;
    // Comes before the corner is read, because the flight times are measured from it.
    unit->setTruePosition();
    const auto targets = shotTargets(type == 1, list);
    const engine::Point from = FlightTiming::corner(*unit);
    for (size_t i = 0; i < projectes.size(); ++i) {
        const auto sprite = projectes[i].lock();
        // A lost sprite is skipped, not removed, since index i also picks the target and the
        // recorded result.
        if (!sprite) continue;
        const auto target = i < targets.size() ? targets[i] : nullptr;
        if (!target) {
            // With nowhere to fly, the sprite is ended here; otherwise it would stay on the
            // shooter.
            sprite->die = true;
            continue;
        }
        const engine::Point aim = FlightTiming::attackPoint(*target);
        // Timed for its own target, not the first one: 300 px takes 0.3 s, so with the start delay
        // it arrives 0.4 s after the release.
        duration = FlightTiming::seconds(from, aim);
        auto flight = sprite->tweenOf(duration);
        flight->setDelay(kFlightDelay);
        sprite->animate(*flight, Projectile::Channel::X, aim.x)
            .animate(*flight, Projectile::Channel::Y, aim.y)
            .animate(*flight, Projectile::Channel::Rotation, static_cast<float>(Rnd::integer(-3, 3)));
        if (type == 1) {
            sprite->onTweenCompleteArgs = result(i);
        } else {
            sprite->canHit = true;
            sprite->hasTrail = true;
        }
        Projectile* p = sprite.get();
        flight->onComplete = [p] { p->onTweenComplete(); };
        sprite->start(flight);
    }
}
