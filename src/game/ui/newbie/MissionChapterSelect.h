#pragma once
#include "ui/newbie/NewbieBase.h"

// Step 2, on the chapter list: the first row is the hole; its tap always opens chapter 1's mission
// list (with the list's leave animation).
class MissionChapterSelect : public NewbieBase {
public:
    void init() override;
    void layout() override;

private:
    void tap();
};
