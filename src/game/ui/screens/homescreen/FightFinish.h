#pragma once

#include "utils/ResetRegistry.h"

// The battle result window. What outlives it: whether the result it shows next is a mop-up's, which
// the pre-battle window sets and the result window's back button clears.
class FightFinish {
public:
    static inline bool clearBattleStatus = false;

    static void reset() { clearBattleStatus = false; }
};

inline const bool kFightFinishReset = ResetRegistry::atFresh("FightFinish", &FightFinish::reset);
