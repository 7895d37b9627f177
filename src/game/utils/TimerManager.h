#pragma once
#include <functional>
#include <memory>

#include "engine/Clock.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// Callbacks on a one-second beat, each every `period` beats. The beat counter wraps at the wrap value
// (600 until set), so a period that does not divide it fires once with a shorter gap at the wrap.
// A callback is known by its handle: attaching the same handle again keeps its first period.
class TimerManager {
public:
    using Callback = std::shared_ptr<std::function<void()>>;
    static Callback makeCallback(std::function<void()> fn) { return std::make_shared<std::function<void()>>(std::move(fn)); }

    static void attachTimer(const Callback& callback, int period = 1);
    static void detachTimer(const Callback& callback);
    static void setMaxIntervalSecond(int seconds);

    // The timeouts the beat runs on (the application's); null stops the beat. The game root gives
    // them at start-up and takes them back before they go.
    static void setTimers(engine::Timers* timers);
    // One beat, as the interval runs it.
    static void beat();
    // The beat counter.
    static int time();
    static bool isAttached(const Callback& callback);

    // Forgets every callback and the counter; the beat stops (tests).
    static void reset();

private:
    struct Entry {
        Callback callback;
        int period = 1;
        bool operator==(const Entry&) const = default;
    };
    struct State;
    static State& state();
    static void arm();
};

inline const bool kTimerManagerReset = ResetRegistry::atFresh("TimerManager", &TimerManager::reset);
