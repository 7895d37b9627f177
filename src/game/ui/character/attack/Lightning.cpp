/*
 * Draws a bolt from the shooter to every target and brings the hit to it. shootFX walks the
 * targets and doFX builds one bolt for each, with a stretch tween that hands over to a fade. The
 * bolts of a shot start together, and the end of a fade goes through clearAttack, which frees the
 * attack.
 */
#include "ui/character/attack/Lightning.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/RedThunder.h"

namespace attack {

namespace {
constexpr double kStretch = 0.2;
constexpr double kFade = 0.3;
constexpr double kHit = 0.3;
}  // namespace

Lightning::Lightning() = default;

void Lightning::shootFX() {
    hasAttack = true;
    const auto targets = shotTargets(type == 1, enemys);
    len = static_cast<int>(targets.size());
    for (index = 0; index < len; ++index) doFX(index, targets[static_cast<size_t>(index)]);
}

void Lightning::doFX(int i, const std::shared_ptr<Character>& target) {
    gCharacter = target;
    const auto unit = shooter.lock();
    if (!target || !unit) return;
    auto bolt = std::make_shared<RedThunder>(unit);
    bolt->name = unit->name + "_" + std::to_string(i);
    const engine::Point from = FlightTiming::attackPoint(*unit);
    bolt->setX(static_cast<int>(from.x));
    bolt->setY(static_cast<int>(from.y));
    bolt->launch();
    // Scales the height so that the picture starts as high as it is wide: 80 wide by 40 high gives
    // a scale of 2. A height of zero would divide by zero.
    if (const auto& picture = bolt->projectileImage; picture && picture->height() > 0)
        bolt->setScaleY(picture->width() / picture->height());
    // The quarter turn is taken off because the bolt extends along y when unrotated: a target
    // straight along +y gives 0, one straight along +x gives -π/2.
    rotation = std::atan2(target->attackPosY() - unit->y(), target->attackPosX() - unit->x()) - std::numbers::pi / 2;
    bolt->setRotation(static_cast<float>(rotation));
    distance = Misc::distance(FlightTiming::corner(*unit), FlightTiming::corner(*target)) + R::GRID_SIZE;
    auto stretch = bolt->tweenOf(kStretch);
    // The end scale counts cells: corners three cells apart make a distance of four cells and a
    // scale of 4.
    bolt->animate(*stretch, Projectile::Channel::ScaleY, static_cast<float>(distance / R::GRID_SIZE));
    auto fade = bolt->tweenOf(kFade);
    bolt->animate(*fade, Projectile::Channel::Alpha, 0);
    // Only the stretch is started below; the fade follows through this link, so the bolt lasts 0.2
    // + 0.3 = 0.5 s.
    stretch->nextTween = fade;
    if (type == 1) bolt->onTweenCompleteArgs = result(static_cast<size_t>(i));
    else delayDamager(target, kHit);
    Projectile* b = bolt.get();
    fade->onComplete = [weak = weak_from_this(), b] {
        if (auto self = std::static_pointer_cast<Lightning>(weak.lock())) self->clearAttack(*b);
        else b->onTweenComplete();
    };
    bolt->start(stretch);
}

void Lightning::clearAttack(Projectile& bolt) {
    hasAttack = false;
    bolt.onTweenComplete();
}

}  // namespace attack
