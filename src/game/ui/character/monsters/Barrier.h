#pragma once
#include "ui/character/monsters/Monster.h"

// An obstacle: it never moves, blocks lines of fire, cannot be tapped (create hides its ground,
// as its row's race is "barrier") and never shows its health. Only units that break barriers aim
// at it; any other hit on it does exactly 1.
class Barrier : public Monster {
public:
    Barrier();

    // The bars are made, so that hits count, but hidden.
    void showHealth() override;
};
