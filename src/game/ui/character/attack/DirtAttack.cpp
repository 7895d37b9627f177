/*
 * Launches a slow carrier at each target and lets the frame update toss small clods off the
 * carriers on their way. shootFX keeps weak handles to the carriers in trailPros, and update
 * passes them to the shared spawner, which calls back to make the clods. The callback given to
 * each carrier clears hasAttack, and that stops update for the shot.
 */
#include "ui/character/attack/DirtAttack.h"

#include <string>

#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "ui/character/attack/TintedCarrier.h"
#include "utils/Rnd.h"

namespace {
constexpr double kDirtAttackShotTime = 1.5;
constexpr double kDirtAttackRecoil = 0.3;
// Carriers take three times the plain flight.
constexpr double kSlow = 3;
constexpr int kTrailFrequency = 6;
constexpr double kTrailEndScale = 2;
constexpr int kDriftBound = 120;
constexpr float kClodScale = 0.2f;
constexpr float kClodEndScale = 0.5f;
constexpr double kClodFlight = 0.8;
constexpr int kClodReach = 60;
}  // namespace

DirtAttack::DirtAttack() = default;

double DirtAttack::getShoortTime() { return kDirtAttackShotTime * MainData::PT; }

void DirtAttack::shootFX() {
    trailPros.clear();
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kDirtAttackRecoil);
    const auto targets = shotTargets(type == 1, enemys);
    fireNum = static_cast<int>(targets.size());
    if (targets.empty() || !targets.front()) return;
    // Measured to the first target and shared by all carriers: 480 px takes 1.44 s at this factor
    // instead of 0.48 s.
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::AttackPoint, kSlow);
    const engine::Point from = FlightTiming::attackPoint(*unit);
    for (index = 0; index < fireNum; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        // A null target is passed over, but index still moves on, so later carriers keep their own
        // recorded result.
        if (!target) continue;
        const engine::Point aim = FlightTiming::attackPoint(*target);
        TintedCarrier::Trail trail;
        // Drawn anew for each carrier, so the smoke trails of one shot lean differently.
        trail.drift = Rnd::integer(-kDriftBound, kDriftBound);
        trail.frequency = kTrailFrequency;
        trail.endScale = kTrailEndScale;
        const std::string name = unit->name + "_" + std::to_string(static_cast<int>(aim.x)) + "_" +
                                 std::to_string(static_cast<int>(aim.y));
        auto carrier = TintedCarrier::launch(
            unit, name, from, aim, duration, trail, type == 1, type == 1 ? result(static_cast<size_t>(index)) : nullptr,
            [weak = weak_from_this()] {
                if (auto self = std::static_pointer_cast<DirtAttack>(weak.lock())) self->hasAttack = false;
            });
        trailPros.push_back(carrier);
    }
    // Raised once the carriers are stored, so the early exits above do not start the clods.
    hasAttack = true;
}

void DirtAttack::update() {
    if (!hasAttack) return;
    ++num;
    const auto unit = shooter.lock();
    if (!unit) return;
    // The callback uses the local unit by reference, so it must run within this call and must not
    // be kept for later.
    TintedCarrier::spawnEvery(num, tairNum, trailPros, [this, &unit](Projectile& carrier, int i) {
        auto clod = newSprite(false);
        if (!clod) return;
        // The frame count runs on between shots, so a later shot does not reuse the clod names of
        // an earlier one.
        clod->name = unit->name + "_" + std::to_string(num) + "_" + std::to_string(i);
        clod->setScaleX(kClodScale);
        clod->setScaleY(kClodScale);
        clod->setX(carrier.x());
        clod->setY(carrier.y());
        // One sign serves both axes, so a clod's x and y both grow or both shrink: with d at -1,
        // draws of 20 and 45 move it by -20 and -45.
        const int d = Rnd::integer(-1, 2) > 0 ? 1 : -1;
        const int dx = d * Rnd::integer(0, kClodReach);
        const int dy = d * Rnd::integer(0, kClodReach);
        // Over this flight the clod grows from 0.2 to 0.5 of its size while it moves away from
        // where the carrier was.
        auto toss = clod->tweenOf(kClodFlight);
        clod->animate(*toss, Projectile::Channel::X, static_cast<float>(clod->x() + dx))
            .animate(*toss, Projectile::Channel::Y, static_cast<float>(clod->y() + dy))
            .animate(*toss, Projectile::Channel::ScaleX, kClodEndScale)
            .animate(*toss, Projectile::Channel::ScaleY, kClodEndScale);
        Projectile* c = clod.get();
        toss->onComplete = [c] { c->onTweenComplete(); };
        clod->launch();
        clod->start(toss);
    });
}
