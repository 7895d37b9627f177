/*
 * Tweens a unit's place, turn and alpha through its own getters and setters. A caller makes the
 * tween with `of`, binds each wanted channel with `animate`, then hands it to `start`; nothing
 * moves before that last step.
 */
#include "ui/character/attack/ShooterTween.h"

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/GameObject.h"
#include "ui/projectiles/Projectile.h"

std::shared_ptr<engine::Tween> ShooterTween::of(const std::shared_ptr<GameObject>& unit, double seconds) {
    return std::make_shared<engine::Tween>(unit, seconds);
}

void ShooterTween::animate(engine::Tween& tween, GameObject& unit, Channel channel, float endValue) {
    // The tween keeps the unit alive, so its channels may hold it by address.
    GameObject* u = &unit;
    switch (channel) {
        case Channel::X:
            // Positions are cut to whole pixels on each write, so 10.9 is stored as 10; the getter
            // returns that whole number.
            tween.animate([u] { return static_cast<float>(u->x()); }, [u](float v) { u->setX(static_cast<int>(v)); },
                          endValue);
            break;
        case Channel::Y:
            tween.animate([u] { return static_cast<float>(u->y()); }, [u](float v) { u->setY(static_cast<int>(v)); },
                          endValue);
            break;
        case Channel::Rotation:
            tween.animate([u] { return u->rotation(); }, [u](float v) { u->setRotation(v); }, endValue);
            break;
        case Channel::Alpha:
            tween.animate([u] { return u->alpha(); }, [u](float v) { u->setAlpha(v); }, endValue);
            break;
    }
}

void ShooterTween::start(const std::shared_ptr<engine::Tween>& tween) {
    // Without a clock or a tween nothing is added and no error is reported.
    if (auto* clock = Projectile::clock(); clock && tween) clock->add(tween);
}
