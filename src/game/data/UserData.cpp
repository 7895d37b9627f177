#include "data/UserData.h"

void UserData::reset() {
    playMusic = true;
    bgMusic = true;
    warMusic = true;
}
