#pragma once
#include "ui/newbie/NewbieBase.h"

// The first quick dress, raised on the battle result window when an equipment prize went into the
// bag. It leaves the result window usable (no mask) until the first touch anywhere, which opens the
// equipment window; then it points at the hero head (2), the selector's first row once the head has
// opened it (3) and the quick-dress button once a hero is picked (4). The hole has no touch quad: the
// player's taps reach the real controls, and the step only watches the window state and the touched
// name. A finger put down on the quick-dress button ends it; the button acts when it is lifted.
class NewbieEquip : public NewbieBase {
public:
    static constexpr double kSettle = 1.0 / 60;
    // 1 start, 2 the hero head, 3 the selector's first row, 4 the quick-dress button.
    int state = 1;

    void init() override;
    int update() override;

private:
    void point(const engine::Rect& hole, const char* key, float panelHeight, float panelY);
};
