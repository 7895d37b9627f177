#pragma once
#include "ui/newbie/NewbieBase.h"

// Step 1, on the hub: the mission entry is the hole; a finger put down there opens the mission
// window at once.
class MissionEntryway : public NewbieBase {
public:
    void init() override;
    void layout() override;

private:
    void tap();
};
