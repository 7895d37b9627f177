/*
 * Throws one visible gob at the first target and lands the hit separately from it. shootFX chains
 * the gob's flight, splash and fade, and stores the aim in targetPos; update watches the distance
 * between the two and, once the gob is there, schedules local damage or sends a carrier with the
 * replayed record. hasAttack is the latch between them, so a shot strikes once.
 */
#include "ui/character/attack/JetLiquid.h"

#include "data/MainData.h"
#include "engine/Tween.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Transparent.h"

namespace {
constexpr double kJetLiquidShotTime = 0.8;
constexpr double kJetLiquidRecoil = 0.3;
constexpr float kGobScale = 0.4f;
// Seconds per 1000 px: 2000 px a second.
constexpr double kFast = 0.5;
constexpr double kSplash = 0.1;
constexpr double kLinger = 0.2;
constexpr double kFade = 0.1;
constexpr double kArrived = 10;
constexpr double kStrikeAfter = 0.2;
constexpr double kJetLiquidCarrierDelay = 0.1;
}  // namespace

JetLiquid::JetLiquid() { hasAttack = false; }

double JetLiquid::getShoortTime() { return kJetLiquidShotTime * MainData::PT; }

void JetLiquid::shootFX() {
    const auto unit = shooter.lock();
    const auto targets = shotTargets(type == 1, enemys);
    const auto first = targets.empty() ? nullptr : targets.front();
    gCharacter = first;
    if (!unit || !first) return;
    targetPos = FlightTiming::corner(*first);
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kJetLiquidRecoil);
    hasAttack = true;
    auto gob = newSprite();
    if (!gob) return;
    gob->name = unit->name + "pro" + gob->name;
    gob->setScaleX(kGobScale);
    gob->setScaleY(kGobScale);
    gob->setX(unit->attackPosX());
    gob->setY(unit->attackPosY());
    gob->canHit = false;
    gob->launch();
    projectile = gob;
    // At 0.5 s per 1000 px, a target 400 px away is reached in 0.2 s, times PT.
    duration = FlightTiming::seconds(FlightTiming::corner(*unit), targetPos, kFast) * MainData::PT;
    auto flight = gob->tweenOf(duration);
    gob->animate(*flight, Projectile::Channel::X, targetPos.x).animate(*flight, Projectile::Channel::Y, targetPos.y);
    auto splash = gob->tweenOf(kSplash * MainData::PT);
    gob->animate(*splash, Projectile::Channel::ScaleX, 1).animate(*splash, Projectile::Channel::ScaleY, 1);
    auto fade = gob->tweenOf(kFade * MainData::PT);
    gob->animate(*fade, Projectile::Channel::Alpha, 0);
    // The gob rests at full size on the target before fading, which also leaves update time to
    // notice that it has arrived.
    fade->setDelay(kLinger);
    Projectile* g = gob.get();
    fade->onComplete = [weak = weak_from_this(), g] {
        g->die = true;
        if (auto self = weak.lock())
            if (auto u = self->shooter.lock()) u->fireObject.clear();
    };
    flight->nextTween = splash;
    splash->nextTween = fade;
    gob->start(flight);
}

// Arrival is found by polling, not by the end of the tween. At 2000 px a second the gob covers
// about 33 px in 1/60 s and can step over the 10 px radius, but it stops at targetPos and stays
// there through the splash and the linger, so a later call still catches it.
void JetLiquid::update() {
    if (!hasAttack) return;
    const auto gob = projectile.lock();
    const auto unit = shooter.lock();
    if (!gob || !unit) return;
    const bool replayed = type == 1;
    const auto record = replayed ? result(0) : nullptr;
    // Without a record the latch stays set, so the next call tries again while the gob lives. A
    // record already marked as used is not applied twice.
    if (replayed && (!record || record->hasAttack)) return;
    const engine::Point at{static_cast<float>(gob->x()), static_cast<float>(gob->y())};
    if (Misc::distance(at, targetPos) >= kArrived) return;
    // Cleared before either branch, so that later calls with the gob still in place do not strike
    // again.
    hasAttack = false;
    if (!replayed) {
        if (const auto first = gCharacter.lock()) delayDamager(first, kStrikeAfter);
        return;
    }
    // The record is marked even when it names no character, in which case no carrier is sent.
    record->hasAttack = true;
    if (!record->character) return;
    auto carrier = std::make_shared<Transparent>(unit);
    carrier->canHit = false;
    carrier->name = unit->name + "pro";
    carrier->setX(unit->attackPosX());
    carrier->setY(unit->attackPosY());
    carrier->onTweenCompleteArgs = record;
    carrier->launch();
    auto flight = carrier->tweenOf(kStrikeAfter);
    flight->setDelay(kJetLiquidCarrierDelay);
    // The carrier heads for where the record's character stands now, not for the stored targetPos.
    // It waits 0.1 s and flies 0.2 s, so the record is applied 0.3 s after the gob's arrival is
    // noticed.
    carrier->animate(*flight, Projectile::Channel::X, static_cast<float>(record->character->attackPosX()))
        .animate(*flight, Projectile::Channel::Y, static_cast<float>(record->character->attackPosY()));
    Projectile* c = carrier.get();
    flight->onComplete = [c] { c->onTweenComplete(); };
    carrier->start(flight);
}
