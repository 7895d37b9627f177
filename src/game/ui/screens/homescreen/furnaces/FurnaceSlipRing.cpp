/*
 * Computes where six recycled slots stand and which friend each one shows. A move sets the speed
 * and takes one step at once; later steps carry the glide until friction or an end stop sets the
 * speed to 0, and only then can a release choose. tempIndex, pointerLeft and pointerRight describe
 * the same window of friends and must change together.
 */
#include "ui/screens/homescreen/furnaces/FurnaceSlipRing.h"

#include <algorithm>
#include <cmath>

#include "manager/R.h"

FurnaceSlipRing::FurnaceSlipRing(int friendCount) : count_(std::max(0, friendCount)) {
    // The slots start at 55, 166, 277, 388, 499 and 610.
    for (int k = 0; k < COUNT; ++k) x_[static_cast<size_t>(k)] = initPosX + PITCH * k;
    rightArrow_ = hasArrows();
}

// Adding COUNT keeps the remainder positive: with tempIndex 2 and pointerLeft 8, slot 1 gives -1,
// then 5, so friend 13.
int FurnaceSlipRing::friendIn(int slot) const { return pointerLeft + ((slot - tempIndex) % COUNT + COUNT) % COUNT; }

void FurnaceSlipRing::shift(double dx) {
    for (auto& x : x_) x += dx;
}

void FurnaceSlipRing::press(double x) {
    speed = 0;
    startX = x;
}

FurnaceSlipRing::Changes FurnaceSlipRing::move(double x, double prevX) {
    if (count_ < COUNT) {
        speed = 0;
        return {};
    }
    speed = std::clamp(x - prevX, -MAX, MAX);
    // Friction subtracts along this sign, so it must match the speed before step runs.
    turnType = speed > 0 ? 1 : -1;
    return speed != 0 ? step() : Changes{};
}

bool FurnaceSlipRing::release(double x, int& choice) {
    if (speed != 0) return false;
    endX = x;
    choice = tapTest(x);
    return true;
}

int FurnaceSlipRing::tapTest(double x) {
    // Boxes are 90 wide at a pitch of 111, so a tap in the 21 points between two of them ends at
    // -1.
    if (std::abs(endX - startX) > R::MOUSE_CLICK_RANGE || x < initPosX || x > tapRightX) return -1;
    for (int slot = 0; slot < COUNT; ++slot) {
        const double left = x_[static_cast<size_t>(slot)];
        if (x < left || x >= left + boxWidth) continue;
        const int index = friendIn(slot);
        selectIndex = index;
        if (index != prevSelectIndex) {
            highlight_ = slot;
            prevSelectIndex = index;
        }
        return index;
    }
    return -1;
}

FurnaceSlipRing::Changes FurnaceSlipRing::step() {
    Changes changes;
    const double s = speed;
    const double g = std::trunc(s);
    // The left end: the first friend never passes the left stop.
    if (s > 0 && pointerLeft <= 0 && x_[0] + s > initPosX) {
        speed = 0;
        // Standing exactly at the stop counts as arrived too, so the arrows always change there.
        if (x_[0] <= initPosX) {
            // With the first slot at 50 and a speed of 8, 58 would pass 55, so the row moves by 5
            // and stands at the stop.
            shift(initPosX - x_[0]);
            leftArrow_ = false;
            if (count_ == COUNT) rightArrow_ = true;
        }
        return changes;
    }
    // The right end: the last friend stops near the fifth place, without a snap.
    if (s < 0 && pointerRight >= count_ - 1) {
        // With the last friend at 505 and a step of -8, 497 is below 499: the row stays at 505 and
        // the glide ends.
        if (x_[static_cast<size_t>(rightmostSlot())] + g < endPosX) {
            speed = 0;
            rightArrow_ = false;
            // Exactly six friends never recycle a slot, so the arrows must be switched at the
            // stops.
            if (count_ == COUNT) leftArrow_ = true;
            return changes;
        }
    }
    shift(g);
    if (s < 0 && x_[static_cast<size_t>(tempIndex)] < vanish_LeftX && pointerRight < count_ - 1) {
        const int slot = tempIndex;
        // A leftmost slot at -40 is past -37; the rightmost then stands at 515, so the slot goes
        // to 626. This needs rightmostSlot() from before tempIndex moves on.
        x_[static_cast<size_t>(slot)] = x_[static_cast<size_t>(rightmostSlot())] + PITCH;
        if (pointerLeft == selectIndex && highlight_ == slot) highlight_ = -1;
        ++pointerLeft;
        ++pointerRight;
        if (pointerRight == selectIndex) highlight_ = slot;
        leftArrow_ = rightArrow_ = true;
        tempIndex = (tempIndex + 1) % COUNT;
        changes.redrawSlot = slot;
        changes.highlightMoved = true;
    } else if (s > 0 && x_[static_cast<size_t>(rightmostSlot())] > vanish_RightX) {
        // pointerLeft cannot fall below 0: with friend 0 leftmost, the left stop keeps the last
        // slot at 610 or less.
        const int slot = rightmostSlot();
        x_[static_cast<size_t>(slot)] = x_[static_cast<size_t>(tempIndex)] - PITCH;
        tempIndex = slot;
        if (pointerRight == selectIndex && highlight_ == slot) highlight_ = -1;
        --pointerLeft;
        --pointerRight;
        leftArrow_ = rightArrow_ = true;
        if (pointerLeft == selectIndex) highlight_ = slot;
        changes.redrawSlot = slot;
        changes.highlightMoved = true;
    }
    speed -= turnType * slitherRatio;
    // A speed of 1.1 drops to 0.9 and ends here, which also keeps friction from turning the row
    // round.
    if (std::abs(speed) < 1) speed = 0;
    return changes;
}
