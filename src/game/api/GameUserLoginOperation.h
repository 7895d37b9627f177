#pragma once
#include <string>

#include "api/UCSdkStandIn.h"

// The game-account sign-in the UC SDK's view calls when a player signs in with an account of the game
// instead of a store account. A pair that passes the account check gets the SDK's success status and
// the session id of the setting `uc.gameUserSid`, or without it one made from the account name (the
// same at every sign-in, another for another account); any other pair gets the failed-authentication
// status and no id.
class GameUserLoginOperation : public UCSdkStandIn::GameUserLogin {
public:
    UCSdkStandIn::GameUserLoginResult process(const std::string& account, const std::string& password) override;

    // The game's check of a typed pair: a name and a password, neither blank, with no control
    // characters.
    static bool accountCheck(const std::string& account, const std::string& password);
    // The account's own id, in the form of the SDK's ids: 8-4-4-4-12 hexadecimal digits, then six
    // decimal ones.
    static std::string sessionIdOf(const std::string& account);
};
