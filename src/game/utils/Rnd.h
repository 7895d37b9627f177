#pragma once
#include <cstdint>

// The game's one source of randomness, seedable so tests and replays repeat. It starts from
// kDefaultSeed; the program seeds it once per run (seedPerRun), tests never do.
class Rnd {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5eed5eedULL;

    // Uniform in [0, 1).
    static double random();
    // min + r * (max - min), r uniform in [0, 1). (The system calls this one "float".)
    static double floating(double min, double max);
    // floor of floating(min, max): for whole min < max a whole number from min to max - 1.
    static int integer(double min, double max);
    static void seed(std::uint64_t value);
    // A seed that differs from run to run: the system's entropy mixed with the clock.
    static void seedPerRun();
};
