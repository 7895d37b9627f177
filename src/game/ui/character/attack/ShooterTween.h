#pragma once
#include <memory>

namespace engine {
class Tween;
}
class GameObject;

// Tweens over a unit itself (the run, the blink, the twist and the spin of the kinds that move or
// turn their shooter): its channels go through the unit's own setters, so positions stay whole
// pixels and turns pivot about the middle of its cell. The tween keeps the unit alive until it ends.
class ShooterTween {
public:
    ShooterTween() = delete;

    enum class Channel { X, Y, Rotation, Alpha };

    // Not started.
    static std::shared_ptr<engine::Tween> of(const std::shared_ptr<GameObject>& unit, double seconds);
    static void animate(engine::Tween& tween, GameObject& unit, Channel channel, float endValue);
    // Adds it to the battle's frame clock.
    static void start(const std::shared_ptr<engine::Tween>& tween);
};
