/*
 * Reads the steady and calendar clocks in milliseconds and runs one-shot timeouts, kept in a map
 * ordered by due time and id, with a second map from id to due time so that clearTimeout can
 * rebuild the key.
 */
#include "engine/Clock.h"

#include <chrono>

#include "engine/SafeCall.h"

namespace engine {

std::int64_t RealClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t RealClock::epochMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TimerId Timers::setTimeout(std::int64_t delayMs, std::function<void()> fn) {
    TimerId id = nextId_++;
    std::int64_t due = clock_->nowMs() + (delayMs > 0 ? delayMs : 0);
    pending_.emplace(std::make_pair(due, id), std::move(fn));
    dueById_[id] = due;
    return id;
}

void Timers::clearTimeout(TimerId id) {
    auto it = dueById_.find(id);
    if (it == dueById_.end()) return;
    pending_.erase({it->second, id});
    dueById_.erase(it);
}

int Timers::runDue() {
    const std::int64_t now = clock_->nowMs();
    // Ids only grow, so a higher one was set during this pass; skipping it stops a zero-delay
    // timeout that re-arms itself from looping forever.
    const TimerId lastId = nextId_ - 1;
    int ran = 0;
    for (;;) {
        // Searched afresh each round, since a callback may have erased entries.
        auto it = pending_.begin();
        while (it != pending_.end() && it->first.first <= now && it->first.second > lastId) ++it;
        if (it == pending_.end() || it->first.first > now) break;
        auto fn = std::move(it->second);
        dueById_.erase(it->first.second);
        pending_.erase(it);
        ++ran;
        safeCall("timeout", fn);
    }
    return ran;
}

}  // namespace engine
