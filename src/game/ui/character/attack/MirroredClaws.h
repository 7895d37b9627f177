#pragma once
#include <array>
#include <memory>

#include "ui/projectiles/ProjectileRoster.h"

namespace engine {
class Tween;
}
class Character;
class Projectile;

// The pair of mirrored claws of the swipe kinds: the left claw (side -1) and the right claw
// (side +1), each a new sprite of the unit's row with the shooter as its shooter, named the
// shooter's name, "_", the sprite's own name, "_" and the side. Its picture's top-left corner sits
// on the pivot raised by `raise` picture heights with no sideways offset, and is mirrored for the
// left claw, so the left claw lies left of the pivot and the right claw right of it.
//
// The claws are neither placed nor added to the particle layer: each kind places, turns and times
// them its own way. fadeIn drives a claw's alpha from 0 towards 4 over the seconds; the stored alpha
// is clamped at 1, so the claw is opaque after a quarter of the time.
class MirroredClaws {
public:
    MirroredClaws() = delete;

    static constexpr std::array<int, 2> kSides{-1, 1};

    // Null entries when the row is missing.
    static std::array<std::shared_ptr<Projectile>, 2> make(const ProjectileRoster::Row* row,
                                                          const std::shared_ptr<Character>& shooter, double raise);
    static std::shared_ptr<engine::Tween> fadeIn(Projectile& claw, double seconds);
};
