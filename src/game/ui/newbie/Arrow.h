#pragma once
#include <memory>

#include "ui/GameObject.h"

namespace engine {
class Juggler;
}

// The tutorial pointer (not the projectile of that name): the pulsing hand "手指". At rest the hand's
// top-left corner lies half its size right of and below the node's position; it pulses (0.5 s to
// scale 0.8 and 10 points right, 0.5 s back) for as long as it is shown, on a clock of its own that
// leaves the frame clock when the pointer is released. The first pulse lifts it into place.
class Arrow : public GameObject {
public:
    explicit Arrow(int direction);
    ~Arrow() override;

    // Kept for the steps; the drawing does not depend on it.
    int direction;
    std::shared_ptr<engine::Image> hand;

    // The hand's width: steps centre the pointer with it.
    float width() override;
    void dispose() override;

private:
    void pulse(bool first);
    std::shared_ptr<engine::Juggler> clock_;
    float handWidth_ = 0;
};
