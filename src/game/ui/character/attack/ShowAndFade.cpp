/*
 * Builds alpha tweens that rise and fall within a single run, shaped by filters. The caller gets
 * them unstarted and has to start them.
 */
#include "ui/character/attack/ShowAndFade.h"

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"
#include "ui/projectiles/Projectile.h"

std::shared_ptr<engine::Tween> ShowAndFade::pulse(Projectile& sprite, double seconds) {
    sprite.setAlpha(0);
    auto fade = sprite.tweenOf(seconds);
    sprite.animate(*fade, Projectile::Channel::Alpha, 0);
    fade->setValueFilter(engine::TweenFilter(engine::TweenFilter::Exponent, 1, 0.5f, 0));
    fade->setProgressFilter(engine::TweenFilter(engine::TweenFilter::SquareRoot, 1, 0, 0));
    return fade;
}

std::shared_ptr<engine::Tween> ShowAndFade::arc(Projectile& sprite, double seconds) {
    // The start alpha is left alone here, unlike in `pulse`, which zeroes it before binding the
    // channel.
    auto fade = sprite.tweenOf(seconds);
    sprite.animate(*fade, Projectile::Channel::Alpha, 1);
    fade->setProgressFilter(engine::TweenFilter(engine::TweenFilter::Sine, 1, 0.5f, 0));
    return fade;
}
