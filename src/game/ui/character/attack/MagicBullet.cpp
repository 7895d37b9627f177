/*
 * Sends one smoking sprite to each target and leaves shrinking copies of it along the way. shootFX
 * works out a single flight time, and trailFX launches the sprites with it and lists them in pros.
 * While hasAttack is up, update goes through that list to draw the afterimages, so the unit has to
 * pass its updates on for them to appear.
 */
#include "ui/character/attack/MagicBullet.h"

#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kMagicBulletShotTime = 0.7;
constexpr int kTrailFrequency = 6;
constexpr double kTrailDrift = 30;
constexpr double kTrailEndScale = 4;
constexpr double kTintG = 0.2;
constexpr double kTintB = 0.8;
constexpr double kAfterimage = 0.3;
constexpr float kAfterimageScale = 0.4f;
constexpr float kAfterimageAlpha = 0.2f;
}  // namespace

MagicBullet::MagicBullet() = default;

double MagicBullet::getShoortTime() { return kMagicBulletShotTime; }

void MagicBullet::shootFX() {
    hasAttack = true;
    // Drops the sprites of the shot before, so update leaves afterimages only for this one.
    pros.clear();
    const auto unit = shooter.lock();
    if (!unit) return;
    const auto targets = shotTargets(type == 1, enemys);
    len = static_cast<int>(targets.size());
    if (targets.empty() || !targets.front()) return;
    // The first target sets the time for the whole shot: a sprite with twice as far to go flies
    // twice as fast, and they arrive together.
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::AttackPoint);
    for (index = 0; index < len; ++index)
        trailFX(index, targets[static_cast<size_t>(index)], index == len - 1);
}

void MagicBullet::trailFX(int i, const std::shared_ptr<Character>& target, bool last) {
    gCharacter = target;
    if (!target) return;
    auto shot = aimedSprite(i, *target, duration);
    auto& sprite = shot.sprite;
    if (!sprite) return;
    sprite->hasTrail = true;
    sprite->trailFrequency = kTrailFrequency;
    sprite->trailDrift = kTrailDrift;
    sprite->trailEndScale = kTrailEndScale;
    sprite->channelG = kTintG;
    sprite->channelB = kTintB;
    rotation = shot.heading;
    if (type != 1) delayDamager(target, duration);
    // As the flights last equally long, the last sprite alone is enough to end the shot; the
    // others just complete themselves.
    if (last) {
        endShotOnArrival(*shot.flight, *sprite);
    } else {
        Projectile* p = sprite.get();
        shot.flight->onComplete = [p] { p->onTweenComplete(); };
    }
    pros.push_back(sprite);
    sprite->launch();
    sprite->start(shot.flight);
}

void MagicBullet::update() {
    if (!hasAttack) return;
    // The counter starts at 1, so with a frequency of 3 the first batch comes on the third update.
    // The frequency must not be 0, as it is the divisor here.
    if (tickCounter % frequency == 0) {
        auto* clock = Projectile::clock();
        for (const auto& entry : pros) {
            const auto sprite = entry.lock();
            // The list holds weak pointers, so a sprite that is already gone is passed over.
            if (!sprite) continue;
            auto image = newSprite(false);
            // Without a new sprite the rest of this batch is dropped, but the counter still moves
            // on.
            if (!image) break;
            image->name = sprite->name + "_" + std::to_string(tickCounter);
            image->setX(sprite->x());
            image->setY(sprite->y());
            image->setRotation(static_cast<float>(rotation));
            image->launch();
            auto shrink = image->tweenOf(kAfterimage);
            image->animate(*shrink, Projectile::Channel::ScaleX, kAfterimageScale)
                .animate(*shrink, Projectile::Channel::ScaleY, kAfterimageScale)
                .animate(*shrink, Projectile::Channel::Alpha, kAfterimageAlpha);
            Projectile* a = image.get();
            // The copy is removed at alpha 0.2, before it has faded out fully.
            shrink->onComplete = [a] { a->die = true; };
            if (clock) image->start(shrink);
        }
    }
    ++tickCounter;
}
