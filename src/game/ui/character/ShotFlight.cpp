/*
 * Sends plain sprites from a unit to its targets. replay readies a volley, one sprite per model,
 * and hands each to flyTo, which places, turns and launches it. A delayed replay returns at once
 * and comes back through the unit's playFire, so nothing on the unit changes before then.
 */
#include "ui/character/ShotFlight.h"

#include <cmath>
#include <numbers>
#include <string>

#include "data/MainData.h"
#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleScreen.h"

namespace {
constexpr double kLaunchDelay = 0.1;
constexpr double kFirePulse = 0.2;
}  // namespace

engine::Point ShotFlight::positionOf(const Character& unit) {
    return {static_cast<float>(unit.x()), static_cast<float>(unit.y())};
}

void ShotFlight::flyTo(Projectile& sprite, const Character& from, Character& to, double speed, engine::Point start) {
    const engine::Point aim{static_cast<float>(to.attackPosX()), static_cast<float>(to.attackPosY())};
    // Timed by the gap between the units, not by the path from start to aim: 500 px at
    // kReplaySpeed gives 0.5, then scaled by MainData::PT.
    const double d = Misc::distance(positionOf(from), positionOf(to));
    sprite.setX(static_cast<int>(start.x));
    sprite.setY(static_cast<int>(start.y));
    sprite.targetPoint = aim;
    // The quarter turn makes rotation 0 mean a smaller y: with equal x and aim.y below start.y,
    // -pi/2 + pi/2 = 0.
    sprite.setRotation(static_cast<float>(std::atan2(aim.y - start.y, aim.x - start.x) + std::numbers::pi / 2));
    auto flight = sprite.tweenOf(d / speed * MainData::PT);
    flight->setDelay(kLaunchDelay);
    sprite.animate(*flight, Projectile::Channel::X, aim.x).animate(*flight, Projectile::Channel::Y, aim.y);
    sprite.launch();
    sprite.start(flight);
}

void ShotFlight::replay(Character& unit, const std::vector<std::shared_ptr<FireModel>>& models, double delay,
                        const Launch& launch) {
    if (delay > 0) {
        if (auto* clock = BattleScreen::frameClock()) {
            // Holds the unit weakly, so one gone by then is skipped. The models are copied in;
            // launch is not, as its view and pointer may not outlive this call. With no clock the
            // shot fires now.
            clock->delayCall([weak = std::weak_ptr<GameObject>(unit.weak_from_this()), models] {
                if (auto self = std::static_pointer_cast<Character>(weak.lock())) self->playFire(models, 0);
            }, delay);
            return;
        }
    }
    if (launch.raise) unit.z = 1;
    unit.fireObject = models;
    if (auto first = unit.getProjectile()) {
        for (size_t i = 0; i < models.size(); ++i) {
            const auto& model = models[i];
            if (!model || !model->character) continue;
            if (i == 0) Misc::doFireFX(unit.handleCenter ? unit.handleCenter : unit.container, kFirePulse);
            auto sprite = i == 0 ? first : unit.getProjectile();
            // Out of sprites, the remaining models get none, yet the sound and addProjectileFX
            // below still run.
            if (!sprite) break;
            sprite->canHit = false;
            sprite->name = unit.name + std::string(launch.nameInfix) + std::to_string(i);
            sprite->onTweenCompleteArgs = model;
            flyTo(*sprite, unit, *model->character, kReplaySpeed, launch.from);
            // Hooked after flyTo, which creates and starts the tween.
            if (auto flight = sprite->tween.lock()) {
                Projectile* shot = sprite.get();
                flight->onComplete = [shot] { shot->onTweenComplete(); };
            }
        }
    }
    if (!unit.shooterSound.empty()) {
        auto channel = Misc::playSound(unit.shooterSound);
        if (launch.sound) *launch.sound = channel;
    }
    unit.addProjectileFX();
}
