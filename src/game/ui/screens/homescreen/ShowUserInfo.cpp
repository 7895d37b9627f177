#include "ui/screens/homescreen/ShowUserInfo.h"

#include "utils/ResetRegistry.h"

// The bar itself is drawn by the home screen; until it is built these calls have nothing to show.

void ShowUserInfo::setUserGold(int) {
    if (!container) return;
}

void ShowUserInfo::setUserMoney(int) {
    if (!container) return;
}

void ShowUserInfo::setUserLevel(int) {
    if (!container) return;
}

void ShowUserInfo::setEnergy(int) {
    if (!container) return;
}

void ShowUserInfo::setExp() {
    if (!container) return;
}

void ShowUserInfo::drawUserHead() {
    if (!container) return;
}

namespace {
const bool kFresh = ResetRegistry::atFresh("ShowUserInfo", &ShowUserInfo::reset);
const bool kRelogin = ResetRegistry::atRelogin("ShowUserInfo", &ShowUserInfo::reset);
}  // namespace
