#pragma once
#include <functional>
#include <memory>

class GameScreen;

// The screen of each screen state. A state without a screen class of its own (the loading state, and
// state 1, which no screen uses) gets a bare GameScreen. Screens are listed in ScreenRegistry.cpp; tests may
// put a factory in place of a listed one.
class ScreenRegistry {
public:
    using Factory = std::function<std::shared_ptr<GameScreen>()>;

    // A new screen for the state; null for a state that has no screen (below 0 or above 7).
    static std::shared_ptr<GameScreen> create(int state);
    // True when the state has a screen class of its own.
    static bool has(int state);

    // Replaces the factory of a state (null puts the listed one back).
    static void set(int state, Factory factory);
    // Every replacement undone (tests).
    static void reset();

    static constexpr int kFirstState = 0;
    static constexpr int kLastState = 7;
};
