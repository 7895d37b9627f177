#pragma once
#include <string>

#include "utils/ResetRegistry.h"

// The evolution window. What outlives it: the evolution item the player went to hunt in a mission
// from it, so that leaving the hunt can be asked about.
class HeroEvolution {
public:
    // The code of the item staked on the current battle; "" when no hunt is pending.
    static inline std::string vitCode;
    // The premium currency the hunt costs, taken when its battle starts.
    static inline int missionMoney = 0;

    static void reset() {
        vitCode.clear();
        missionMoney = 0;
    }
};

inline const bool kHeroEvolutionReset = ResetRegistry::atFresh("HeroEvolution", &HeroEvolution::reset);
