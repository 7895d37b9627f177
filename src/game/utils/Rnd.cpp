#include "utils/Rnd.h"

#include <cmath>
#include <random>

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e{0x5eed5eedULL};
    return e;
}
}  // namespace

double Rnd::random() {
    // 53 random bits make a double in [0, 1) that can never round up to 1.
    return static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

double Rnd::floating(double min, double max) {
    const double v = min + random() * (max - min);
    // Rounding can land on max itself when min is far from 0; the range stays half-open.
    if (min < max && v >= max) return std::nextafter(max, min);
    return v;
}

int Rnd::integer(double min, double max) { return static_cast<int>(std::floor(floating(min, max))); }

void Rnd::seed(std::uint64_t value) { engine().seed(value); }
