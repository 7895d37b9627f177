#pragma once
#include <memory>

#include "ui/character/heroes/Hero.h"
#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

// The arena's data: the formation boards and what the arena windows share.
class ChallengeData {
public:
    ChallengeData() = delete;

    // The board of the formation window now open: piece name to piece. A board that is built or
    // shown makes its own clone map this one; null while no board was shown.
    static inline std::shared_ptr<HashMap<std::shared_ptr<Hero>>> heros;

    static void reset();
};

inline const bool kChallengeDataReset = ResetRegistry::atFresh("ChallengeData", &ChallengeData::reset);
inline const bool kChallengeDataRelogin = ResetRegistry::atRelogin("ChallengeData", &ChallengeData::reset);
