#include "utils/TimerManager.h"

#include <algorithm>

#include "engine/SafeCall.h"

struct TimerManager::State {
    HashMap<Entry> callbacks;
    int maxSecond = 600;
    int time = 0;
    engine::Timers* timers = nullptr;
    engine::TimerId timerID = 0;
    std::int64_t nextDue = 0;
    std::uint64_t generation = 0;  // a timeout armed before a reset does nothing
};

TimerManager::State& TimerManager::state() {
    static State s;
    return s;
}

void TimerManager::arm() {
    State& s = state();
    if (!s.timers || s.timerID) return;
    const std::int64_t now = s.timers->clock().nowMs();
    if (s.nextDue == 0) s.nextDue = now + 1000;
    // Each beat is due a whole second after the one before, whenever the frame ran it.
    s.timerID = s.timers->setTimeout(std::max<std::int64_t>(0, s.nextDue - now), [gen = s.generation] {
        State& st = state();
        if (gen != st.generation) return;
        st.timerID = 0;
        st.nextDue += 1000;
        beat();
        arm();
    });
}

void TimerManager::setTimers(engine::Timers* timers) {
    State& s = state();
    if (s.timers && s.timerID) s.timers->clearTimeout(s.timerID);
    s.timerID = 0;
    s.nextDue = 0;
    s.timers = timers;
    arm();
}

void TimerManager::attachTimer(const Callback& callback, int period) {
    if (!callback) return;
    State& s = state();
    if (!s.callbacks.containsKey(callback)) s.callbacks.put(callback, Entry{callback, period});
    arm();
}

void TimerManager::detachTimer(const Callback& callback) {
    if (callback) state().callbacks.remove(callback);
}

void TimerManager::setMaxIntervalSecond(int seconds) { state().maxSecond = seconds; }

bool TimerManager::isAttached(const Callback& callback) { return callback && state().callbacks.containsKey(callback); }

int TimerManager::time() { return state().time; }

void TimerManager::beat() {
    State& s = state();
    ++s.time;
    // A callback may attach or detach others: one detached before its turn is not called.
    for (const auto& key : s.callbacks.keys()) {
        const Entry* e = s.callbacks.find(key);
        if (!e || e->period == 0 || s.time % e->period != 0) continue;
        const Callback cb = e->callback;
        engine::safeCall("timer", *cb);
    }
    if (s.time >= s.maxSecond) s.time = 0;
}

void TimerManager::reset() {
    State& s = state();
    // The timeouts may be gone already: they are not touched, the pending beat is disowned.
    ++s.generation;
    s.timers = nullptr;
    s.timerID = 0;
    s.nextDue = 0;
    s.callbacks.clear();
    s.maxSecond = 600;
    s.time = 0;
}
