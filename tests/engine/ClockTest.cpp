/*
 * Tests the timers and the clock they read. Fake time moves only when a test advances it, and a
 * due callback runs only inside runDue, so the tests alternate between the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"

using namespace engine;

TEST(Timers, DueTimeoutsRunEarliestFirstThenInSchedulingOrder) {
    FakeClock clock;
    Timers timers(clock);
    std::vector<std::string> order;
    timers.setTimeout(200, [&] { order.push_back("b200"); });
    timers.setTimeout(100, [&] { order.push_back("a100"); });
    timers.setTimeout(200, [&] { order.push_back("c200"); });
    TimerId cancelled = timers.setTimeout(150, [&] { order.push_back("cancelled"); });
    // A negative delay is due at once, which makes this the one timeout the first runDue counts.
    timers.setTimeout(-5, [&] { order.push_back("now"); });
    timers.clearTimeout(cancelled);
    timers.clearTimeout(cancelled);  // twice: harmless
    timers.clearTimeout(999);

    EXPECT_EQ(timers.runDue(), 1);
    // One millisecond short of 200: the 100 ms timeout is due, the pair at 200 is not yet.
    clock.advance(199);
    timers.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"now", "a100"}));
    clock.advance(1);
    timers.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"now", "a100", "b200", "c200"}));
    EXPECT_EQ(timers.pending(), 0u);
}

TEST(Timers, TimeoutSetByARunningOneWaitsForTheNextPass) {
    FakeClock clock;
    Timers timers(clock);
    int inner = 0;
    TimerId self = 0;
    self = timers.setTimeout(0, [&] {
        // self is captured by reference because its value is known only after setTimeout has
        // returned.
        timers.clearTimeout(self);  // clearing oneself while running is harmless
        timers.setTimeout(0, [&] { ++inner; });
    });
    timers.runDue();
    EXPECT_EQ(inner, 0);
    timers.runDue();
    EXPECT_EQ(inner, 1);
}

TEST(Timers, FailingTimeoutIsLoggedAndOthersRun) {
    FakeClock clock;
    Timers timers(clock);
    int ran = 0;
    // An int is thrown, not a std::exception, so a handler for standard exceptions alone would not
    // keep the second timeout running.
    timers.setTimeout(0, [] { throw 42; });
    timers.setTimeout(0, [&] { ++ran; });
    timers.runDue();
    EXPECT_EQ(ran, 1);
}

TEST(Clock, FakeClockMovesOnlyByHand) {
    FakeClock c(1000, 5000);
    EXPECT_EQ(c.nowMs(), 1000);
    EXPECT_EQ(c.epochMs(), 5000);
    c.advance(250);
    EXPECT_EQ(c.nowMs(), 1250);
    EXPECT_EQ(c.epochMs(), 5250);
    RealClock r;
    EXPECT_LE(r.nowMs(), r.nowMs());
}
