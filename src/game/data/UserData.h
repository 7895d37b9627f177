#pragma once
#include "utils/ResetRegistry.h"

// The signed-in player's state and the player's switches.
struct UserData {
    UserData() = delete;

    // The application is active (music may play).
    static inline bool playMusic = true;
    // Background music switch.
    static inline bool bgMusic = true;
    // Sound effect switch.
    static inline bool warMusic = true;

    // Everything back to its start-up value (tests).
    static void reset();
};

inline const bool kUserDataReset = ResetRegistry::atFresh("UserData", &UserData::reset);
