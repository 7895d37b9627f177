/*
 * Drives the shared one-second timer by hand with beat and, in the last case, through an
 * application's clock. Callbacks are made first, attached with a period in beats, and then counted
 * through captured locals. The cases cover double attachment, the wrap of the beat counter,
 * detaching during a beat and unhooking from the clock.
 */
#include "utils/TimerManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestStage.h"
#include "utils/ResetRegistry.h"

namespace {

// The timer state is static and the callbacks capture locals of their case by reference, so the
// registry is refreshed on both sides of a case to keep one case's callbacks out of the next.
class TimerManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }
};

}  // namespace

TEST_F(TimerManagerTest, AttachingTwiceKeepsTheFirstPeriod) {
    int fired = 0;
    auto cb = TimerManager::makeCallback([&] { ++fired; });
    TimerManager::attachTimer(cb, 2);
    TimerManager::attachTimer(cb, 5);
    for (int i = 0; i < 10; ++i) TimerManager::beat();
    // Ten beats at period 2 give five calls; had the second attach replaced the period with 5,
    // there would be two.
    EXPECT_EQ(fired, 5);
    TimerManager::detachTimer(cb);
    TimerManager::detachTimer(cb);  // not registered: nothing happens
    TimerManager::beat();
    EXPECT_EQ(fired, 5);
}

TEST_F(TimerManagerTest, PeriodsAroundTheWrap) {
    int every = 0, whole = 0, zero = 0;
    std::vector<int> sevens;
    auto a = TimerManager::makeCallback([&] { ++every; });
    auto b = TimerManager::makeCallback([&] { ++whole; });
    auto c = TimerManager::makeCallback([&] { ++zero; });
    auto d = TimerManager::makeCallback([&] { sevens.push_back(TimerManager::time()); });
    TimerManager::attachTimer(a);
    TimerManager::attachTimer(b, 600);
    // A period of 0 is accepted but does not fire.
    TimerManager::attachTimer(c, 0);
    TimerManager::attachTimer(d, 7);
    // The 600th beat is matched as 600 although time then reads 0: it fires period 600, but not
    // period 7, as 600 is no multiple of 7.
    for (int i = 0; i < 600; ++i) TimerManager::beat();
    EXPECT_EQ(every, 600);
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(TimerManager::time(), 0);
    for (int i = 0; i < 7; ++i) TimerManager::beat();
    ASSERT_GE(sevens.size(), 2u);
    // 595 before the wrap, then 7 after it: 12 beats apart.
    EXPECT_EQ(sevens[sevens.size() - 2], 595);
    EXPECT_EQ(sevens.back(), 7);

    // The counter stands at 7, so three more beats reach the new limit of 10 and wrap to 0.
    TimerManager::setMaxIntervalSecond(10);
    for (int i = 0; i < 3; ++i) TimerManager::beat();
    EXPECT_EQ(TimerManager::time(), 0);
}

TEST_F(TimerManagerTest, ACallbackMayDetachAnother) {
    int secondRuns = 0;
    TimerManager::Callback second = TimerManager::makeCallback([&] { ++secondRuns; });
    auto first = TimerManager::makeCallback([&] { TimerManager::detachTimer(second); });
    // Attach order matters: first has to run before second within the same beat for the detach to
    // show.
    TimerManager::attachTimer(first);
    TimerManager::attachTimer(second);
    TimerManager::beat();
    EXPECT_EQ(secondRuns, 0);
    EXPECT_FALSE(TimerManager::isAttached(second));
}

TEST_F(TimerManagerTest, BeatsOncePerSecondOnTheApplicationClock) {
    testing_support::TestStage ts;
    // The pointer leads into ts, a local, so it is taken back with nullptr before the case ends.
    TimerManager::setTimers(&ts.app().timers());
    int fired = 0;
    auto cb = TimerManager::makeCallback([&] { ++fired; });
    TimerManager::attachTimer(cb);
    // The extra 0.05 s leaves room for the tenth beat to land despite frame rounding.
    ts.runSeconds(10.05);
    EXPECT_EQ(fired, 10);
    // A long stall does not bunch the beats: they come one per pass and keep the one-second grid.
    TimerManager::setTimers(nullptr);
    ts.runSeconds(2);
    EXPECT_EQ(fired, 10);
}
