#pragma once

namespace engine {

// A curve over a tween's progress p (0..1), made of a kind and three numbers: amplitude A, period T and
// offset (phase) O. Used as a value filter (its value is added to every animated value, so a value moves
// even when start and end are equal) or as a progress filter (its value replaces the progress).
//
//   Sine        A * sin(2 pi T p + O)                   periodic; ends at O when 2T is whole
//   Squared     A * p^2 + O                             (T is not used) keeps both ends at A=1, O=0
//   SquareRoot  A * sqrt(p) + O                         (T is not used) keeps both ends at A=1, O=0
//   Exponent    A * sign(s) * (2^(10|s|) - 1) / 1023,   s = sin(2 pi T p + O): a sharpened sine, so
//               at T = 0.5, O = 0 it rises from 0 to A and falls back to 0 with a narrow peak
//
// The bare kind numbers are 0 Squared, 1 Sine, 2 Exponent, 3 SquareRoot.
// A TweenFilter is callable, so it can be passed wherever a std::function<float(float)> is taken.
class TweenFilter {
public:
    enum Kind { Squared = 0, Sine = 1, Exponent = 2, SquareRoot = 3 };

    TweenFilter(int kind, float amplitude, float period, float offset)
        : type(kind), amplitude(amplitude), period(period), offset(offset) {}

    float logic(float progress) const;
    float operator()(float progress) const { return logic(progress); }

    int type;
    float amplitude;
    float period;
    float offset;
};

}  // namespace engine
