#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace engine {

// Time as the program sees it. Nothing else reads the system time: tests put a FakeClock in its place.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds (any origin).
    virtual std::int64_t nowMs() const = 0;
    // Calendar time: milliseconds since 1970-01-01 UTC.
    virtual std::int64_t epochMs() const = 0;
};

class RealClock : public Clock {
public:
    std::int64_t nowMs() const override;
    std::int64_t epochMs() const override;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(std::int64_t startMs = 0, std::int64_t epochStartMs = 1'700'000'000'000)
        : now_(startMs), epochOffset_(epochStartMs - startMs) {}
    std::int64_t nowMs() const override { return now_; }
    std::int64_t epochMs() const override { return now_ + epochOffset_; }
    void advance(std::int64_t ms) { now_ += ms; }
    void set(std::int64_t ms) { now_ = ms; }

private:
    std::int64_t now_;
    std::int64_t epochOffset_;
};

using TimerId = std::uint64_t;

// One-shot wall-clock timeouts on a clock. Due timeouts run from the frame loop, earliest first, those
// due at the same time in the order they were set. A timeout set by a running one waits for the next pass.
class Timers {
public:
    explicit Timers(const Clock& clock) : clock_(&clock) {}
    // Negative delays count as 0. Returns an id (never 0).
    TimerId setTimeout(std::int64_t delayMs, std::function<void()> fn);
    // Unknown, fired or cleared ids are ignored.
    void clearTimeout(TimerId id);
    void clearAll() { pending_.clear(); }
    // Runs what is due now; returns how many ran.
    int runDue();
    size_t pending() const { return pending_.size(); }
    const Clock& clock() const { return *clock_; }

private:
    const Clock* clock_;
    // (due time, id) orders by time, then by scheduling order.
    std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> pending_;
    std::map<TimerId, std::int64_t> dueById_;
    TimerId nextId_ = 1;
};

}  // namespace engine
