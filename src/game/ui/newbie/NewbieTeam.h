#pragma once
#include "ui/newbie/NewbieBase.h"

// Step 4, on the pre-battle window with an empty team: the first team slot is the hole; its tap
// opens the hero team window (unless it is already open).
class NewbieTeam : public NewbieBase {
public:
    void init() override;
    void layout() override;

private:
    void tap();
};
