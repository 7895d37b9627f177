#include "utils/Rnd.h"

#include <chrono>
#include <cmath>
#include <random>

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 e{Rnd::kDefaultSeed};
    return e;
}
}  // namespace

double Rnd::random() {
    // 53 random bits make a double in [0, 1) that can never round up to 1.
    return static_cast<double>(generator()() >> 11) * (1.0 / 9007199254740992.0);
}

double Rnd::floating(double min, double max) {
    const double v = min + random() * (max - min);
    // Rounding can land on max itself when min is far from 0; the range stays half-open.
    if (min < max && v >= max) return std::nextafter(max, min);
    return v;
}

int Rnd::integer(double min, double max) { return static_cast<int>(std::floor(floating(min, max))); }

void Rnd::seed(std::uint64_t value) { generator().seed(value); }

void Rnd::seedPerRun() {
    // random_device may be deterministic on some platforms; the clock keeps runs apart even then.
    std::random_device device;
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::uint64_t entropy = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    seed(entropy ^ (ticks * 0x9e3779b97f4a7c15ULL));
}
