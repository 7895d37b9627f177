#pragma once
#include <cstdint>

#include "engine/Filter.h"

namespace engine {

// An outer glow: the picture's outline, blurred by `blur` pixels, its opacity multiplied by `strength`
// (clamped to full), in `colour`, drawn behind the picture.
class GlowFilter : public Filter {
public:
    GlowFilter(std::uint32_t colour = 0xFFFF00, float strength = 1, float blur = 4, float alpha = 1)
        : colour_(colour), strength_(strength), blur_(blur), alpha_(alpha) {}
    Kind kind() const override { return Kind::Glow; }

    std::uint32_t colour() const { return colour_; }
    float strength() const { return strength_; }
    float blur() const { return blur_; }
    float alpha() const { return alpha_; }
    void setColour(std::uint32_t c) { colour_ = c; changed(); }
    void setStrength(float s) { strength_ = s; changed(); }
    void setBlur(float b) { blur_ = b; changed(); }
    void setAlpha(float a) { alpha_ = a; changed(); }
    // Pixels the glow reaches beyond the picture on each side.
    int padding() const;

private:
    std::uint32_t colour_;
    float strength_;
    float blur_;
    float alpha_;
};

}  // namespace engine
