#include "api/GameUserLoginOperation.h"

namespace {

bool usable(const std::string& s) {
    bool visible = false;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) return false;
        if (c != ' ') visible = true;
    }
    return visible;
}

}  // namespace

bool GameUserLoginOperation::accountCheck(const std::string& account, const std::string& password) {
    return usable(account) && usable(password);
}

UCSdkStandIn::GameUserLoginResult GameUserLoginOperation::process(const std::string& account,
                                                                  const std::string& password) {
    if (!accountCheck(account, password)) return {UCSdkStandIn::GAME_USER_AUTH_FAIL, ""};
    return {UCSdkStandIn::SUCCESS, UCSdkStandIn::get().newSessionId()};
}
