/*
 * Sends one aimed sprite at each target and lets the frame update send fading copies after them.
 * shootFX resets the counters and fixes one flight time, and trailFX stores the aim points that
 * update later reads. Both stages share hasAttack: while it is down, update does nothing.
 */
#include "ui/character/attack/CharacterAttack.h"

#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"

namespace {
constexpr double kCharacterAttackShotTime = R::GRID_SIZE * 4 / 1000.0;
constexpr double kCharacterAttackRecoil = 0.3;
}  // namespace

CharacterAttack::CharacterAttack() = default;

double CharacterAttack::getShoortTime() { return kCharacterAttackShotTime; }

void CharacterAttack::shootFX() {
    hasAttack = true;
    // The counters and aim points are reset before the early exits, so a shot without targets
    // leaves no old aim points for update to send echoes at.
    currentProNum = 0;
    tickCounter = 0;
    projes.clear();
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kCharacterAttackRecoil);
    const auto targets = shotTargets(type == 1, enemys);
    len = static_cast<int>(targets.size());
    if (targets.empty() || !targets.front()) return;
    // One time for the whole volley, needed before the first trailFX call: a first target 480 px
    // away gives 0.48 s, and the others fly for that long too.
    duration = FlightTiming::firstTarget(*unit, *targets.front(), FlightTiming::From::AttackPoint);
    for (index = 0; index < len; ++index) trailFX(index, targets[static_cast<size_t>(index)]);
}

void CharacterAttack::trailFX(int i, const std::shared_ptr<Character>& target) {
    gCharacter = target;
    if (!target) return;
    auto shot = aimedSprite(i, *target, duration);
    if (!shot.sprite) return;
    shot.sprite->launch();
    // Stored after the sprite is known to exist, so a null target or a failed sprite gets no
    // echoes, and positions in projes can differ from target indexes.
    projes.push_back(shot.aim);
    rot = shot.heading;
    if (type != 1) {
        shot.sprite->canHit = true;
        shot.sprite->hasTrail = true;
    }
    endShotOnArrival(*shot.flight, *shot.sprite);
    shot.sprite->start(shot.flight);
}

void CharacterAttack::update() {
    if (!hasAttack) return;
    const auto unit = shooter.lock();
    // The tick starts from 0 with the shot, so with the defaults the waves leave at ticks 0, 5,
    // 10, 15 and 20.
    if (unit && currentProNum < proNum && tickCounter % frequency == 0) {
        ++currentProNum;
        const engine::Point from = FlightTiming::attackPoint(*unit);
        // Fades over the whole series: with frequency 5 and proNum 5 the waves have alpha 1, 0.8,
        // 0.6, 0.4 and 0.2.
        const float alpha = 1.0f - static_cast<float>(tickCounter) / static_cast<float>(frequency) / static_cast<float>(proNum);
        for (size_t k = 0; k < projes.size(); ++k) {
            auto echo = newSprite(false);
            if (!echo) break;
            // Tick and aim index together keep the names of one shot's echoes apart.
            echo->name = unit->name + "_" + std::to_string(tickCounter) + "_" + std::to_string(k);
            echo->setX(static_cast<int>(from.x));
            echo->setY(static_cast<int>(from.y));
            echo->setAlpha(alpha);
            echo->setRotation(FlightTiming::heading(from, projes[k]));
            echo->launch();
            auto flight = echo->tweenOf(duration);
            echo->animate(*flight, Projectile::Channel::X, projes[k].x)
                .animate(*flight, Projectile::Channel::Y, projes[k].y);
            Projectile* e = echo.get();
            flight->onComplete = [e] { e->die = true; };
            echo->start(flight);
        }
    }
    ++tickCounter;
}
