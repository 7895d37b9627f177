#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Sound.h"
#include "engine/TouchEvent.h"
#include "utils/ResetRegistry.h"

// The run-time state of the one running game.
struct MainData {
    MainData() = delete;

    // Screen state (a STATE_SCREEN_ constant of R); -1 = no screen, STATE_EXIT = leave.
    static inline int gStatus = -1;
    // Home window state; the setter remembers the value it replaces in wLastStatus.
    static int wStatus() { return wStatus_; }
    static void setWStatus(int value) {
        wLastStatus = wStatus_;
        wStatus_ = value;
    }
    static inline int wLastStatus = 0;
    static inline int gLastStatus = 0;

    // The stage touch of this frame whose target is not the stage itself; null when none.
    static inline std::shared_ptr<engine::Touch> touch;
    // "began", "moved", "stationary", "ended" or "" (engine::touchPhaseName).
    static inline std::string touchPhase = "";

    // A battle turn or revive is playing: the stage refuses touch meanwhile.
    static inline bool isPlaying = true;
    // Re-entry latch of handlers that wait for an answer.
    static inline bool isTimeDelayed = false;
    static inline int loadingNum = 0;
    static inline bool isLoading = false;
    static inline bool isLoaderComplete = true;
    static inline bool isPause = false;
    static inline bool netError = false;
    // Signing key of the login answer; while empty the default key of Config signs. Never logged.
    static inline std::string md5_key = "";
    static inline int taskType = 0;
    static inline std::string taskCode = "";
    static inline int newbieType = 0;
    static inline std::optional<engine::SoundChannel> backGroundMp3;
    // Where the letterboxed stage lies on the device screen, in device pixels.
    static inline std::optional<engine::Rect> gameRect;
    static inline int SCREENHWIDTH = 1000;
    static inline double PT = 1;
    static inline int equipMaxlevel = 4;
    static inline bool isReLogin = false;
    static inline bool isInitSucceeded = false;

    // Everything back to its start-up value (tests).
    static void reset();

private:
    static inline int wStatus_ = 0;
};

inline const bool kMainDataReset = ResetRegistry::atFresh("MainData", &MainData::reset);
