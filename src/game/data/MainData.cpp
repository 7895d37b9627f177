/*
 * Puts MainData's shared state back to its start values, so that flags, counters and keys left by
 * earlier play do not carry over into a fresh start.
 */
#include "data/MainData.h"

void MainData::reset() {
    gStatus = -1;
    wStatus_ = 0;
    wLastStatus = 0;
    gLastStatus = 0;
    touch.reset();
    touchPhase.clear();
    isPlaying = true;
    isTimeDelayed = false;
    loadingNum = 0;
    isLoading = false;
    isLoaderComplete = true;
    isPause = false;
    netError = false;
    md5_key.clear();
    taskType = 0;
    taskCode.clear();
    newbieType = 0;
    backGroundMp3.reset();
    gameRect.reset();
    SCREENHWIDTH = 1000;
    PT = 1;
    equipMaxlevel = 4;
    isReLogin = false;
    isInitSucceeded = false;
}
