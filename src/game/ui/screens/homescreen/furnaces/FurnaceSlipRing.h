#pragma once
#include <array>
#include <cstddef>

// The ring of the friend carousel as plain numbers: six slots recycled along a row, the friends
// they show, the glide and its end stops, the two arrows and the highlighted choice. FurnaceSlip
// draws it; nothing here knows of pictures.
//
// Friend f is always shown in slot f mod 6: the pointers and tempIndex move together. With fewer
// than six friends the row never moves; with six it only travels until the sixth stands near the
// right end; with more it recycles a slot leaving one side to the other. Speed is in points per
// frame; friction takes 0.2 off each step.
class FurnaceSlipRing {
public:
    static constexpr int COUNT = 6;
    static constexpr int SIZE = 92;
    static constexpr int DISTANCE = 19;
    static constexpr int PITCH = SIZE + DISTANCE;
    static constexpr int initPosX = 55;
    static constexpr int boxWidth = 90;
    static constexpr int vanish_LeftX = initPosX - SIZE;
    static constexpr int vanish_RightX = initPosX + 5 * PITCH;
    static constexpr int endPosX = initPosX + 4 * PITCH;
    static constexpr double MAX = 40;
    static constexpr double slitherRatio = 0.2;
    // The rightmost point a tap still counts at.
    static constexpr int tapRightX = 590;

    explicit FurnaceSlipRing(int friendCount);

    // What one step or tap changed, for the drawing to follow.
    struct Changes {
        // A slot that now shows another friend (-1: none).
        int redrawSlot = -1;
        bool highlightMoved = false;
    };

    void press(double x);
    // One move of the touch from prevX to x (stage points).
    Changes move(double x, double prevX);
    // The release: true with the tap's result in `choice` when the row was at rest, false while it
    // still glides (nothing is chosen then).
    bool release(double x, int& choice);
    // The tap test at x against the press: a friend index, or -1.
    int tapTest(double x);
    // One movement step at the current speed.
    Changes step();

    int friendCount() const { return count_; }
    double slotX(int slot) const { return x_[static_cast<std::size_t>(slot)]; }
    // The friend index a slot shows now (may lie past the list for an empty box).
    int friendIn(int slot) const;
    int leftmostSlot() const { return tempIndex; }
    int rightmostSlot() const { return (tempIndex + COUNT - 1) % COUNT; }
    // The slot that carries the highlight, -1 while the chosen friend is out of the row.
    int highlightSlot() const { return highlight_; }
    bool hasArrows() const { return count_ >= COUNT; }
    bool leftArrow() const { return leftArrow_; }
    bool rightArrow() const { return rightArrow_; }

    int tempIndex = 0;
    int pointerLeft = 0;
    int pointerRight = COUNT - 1;
    double speed = 0;
    int turnType = -1;
    double startX = 0;
    double endX = 0;
    int selectIndex = 0;
    int prevSelectIndex = 0;

private:
    void shift(double dx);

    int count_;
    std::array<double, COUNT> x_{};
    int highlight_ = 0;
    bool leftArrow_ = false;
    bool rightArrow_ = false;
};
