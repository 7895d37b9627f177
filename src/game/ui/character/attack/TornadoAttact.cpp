/*
 * Fans a shot out into three growing wind sprites per target and ties the hit to the first of the
 * three. The target list comes from shotTargets, and type 1 marks a replay. In a replay that first
 * wind carries the stored result and delivers it on arrival; otherwise a delayed damager is timed
 * to the same flight. The remaining winds only mark themselves dead when they land.
 */
#include "ui/character/attack/TornadoAttact.h"

#include <numbers>
#include <string>

#include "engine/Tween.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "utils/Rnd.h"

namespace {
constexpr double kTornadoAttactShotTime = 1;
constexpr double kTornadoAttactRecoil = 0.3;
constexpr double kFlight = 0.95;
constexpr int kWinds = 3;
constexpr float kStartScale = 0.3f;
constexpr float kEndScale = 1.2f;
constexpr int kDriftBound = 120;
}  // namespace

TornadoAttact::TornadoAttact() = default;

double TornadoAttact::getShoortTime() { return kTornadoAttactShotTime; }

void TornadoAttact::shootFX() {
    hasAttack = true;
    projects.clear();
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kTornadoAttactRecoil);
    const bool replayed = type == 1;
    const auto targets = shotTargets(replayed, enemys);
    len = static_cast<int>(targets.size());
    const engine::Point from = FlightTiming::attackPoint(*unit);
    for (index = 0; index < len; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        // An empty entry still uses up its index, so result(index) keeps matching the target's
        // place in the list.
        if (!target) continue;
        const engine::Point aim = FlightTiming::attackPoint(*target);
        for (int k = 0; k < kWinds; ++k) {
            auto wind = newSprite();
            if (!wind) return;
            wind->canHit = false;
            // Radians: k = 1 gives about 1.047, a sixth of a full turn.
            wind->setRotation(static_cast<float>(k * std::numbers::pi / 3));
            wind->name = unit->name + "_" + std::to_string(index) + "_" + std::to_string(k);
            wind->setX(static_cast<int>(from.x));
            wind->setY(static_cast<int>(from.y));
            wind->setScaleX(kStartScale);
            wind->setScaleY(kStartScale);
            wind->launch();
            auto flight = wind->tweenOf(kFlight);
            wind->animate(*flight, Projectile::Channel::X, aim.x)
                .animate(*flight, Projectile::Channel::Y, aim.y)
                .animate(*flight, Projectile::Channel::ScaleX, kEndScale)
                .animate(*flight, Projectile::Channel::ScaleY, kEndScale);
            Projectile* w = wind.get();
            if (k == 0) {
                // Given a trail but never switched on: the first wind trails no smoke.
                wind->trailFrequency = 3;
                wind->trailStartScale = 0.5;
                wind->trailEndScale = 2;
                wind->trailDrift = Rnd::integer(-kDriftBound, kDriftBound);
            }
            if (k == 0 && replayed) {
                // Set before the flight starts, so the record is in place when arrival calls
                // onTweenComplete.
                wind->onTweenCompleteArgs = result(static_cast<size_t>(index));
                flight->onComplete = [weak = weak_from_this(), w] {
                    w->onTweenComplete();
                    // The wind finishes even when the attack is gone; only this flag needs the
                    // attack itself.
                    if (auto self = std::static_pointer_cast<TornadoAttact>(weak.lock())) self->hasAttack = false;
                };
            } else {
                // Limited to k = 0, since otherwise each target would be hit three times.
                if (k == 0) delayDamager(target, kFlight);
                flight->onComplete = [w] { w->die = true; };
            }
            wind->start(flight);
        }
    }
}
