#pragma once
#include "ui/newbie/NewbieBase.h"

// Step 3, on a chapter's mission list: the first row is the hole; its tap always takes the first
// mission of the first open chapter into the pre-battle window, without the row's own checks.
class MissionSelect : public NewbieBase {
public:
    void init() override;
    void layout() override;

private:
    void tap();
};
