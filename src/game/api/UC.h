#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/StoreSdkStandIn.h"
#include "engine/Event.h"

// The UC store build's adapter: it answers the store events raised on the game root (sign-in, role
// report, payment, floating button, user centre, logout, exit) with calls of the UC SDK and turns the
// SDK's reports into the sign-in status, the partner user id and order cancellations. Made by the
// game root at start-up; lives as long as the root.
class UC {
public:
    UC();
    ~UC();
    UC(const UC&) = delete;
    UC& operator=(const UC&) = delete;

    // Store-assigned ids (settings uc.cpid, uc.gameid; the server id is uc.serverid).
    int cpid = 0;
    int gameid = 0;
    bool debugMode = false;
    int logLevel = 2;
    float floatButton_x = 0;
    float floatButton_y = 0;

    // "api_Login": a store sign-in, once the SDK has reported its initialisation.
    void loginHandler();
    // One report of the SDK's callback channel.
    void onCallback(const StoreSdkStandIn::Report& report);
    // The role data of the signed-in player as the store takes it.
    static std::string roleText();

private:
    void listen(std::string_view event, std::function<void(engine::Event&)> handler);

    std::vector<engine::ListenerId> listeners_;
    int pollHook_ = 0;
};
