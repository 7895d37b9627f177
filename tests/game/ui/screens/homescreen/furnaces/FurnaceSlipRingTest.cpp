// The friend carousel's ring without pictures: arrows, movement and end stops over a table of
// friend counts, recycling (friend f always in slot f mod 6), the highlight following the chosen
// friend out of the row and back, a release while gliding, and the tap test's zones.

#include "ui/screens/homescreen/furnaces/FurnaceSlipRing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Ring = FurnaceSlipRing;

// A drag of `steps` moves of `dx` points each, starting at x.
void drag(Ring& ring, double x, double dx, int steps) {
    ring.press(x);
    for (int i = 0; i < steps; ++i) {
        ring.move(x + dx, x);
        x += dx;
    }
}

// Frames until the glide stops.
void glide(Ring& ring) {
    for (int i = 0; i < 1000 && ring.speed != 0; ++i) ring.step();
}

void checkRing(const Ring& ring, const std::string& where) {
    for (int slot = 0; slot < Ring::COUNT; ++slot) {
        EXPECT_EQ(ring.friendIn(slot) % Ring::COUNT, slot) << where;
        const int next = (slot + 1) % Ring::COUNT;
        if (slot != ring.rightmostSlot()) {
            EXPECT_DOUBLE_EQ(ring.slotX(next) - ring.slotX(slot), Ring::PITCH) << where;
        }
    }
    EXPECT_EQ(ring.pointerRight - ring.pointerLeft, Ring::COUNT - 1) << where;
    EXPECT_GE(ring.pointerLeft, 0) << where;
}

struct CountCase {
    int friends;
    bool arrows;
    bool moves;
    bool recycles;
};

class FurnaceSlipRingCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(FurnaceSlipRingCountTest, ArrowsMovementEndStopsAndRecycling) {
    const auto c = GetParam();
    Ring ring(c.friends);
    EXPECT_EQ(ring.hasArrows(), c.arrows);
    EXPECT_FALSE(ring.leftArrow());
    EXPECT_EQ(ring.rightArrow(), c.arrows);
    for (int k = 0; k < Ring::COUNT; ++k) EXPECT_DOUBLE_EQ(ring.slotX(k), 55 + 111 * k);

    // Far to the left: the last friend comes to rest at the fifth place at the latest.
    drag(ring, 600, -30, 60);
    glide(ring);
    checkRing(ring, "after the drag left");
    if (!c.moves) {
        EXPECT_DOUBLE_EQ(ring.slotX(0), 55);
        EXPECT_EQ(ring.speed, 0);
        return;
    }
    EXPECT_EQ(ring.pointerRight, c.friends - 1);
    const double last = ring.slotX(ring.rightmostSlot());
    EXPECT_GE(last, Ring::endPosX - Ring::MAX);
    EXPECT_LT(last, Ring::endPosX + Ring::PITCH);
    EXPECT_FALSE(ring.rightArrow());
    EXPECT_TRUE(ring.leftArrow());
    EXPECT_EQ(ring.tempIndex != 0 || ring.pointerLeft != 0, c.recycles);
    if (!c.recycles) {
        EXPECT_EQ(ring.tempIndex, 0);
    }

    // Back to the right: the first friend stands exactly at the left stop again.
    drag(ring, 40, 30, 60);
    glide(ring);
    checkRing(ring, "after the drag right");
    EXPECT_EQ(ring.pointerLeft, 0);
    EXPECT_DOUBLE_EQ(ring.slotX(ring.leftmostSlot()), Ring::initPosX);
    EXPECT_FALSE(ring.leftArrow());
    EXPECT_TRUE(ring.rightArrow());
}

INSTANTIATE_TEST_SUITE_P(FriendCounts, FurnaceSlipRingCountTest,
                         ::testing::Values(CountCase{1, false, false, false}, CountCase{5, false, false, false},
                                           CountCase{6, true, true, false}, CountCase{7, true, true, true},
                                           CountCase{13, true, true, true}),
                         [](const auto& info) { return std::to_string(info.param.friends) + "Friends"; });

TEST(FurnaceSlipRingTest, FewerThanSixNeverMoveAndAShortDragStillChooses) {
    Ring ring(5);
    ring.press(300);
    ring.move(310, 300);
    ring.move(316, 310);
    EXPECT_EQ(ring.speed, 0);
    int choice = -2;
    ASSERT_TRUE(ring.release(316, choice));
    EXPECT_EQ(choice, 2);  // slot 2 spans [277, 367)
    EXPECT_EQ(ring.highlightSlot(), 2);
    ring.press(300);
    ASSERT_TRUE(ring.release(317, choice));
    EXPECT_EQ(choice, -1) << "17 points apart is no tap";
}

TEST(FurnaceSlipRingTest, TapZonesAndAnEmptyBox) {
    struct TapCase {
        double x;
        int index;
    };
    const TapCase cases[] = {
        {54, -1},   // left of the first box
        {55, 0},    // its left edge
        {144, 0},   // its last point
        {150, -1},  // the gap between two boxes
        {166, 1},   {500, 4},
        {591, -1},  // right of 590: the hidden sixth box never counts
    };
    for (const auto& c : cases) {
        Ring ring(8);
        int choice = -2;
        ring.press(c.x);
        ASSERT_TRUE(ring.release(c.x, choice));
        EXPECT_EQ(choice, c.index) << "x " << c.x;
    }
    // Three friends: the fifth box is empty, and still moves the highlight.
    Ring few(3);
    int choice = -2;
    few.press(520);
    ASSERT_TRUE(few.release(520, choice));
    EXPECT_EQ(choice, 4);
    EXPECT_EQ(few.highlightSlot(), 4);
    EXPECT_EQ(few.selectIndex, 4);
}

TEST(FurnaceSlipRingTest, AReleaseWhileGlidingChoosesNothing) {
    Ring ring(9);
    drag(ring, 400, -20, 3);
    ASSERT_NE(ring.speed, 0);
    int choice = -2;
    EXPECT_FALSE(ring.release(340, choice));
    EXPECT_EQ(choice, -2);
    EXPECT_EQ(ring.selectIndex, 0);
    // Pressed again, the glide stops; a release there is a tap.
    ring.press(340);
    EXPECT_EQ(ring.speed, 0);
    EXPECT_TRUE(ring.release(340, choice));
}

TEST(FurnaceSlipRingTest, TheHighlightFollowsTheChosenFriendOutAndBack) {
    Ring ring(12);
    int choice = -2;
    ring.press(100);
    ASSERT_TRUE(ring.release(100, choice));
    ASSERT_EQ(choice, 0);
    EXPECT_EQ(ring.highlightSlot(), 0);

    // Friend 0 leaves on the left: its slot is recycled to show friend 6 and carries no highlight.
    drag(ring, 600, -30, 8);
    glide(ring);
    ASSERT_GT(ring.pointerLeft, 0);
    EXPECT_EQ(ring.highlightSlot(), -1);
    // Back at the start, friend 0 is in slot 0 and glows again.
    drag(ring, 40, 30, 60);
    glide(ring);
    ASSERT_EQ(ring.pointerLeft, 0);
    EXPECT_EQ(ring.highlightSlot(), 0);

    // A recycled box in view chooses the friend it shows, by ring arithmetic.
    drag(ring, 600, -30, 8);
    glide(ring);
    int slot = -1;
    for (int k = 0; k < Ring::COUNT && slot < 0; ++k)
        if (ring.friendIn(k) >= Ring::COUNT && ring.slotX(k) >= Ring::initPosX && ring.slotX(k) + 10 <= Ring::tapRightX)
            slot = k;
    ASSERT_GE(slot, 0);
    ring.press(ring.slotX(slot) + 10);
    ASSERT_TRUE(ring.release(ring.slotX(slot) + 10, choice));
    EXPECT_EQ(choice, ring.friendIn(slot));
    EXPECT_EQ(ring.highlightSlot(), slot);
    // That friend leaves on the right on the way back: no box glows at the start.
    drag(ring, 40, 30, 60);
    glide(ring);
    EXPECT_EQ(ring.highlightSlot(), -1);
}

}  // namespace
