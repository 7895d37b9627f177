/*
 * Computes the curve value a tween uses as an added offset or as replacement progress, with type
 * choosing the formula.
 */
#include "engine/TweenFilter.h"

#include <cmath>
#include <numbers>

namespace engine {

float TweenFilter::logic(float p) const {
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    switch (type) {
        case Sine: return amplitude * std::sin(twoPi * period * p + offset);
        case Squared: return amplitude * p * p + offset;
        // Progress can be below zero after another filter, and sqrt would then give NaN.
        case SquareRoot: return amplitude * std::sqrt(std::fmax(0.0f, p)) + offset;
        case Exponent: {
            float s = std::sin(twoPi * period * p + offset);
            // Scales 2^0..2^10 to 0..1: s = 1 gives 1, while s = 0.5 gives only 31 / 1023, about
            // 0.03.
            float mag = (std::exp2(10.0f * std::fabs(s)) - 1.0f) / 1023.0f;
            return amplitude * (s < 0 ? -mag : mag);
        }
        default: return amplitude * std::sin(twoPi * period * p + offset);
    }
}

}  // namespace engine
