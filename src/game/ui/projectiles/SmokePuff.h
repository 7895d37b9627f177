#pragma once
#include <memory>
#include <vector>

#include "engine/Animatable.h"
#include "engine/Image.h"
#include "ui/projectiles/Projectile.h"

// One puff of a shot's smoke trail: the little smoke picture, centred, fading out over its time on
// the frame clock while it drifts, grows to its end scale and turns. Trails emit a puff every few
// frames for every shot in flight, so puffs are kept and handed out again: a finished puff loses its
// tint and leaves the particle layer without being released, ready for the next trail. A puff whose
// layer went away with its screen is released with it and never comes back.
class SmokePuff : public Projectile, public engine::Animatable {
public:
    SmokePuff();

    // A finished puff, or a new one: at scale 1, turn 0, untinted, in no layer.
    static std::shared_ptr<SmokePuff> take();
    // Keeps a puff that was never shown for the next take.
    static void giveBack(const std::shared_ptr<SmokePuff>& puff);
    // Forgets every kept puff (a fresh start: their pictures may be of atlases since replaced).
    static void clearPool();
    static size_t pooled() { return pool_.size(); }

    // Fades from the current alpha to 0 while moving to (toX, toY), scaling to toScale and turning
    // from 0 to toRotation, linearly over the seconds on the frame clock; at the end the tint comes
    // off and the puff goes back to the pool.
    void fade(float toX, float toY, float toScale, float toRotation, double seconds);
    bool isFading() const { return fading_; }
    bool advanceTime(double seconds) override;

    const std::shared_ptr<engine::Image>& picture() const { return picture_; }

private:
    struct Span {
        float from = 0;
        float to = 0;
        float at(float t) const { return from + (to - from) * t; }
    };
    Span x_, y_, alpha_, scale_, turn_;
    double seconds_ = 0;
    double elapsed_ = 0;
    bool fading_ = false;
    std::shared_ptr<engine::Image> picture_;

    void finish();

    static inline std::vector<std::shared_ptr<SmokePuff>> pool_;
};
