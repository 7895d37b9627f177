#pragma once
#include "ui/newbie/NewbieBase.h"

// The first upgrade, led from the battle result window: its upgrade button (1), the upgrade window's
// hero head (2), the selector's first row (3, which always picks the roster's first hero) and the
// upgrade button (4, the window's own checks and request). Each hole is registered as soon as the
// tap before it has acted, before the next window is built; a tap whose window is not the current
// one does nothing and the sub-step stays.
class LevelUp : public NewbieBase {
public:
    int subStep() const { return subStep_; }

    void init() override;
    void layout() override;

private:
    void go(int subStep);
    void tap();
    int subStep_ = 1;
};
