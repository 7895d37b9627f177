#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "api/StoreSdkStandIn.h"
#include "engine/Event.h"

// The 360 store build's adapter: it starts the 360 SDK and answers the store events raised on the
// game root (sign-in, payment, logout). Its sign-in ends as a UC one does: the initialisation report
// opens the sign-in (status LOGIN), the SDK's user report gives the partner user id and the server
// line (status SERVICE_LIST). Made by the game root at start-up; lives as long as the root.
class Qh360 {
public:
    Qh360();
    ~Qh360();
    Qh360(const Qh360&) = delete;
    Qh360& operator=(const Qh360&) = delete;

    // The landscape switch of the SDK's sign-in view.
    bool isLang = false;
    // The SDK's initialisation texts (settings qh360.fixedPayAmount ... qh360.userByTokenUrl).
    std::string fixedPayAmount, unfixedPayAmount, exchangeRate, productId, appUserId, notifyUrl, tokenByCodeUrl,
        userByTokenUrl;
    // The payment's two fixed texts (settings qh360.payName, qh360.payId).
    std::string payName, payId;

    void onStatus(const StoreSdkStandIn::Report& report);

private:
    void listen(std::string_view event, std::function<void(engine::Event&)> handler);

    std::vector<engine::ListenerId> listeners_;
    int pollHook_ = 0;
};
