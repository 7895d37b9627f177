#pragma once
#include <string_view>

// Event texts of the store SDK side.
struct APIR {
    APIR() = delete;
    // A store payment went through: the game root then asks the server for the order's state.
    static constexpr std::string_view ANE_PAYSUCCESS = "pay_success";
    // The 360 SDK's sign-in steps: the authorisation code, the access token, the user.
    static constexpr std::string_view ANE_QH360_LOGIN = "qh360_login";
    static constexpr std::string_view ANE_QH360_TOKENINFO = "qh360_tokeninfo";
    static constexpr std::string_view ANE_QH360_USERINFO = "qh360_userinfo";
};
