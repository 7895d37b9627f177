#pragma once

#include "utils/ResetRegistry.h"

// The result overlay of a mission battle. What outlives it: the stars of the last result, which the
// result window shows.
class SettleAccounts {
public:
    static inline int starAmount = 0;

    static void reset() { starAmount = 0; }
};

inline const bool kSettleAccountsReset = ResetRegistry::atFresh("SettleAccounts", &SettleAccounts::reset);
