#pragma once
#include <vector>

#include "utils/ResetRegistry.h"

// The feed picker's list. What outlives it: the one selection the selection windows pass to each
// other (the feed picker's goods; for strengthening, the main item's entry id and then the copies).
class SelectSwallowCaptiveScroll {
public:
    // Ids in the order they were chosen; empty when nothing is chosen.
    static inline std::vector<int> selectSwallowPrisonerArr;

    static void reset() { selectSwallowPrisonerArr.clear(); }
};

inline const bool kSelectSwallowCaptiveScrollReset =
    ResetRegistry::atFresh("SelectSwallowCaptiveScroll", &SelectSwallowCaptiveScroll::reset);
