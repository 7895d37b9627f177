/*
 * Maps tween progress to the share of the change applied, with each curve a plain function and
 * byName turning a name into one. The in-out and out-in curves are joined from two simpler ones by
 * combine. Back and elastic curves leave the range 0..1 on the way, so callers must accept values
 * outside it.
 */
#include "engine/Transitions.h"

#include <cmath>
#include <numbers>

namespace engine::transitions {

namespace {
using Fn = float (*)(float);
float combine(Fn first, Fn second, float p) {
    return p < 0.5f ? 0.5f * first(p * 2.0f) : 0.5f * second((p - 0.5f) * 2.0f) + 0.5f;
}
}  // namespace

float linear(float p) { return p; }
float easeIn(float p) { return p * p * p; }
float easeOut(float p) {
    float q = p - 1.0f;
    return q * q * q + 1.0f;
}
float easeInOut(float p) { return combine(easeIn, easeOut, p); }
float easeOutIn(float p) { return combine(easeOut, easeIn, p); }

// Dips below zero first: p = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
float easeInBack(float p) {
    constexpr float s = 1.70158f;
    return p * p * ((s + 1.0f) * p - s);
}
float easeOutBack(float p) {
    constexpr float s = 1.70158f;
    float q = p - 1.0f;
    return q * q * ((s + 1.0f) * q + s) + 1.0f;
}
float easeInOutBack(float p) { return combine(easeInBack, easeOutBack, p); }
float easeOutInBack(float p) { return combine(easeOutBack, easeInBack, p); }

float easeInElastic(float p) {
    // The formula misses zero slightly at p = 0 (about -0.0005), so both ends are returned
    // exactly.
    if (p == 0 || p == 1) return p;
    constexpr float period = 0.3f, s = period / 4.0f;
    float q = p - 1.0f;
    return -std::pow(2.0f, 10.0f * q) * std::sin((q - s) * (2.0f * std::numbers::pi_v<float>) / period);
}
float easeOutElastic(float p) {
    // Here the formula would end at about 1.0005 for p = 1.
    if (p == 0 || p == 1) return p;
    constexpr float period = 0.3f, s = period / 4.0f;
    return std::pow(2.0f, -10.0f * p) * std::sin((p - s) * (2.0f * std::numbers::pi_v<float>) / period) + 1.0f;
}
float easeInOutElastic(float p) { return combine(easeInElastic, easeOutElastic, p); }
float easeOutInElastic(float p) { return combine(easeOutElastic, easeInElastic, p); }

// Four parabolas of the same steepness. As s equals q squared, the first reaches 1 at p = 1/q; the
// later ones are centred at 1.5/q, 2.25/q and 2.625/q, and their lowest points 0.75, 0.9375 and
// 0.984375 make them meet at 1.
float easeOutBounce(float p) {
    constexpr float s = 7.5625f, q = 2.75f;
    if (p < 1.0f / q) return s * p * p;
    if (p < 2.0f / q) {
        p -= 1.5f / q;
        return s * p * p + 0.75f;
    }
    if (p < 2.5f / q) {
        p -= 2.25f / q;
        return s * p * p + 0.9375f;
    }
    p -= 2.625f / q;
    return s * p * p + 0.984375f;
}
float easeInBounce(float p) { return 1.0f - easeOutBounce(1.0f - p); }
float easeInOutBounce(float p) { return combine(easeInBounce, easeOutBounce, p); }
float easeOutInBounce(float p) { return combine(easeOutBounce, easeInBounce, p); }

Transition byName(std::string_view name) {
    struct Row {
        std::string_view name;
        Fn fn;
    };
    static const Row rows[] = {
        {"linear", linear},
        {"easeIn", easeIn},
        {"easeOut", easeOut},
        {"easeInOut", easeInOut},
        {"easeOutIn", easeOutIn},
        {"easeInBack", easeInBack},
        {"easeOutBack", easeOutBack},
        {"easeInOutBack", easeInOutBack},
        {"easeOutInBack", easeOutInBack},
        {"easeInElastic", easeInElastic},
        {"easeOutElastic", easeOutElastic},
        {"easeInOutElastic", easeInOutElastic},
        {"easeOutInElastic", easeOutInElastic},
        {"easeInBounce", easeInBounce},
        {"easeOutBounce", easeOutBounce},
        {"easeInOutBounce", easeInOutBounce},
        {"easeOutInBounce", easeOutInBounce},
    };
    // The match is exact, including case.
    for (const auto& r : rows)
        if (r.name == name) return r.fn;
    return linear;
}

}  // namespace engine::transitions
