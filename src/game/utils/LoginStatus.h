#pragma once

// The sign-in status, which chooses the layer of the sign-in screen (-1: no layer yet).
struct LoginStatus {
    LoginStatus() = delete;

    // The sign-in layer, or in a store build the store's own sign-in.
    static constexpr int LOGIN = 0;
    // The registration layer.
    static constexpr int REGISTER = 1;
    // The server line, from which the game's login starts.
    static constexpr int SERVICE_LIST = 2;
};
