#pragma once
#include <memory>

namespace engine {
class Tween;
}
class Projectile;

// The alpha tweens by which a sprite shows up and fades again within one tween, so that it is
// invisible at both ends of its flight and clearly visible in between, whatever its start alpha:
// - pulse: from 0 back to 0, the value filter EXPONENT (1, 0.5, 0) over the progress filter
//   SQUARE_ROOT (1, 0, 0) alone making the bump (rings, ray swords, jet puffs, falling hands);
// - arc: towards 1 over the progress filter SINE (1, 0.5, 0), which runs the progress up and back
//   (shower drops).
// The tweens are made on the sprite and not started.
class ShowAndFade {
public:
    ShowAndFade() = delete;

    static std::shared_ptr<engine::Tween> pulse(Projectile& sprite, double seconds);
    static std::shared_ptr<engine::Tween> arc(Projectile& sprite, double seconds);
};
