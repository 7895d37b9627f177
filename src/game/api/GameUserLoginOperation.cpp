/*
 * Accepts or refuses a game account typed into the store's sign-in view and supplies its session
 * id. process checks both texts first, then prefers the configured id; sessionIdOf runs only when
 * that setting is empty.
 */
#include "api/GameUserLoginOperation.h"

#include <cstdio>
#include <cstdlib>

#include "data/Config.h"
#include "engine/Md5.h"

namespace {

// False for an empty or all-space text and for any byte below 0x20 or equal to 0x7F. Read as
// unsigned, bytes from 0x80 up pass, so UTF-8 names are accepted.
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
    const std::string configured = Config::storeSetting("uc.gameUserSid", "");
    return {UCSdkStandIn::SUCCESS, configured.empty() ? sessionIdOf(account) : configured};
}

std::string GameUserLoginOperation::sessionIdOf(const std::string& account) {
    // One fixed id for every account would make them all one partner user: each account gets its own,
    // the same at every sign-in.
    const std::string hex = engine::md5Hex(account);
    // Eight hex digits fit unsigned long even at 32 bits. The remainder is zero-padded: 42 gives
    // 000042, seven bytes with the terminator.
    const unsigned long tail = std::strtoul(engine::md5Hex("sid:" + account).substr(0, 8).c_str(), nullptr, 16);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06lu", tail % 1000000);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12) + digits;
}
