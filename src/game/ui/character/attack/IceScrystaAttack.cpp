/*
 * Launches one smoke-trailing carrier per target and scatters short-lived crystals around them.
 * shootFX fills pros with the carriers, and update hands pros and places_ to
 * TintedCarrier::spawnEvery, whose callback builds a crystal at each point it is given. hasAttack
 * links the two: shootFX raises it, update works only while it is set, and the arrival of the last
 * target's carrier clears it. The crystals are decoration and deal no damage.
 */
#include "ui/character/attack/IceScrystaAttack.h"

#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/character/attack/TintedCarrier.h"
#include "ui/projectiles/Projectile.h"
#include "utils/Rnd.h"

namespace {
// Four cells of 96 px are 384 px, which at 2 s per 1000 px take 0.768 s.
constexpr double kIceScrystaAttackShotTime = 4.0 * R::GRID_SIZE / 1000 * 2;
constexpr double kIceScrystaAttackRecoil = 0.3;
// Half the plain speed.
constexpr double kSlow = 2;
constexpr int kDriftBound = 120;
constexpr int kGlintReach = 30;
constexpr float kGlintScale = 0.1f;
constexpr float kGlintPeak = 0.6f;
constexpr double kGlintHalf = 0.6;
}  // namespace

double IceScrystaAttack::getShoortTime() { return kIceScrystaAttackShotTime; }

void IceScrystaAttack::shootFX() {
    hasAttack = true;
    // Both lists belong to one shot and are passed to spawnEvery together, so they are emptied
    // together.
    pros.clear();
    places_.clear();
    cx = 0;
    cy = 0;
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kIceScrystaAttackRecoil);
    const auto targets = shotTargets(type == 1, enemys);
    len = static_cast<int>(targets.size());
    if (targets.empty() || !targets.front()) return;
    // One duration serves all carriers, so they land together whatever their distance: if the
    // first target is 250 px away, a target at 500 px is also reached in 0.5 s, at twice the
    // speed.
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::AttackPoint, kSlow);
    const engine::Point from = FlightTiming::attackPoint(*unit);
    for (index = 0; index < len; ++index) {
        const auto& target = targets[static_cast<size_t>(index)];
        gCharacter = target;
        if (!target) continue;
        isEnd = index == len - 1;
        TintedCarrier::Trail trail;
        trail.channelG = 0.3;
        trail.channelB = 0.6;
        trail.drift = Rnd::integer(-kDriftBound, kDriftBound);
        trail.frequency = 4;
        trail.startScale = 0.6;
        trail.endScale = 4;
        std::function<void()> arrived;
        if (isEnd)
            arrived = [weak = weak_from_this()] {
                // The callback holds the attack weakly, so a carrier may outlive it; there is then
                // no state left to reset.
                if (auto self = std::static_pointer_cast<IceScrystaAttack>(weak.lock())) {
                    self->hasAttack = false;
                    self->tickCounter = 0;
                }
            };
        auto carrier = TintedCarrier::launch(unit, unit->name + "_" + std::to_string(index), from,
                                             FlightTiming::attackPoint(*target), duration, trail, type == 1,
                                             type == 1 ? result(static_cast<size_t>(index)) : nullptr,
                                             std::move(arrived));
        // Null targets add nothing here, so a position in pros can differ from the target's index:
        // with targets A, null, B, the carrier of B is named with 2 but sits at 1.
        pros.push_back(carrier);
    }
}

void IceScrystaAttack::update() {
    if (!hasAttack) return;
    const auto unit = shooter.lock();
    if (!unit) return;
    TintedCarrier::spawnEvery(tickCounter, frequency, pros, places_, [this, &unit](engine::Point at, int k) {
        auto crystal = newSprite();
        if (!crystal) return;
        const auto carrier = pros[static_cast<size_t>(k)].lock();
        // k is a position in pros. A carrier that is already gone can no longer give its name, so
        // one is rebuilt from the shooter's name and k.
        const std::string carrierName = carrier ? carrier->name : unit->name + "_" + std::to_string(k);
        crystal->name = carrierName + "_" + std::to_string(tickCounter) + "_" + std::to_string(k);
        crystal->canHit = false;
        crystal->setScaleX(kGlintScale);
        crystal->setScaleY(kGlintScale);
        // The crystal starts tiny and unseen, grows and shows for 0.6 s, then fades for 0.6 s. Its
        // 1.2 s run on its own tweens, so it finishes even if the shot ends first.
        crystal->setAlpha(0);
        crystal->setX(static_cast<int>(at.x) + Rnd::integer(-kGlintReach, kGlintReach));
        crystal->setY(static_cast<int>(at.y) + Rnd::integer(-kGlintReach, kGlintReach));
        auto show = crystal->tweenOf(kGlintHalf);
        crystal->animate(*show, Projectile::Channel::Alpha, 1)
            .animate(*show, Projectile::Channel::ScaleX, kGlintPeak)
            .animate(*show, Projectile::Channel::ScaleY, kGlintPeak);
        auto fade = crystal->tweenOf(kGlintHalf);
        crystal->animate(*fade, Projectile::Channel::Alpha, 0);
        Projectile* c = crystal.get();
        fade->onComplete = [c] { c->die = true; };
        show->nextTween = fade;
        crystal->launch();
        crystal->start(show);
    });
    ++tickCounter;
}
