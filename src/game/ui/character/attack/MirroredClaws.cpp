/*
 * Builds the two claw sprites from one roster row and prepares their fade. The mirroring and the
 * raise are applied to the picture inside the sprite, which leaves the sprite's own position,
 * scale and rotation to the caller. The caller must also add the fade tween to a clock.
 */
#include "ui/character/attack/MirroredClaws.h"

#include <string>

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Projectile.h"

namespace {
// Opaque after a quarter of the fade-in (the stored alpha stops at 1).
constexpr float kFadeTarget = 4;
}

std::array<std::shared_ptr<Projectile>, 2> MirroredClaws::make(const ProjectileRoster::Row* row,
                                                               const std::shared_ptr<Character>& shooter,
                                                               double raise) {
    std::array<std::shared_ptr<Projectile>, 2> claws;
    // A missing shooter gives two null entries as well, so callers check each claw.
    if (!row || !shooter) return claws;
    for (size_t k = 0; k < kSides.size(); ++k) {
        const int side = kSides[k];
        auto claw = ProjectileRoster::create(*row, shooter);
        if (auto& picture = claw->projectileImage) {
            // A raise of 4/3 puts a picture 90 high at y -120.
            picture->setPosition(0, static_cast<float>(-raise * picture->height()));
            picture->setScaleX(static_cast<float>(side));
        }
        claw->name = shooter->name + "_" + claw->name + "_" + std::to_string(side);
        claws[k] = claw;
    }
    return claws;
}

std::shared_ptr<engine::Tween> MirroredClaws::fadeIn(Projectile& claw, double seconds) {
    // The claw is transparent from this call on, even if the caller starts the fade later.
    claw.setAlpha(0);
    auto fade = claw.tweenOf(seconds);
    claw.animate(*fade, Projectile::Channel::Alpha, kFadeTarget);
    return fade;
}
