#pragma once
#include <memory>

#include "ui/newbie/NewbieBase.h"

// Step 5, on the hero team window: the player marks the first row, then the second. The marks are
// the overlay's own (the real list is never touched); the second tap ends the step and raises step 6,
// which the dispatcher shows in the same frame.
class TeamSelect : public NewbieBase {
public:
    static constexpr engine::Rect kFirstRow{34, 235, 581, 124};
    static constexpr engine::Rect kSecondRow{34, 370, 581, 124};

    void init() override;
    void layout() override;

    // Rows tapped so far (0, 1 or 2).
    int taps = 0;

private:
    void tap();
    void mark(float x, float y);
    std::weak_ptr<Arrow> pointer_;
};
