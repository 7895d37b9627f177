/*
 * Stages one light sprite per target and chains its steps through tween completions. `shootFX`
 * places each light and starts its drop; when that ends, `land` sends the hit on its way and
 * starts the light's fade, whose end marks the sprite to die. The target's index in the shot
 * travels with the light and picks the record or the enemy on landing.
 */
#include "ui/character/attack/SpiderLight.h"

#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/SpriderLightProject.h"
#include "ui/projectiles/Transparent.h"

namespace {
constexpr double kSpiderLightShotTime = 0.7;
constexpr double kSpiderLightRecoil = 0.3;
constexpr double kDrop = 0.1;
constexpr int kDropBy = R::GRID_SIZE / 2;
constexpr float kStartScale = 0.1f;
constexpr float kFullScale = 1.2f;
constexpr double kCarrier = 0.1;
constexpr double kLinger = 0.5;
constexpr float kLingerAlpha = 0.2f;
}  // namespace

void SpiderLight::setProject(std::string_view colour) { color = std::string(colour); }

void SpiderLight::configure(const AttackSettings& given) {
    Attack::configure(given);
    // An empty colour keeps the one already set.
    if (!given.colour.empty()) setProject(given.colour);
}

// Drop and fade take 0.1 + 0.5 = 0.6 s, as the hit's carrier flies during the fade, so the lights
// are done within this time.
double SpiderLight::getShoortTime() { return kSpiderLightShotTime; }

void SpiderLight::shootFX() {
    hasAttack = true;
    const auto unit = shooter.lock();
    if (!unit) return;
    Misc::doFireFX(unit->handleCenter ? unit->handleCenter : unit->container, kSpiderLightRecoil);
    ++shots_;
    const auto targets = shotTargets(type == 1, enemys);
    gLen = static_cast<int>(targets.size());
    for (i = 0; i < gLen; ++i) {
        const auto& target = targets[static_cast<size_t>(i)];
        gCharacter = target;
        // A missing target is skipped but still uses up its index, so the later ones keep matching
        // their records and enemies.
        if (!target) continue;
        auto light = std::make_shared<SpriderLightProject>(unit);
        light->updateColor(color);
        // The drop adds to y on both sides. With a cell of 60 and an attack y of 200, an enemy's
        // light goes from 260 to 290, a player's from 140 to 170.
        const int side = target->allegiance == R::ALLEGIANCE_ENEMY ? 1 : -1;
        gPoint = {static_cast<float>(target->attackPosX()),
                  static_cast<float>(target->attackPosY() + side * R::GRID_SIZE)};
        light->name = unit->name + "_light_" + std::to_string(i) + "_" + std::to_string(shots_);
        light->launch();
        light->setX(static_cast<int>(gPoint.x));
        light->setY(static_cast<int>(gPoint.y));
        // Taken from the place before the drop and not updated while the light moves.
        rot = FlightTiming::heading(gPoint, FlightTiming::corner(*target));
        light->setRotation(static_cast<float>(rot));
        light->setAlpha(0);
        light->setScaleX(kStartScale);
        light->setScaleY(kStartScale);
        auto drop = light->tweenOf(kDrop);
        light->animate(*drop, Projectile::Channel::Alpha, 1)
            .animate(*drop, Projectile::Channel::ScaleX, kFullScale)
            .animate(*drop, Projectile::Channel::ScaleY, kFullScale)
            .animate(*drop, Projectile::Channel::Y, gPoint.y + kDropBy);
        Projectile* l = light.get();
        // Index and mode are copied because `i` and `type` are members that change before the drop
        // ends. If the attack itself is gone by then, the light is just marked to die.
        drop->onComplete = [weak = weak_from_this(), l, index = i, replayed = type == 1] {
            if (auto self = std::static_pointer_cast<SpiderLight>(weak.lock())) self->land(*l, index, replayed);
            else l->die = true;
        };
        light->start(drop);
    }
}

void SpiderLight::land(Projectile& light, int target, bool replayed) {
    const auto unit = shooter.lock();
    if (unit && replayed) {
        const auto record = result(static_cast<size_t>(target));
        // Without a record or its character no carrier flies, but the light still fades.
        if (record && record->character) {
            auto carrier = std::make_shared<Transparent>(unit);
            carrier->name = unit->name + "trans" + std::to_string(target);
            carrier->setX(unit->x());
            carrier->setY(unit->y());
            carrier->onTweenCompleteArgs = record;
            carrier->hasTrail = true;
            // Cleared before launch, so the carrier does not scan for a hit on its way and only
            // applies its record.
            carrier->canHit = false;
            carrier->launch();
            auto flight = carrier->tweenOf(kCarrier);
            carrier->animate(*flight, Projectile::Channel::X, static_cast<float>(record->character->attackPosX()))
                .animate(*flight, Projectile::Channel::Y, static_cast<float>(record->character->attackPosY()));
            Projectile* c = carrier.get();
            flight->onComplete = [c] { c->onTweenComplete(); };
            carrier->start(flight);
            trancePro = carrier;
        }
    } else if (unit) {
        // The enemy is looked up on landing, so the carrier aims at where it stands now; one that
        // is gone gets no carrier.
        if (const auto aimed = static_cast<size_t>(target) < enemys.size()
                                   ? enemys[static_cast<size_t>(target)].lock()
                                   : nullptr)
            transparentLaunch(FlightTiming::corner(*aimed), kCarrier, target);
    }
    // Reached on every path, even with the shooter gone, so that no light stays on the layer.
    auto linger = light.tweenOf(kLinger);
    light.animate(*linger, Projectile::Channel::Alpha, kLingerAlpha);
    Projectile* l = &light;
    linger->onComplete = [l] { l->die = true; };
    light.start(linger);
}
