#pragma once
#include <deque>
#include <string>
#include <vector>

#include "api/StoreSdkStandIn.h"
#include "utils/ResetRegistry.h"

// Our stand-in for the 360 store's SDK (the store's native library does not exist here). It takes
// the calls of the 360 adapter and answers with status reports on its callback channel: the
// initialisation, the sign-in in its three steps (authorisation code, access token by code, user by
// token, the last two through the configured addresses), payment and the exit call. One per process.
class Qh360SdkStandIn : public StoreSdkStandIn {
public:
    // Report kinds; each report's data names its event in "event" (the APIR texts for the sign-in).
    enum Status { INIT = 1, LOGIN, TOKEN_INFO, USER_INFO, PAY, EXIT };
    static constexpr int SUCCESS = 0;
    static constexpr int FAIL = -1;
    static constexpr int VIEW_CLOSED = -2;

    static Qh360SdkStandIn& get();

    // Throws std::invalid_argument when an address is not set or the store refuses (script "init"
    // Fail); the SDK then stays uninitialised.
    void init(const std::string& fixedPayAmount, const std::string& unfixedPayAmount, const std::string& exchangeRate,
              const std::string& productId, const std::string& appUserId, const std::string& notifyUrl,
              const std::string& tokenByCodeUrl, const std::string& userByTokenUrl);
    void login(bool landscape, bool showCloseButton);
    void pay(bool landscape, const std::string& productName, const std::string& productId);
    void exitGame();

    // The store user ids given out by sign-ins; ids given to nextUserIds are handed out first.
    std::deque<std::string> nextUserIds;
    // Every address the SDK fetched, with its value appended.
    const std::vector<std::string>& fetched() const { return fetched_; }
    bool initialised() const { return initialised_; }

    void clear() override;

private:
    Qh360SdkStandIn() = default;
    std::string randomHex(int digits);

    bool initialised_ = false;
    std::string tokenByCodeUrl_, userByTokenUrl_;
    std::vector<std::string> fetched_;
    int userSerial_ = 0;
};

inline const bool kQh360SdkStandInReset =
    ResetRegistry::atFresh("Qh360SdkStandIn", [] { Qh360SdkStandIn::get().clear(); });
