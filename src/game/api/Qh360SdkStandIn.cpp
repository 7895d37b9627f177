/*
 * Plays the 360 store: logs each call and queues the reports that the base class's pump delivers.
 * init and exitGame queue their answer directly, while login and pay open a step that a later pump
 * or resolve ends. A successful sign-in queues the code, token and user reports in one go, and the
 * listener gets them in that order.
 */
#include "api/Qh360SdkStandIn.h"

#include <random>
#include <stdexcept>

#include "api/APIR.h"

Qh360SdkStandIn& Qh360SdkStandIn::get() {
    static Qh360SdkStandIn sdk;
    return sdk;
}

void Qh360SdkStandIn::init(const std::string& fixedPayAmount, const std::string& unfixedPayAmount,
                           const std::string& exchangeRate, const std::string& productId,
                           const std::string& appUserId, const std::string& notifyUrl,
                           const std::string& tokenByCodeUrl, const std::string& userByTokenUrl) {
    // Recorded before the checks, so a refused initialisation still shows in the call log.
    record("init", {fixedPayAmount, unfixedPayAmount, exchangeRate, productId, appUserId, notifyUrl, tokenByCodeUrl,
                    userByTokenUrl});
    if (tokenByCodeUrl.empty() || userByTokenUrl.empty())
        throw std::invalid_argument("360 SDK: the token and user addresses are required");
    // Not opened as a step: the outcome is taken here, and Close or Hold count as success because
    // only Fail is tested.
    if (take("init") == SdkOutcome::Fail) throw std::invalid_argument("360 SDK: initialisation refused");
    initialised_ = true;
    tokenByCodeUrl_ = tokenByCodeUrl;
    userByTokenUrl_ = userByTokenUrl;
    report(INIT, SUCCESS, {{"event", "init"}});
}

std::string Qh360SdkStandIn::randomHex(int digits) {
    static std::mt19937_64 gen{std::random_device{}()};
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < digits; ++i) out += hex[gen() % 16];
    return out;
}

void Qh360SdkStandIn::login(bool landscape, bool showCloseButton) {
    record("login", {landscape ? "true" : "false", showCloseButton ? "true" : "false"});
    // The failure is queued like the other answers, so the caller hears of it from pump, not from
    // this call.
    if (!initialised_) {
        report(LOGIN, FAIL, {{"event", APIR::ANE_QH360_LOGIN}});
        return;
    }
    // A repeated request while the view is open is logged but opens no second view, which would
    // otherwise give out a second user id.
    if (isOpen("login")) return;
    open("login", [this](SdkOutcome o) {
        if (o != SdkOutcome::Succeed) {
            report(LOGIN, o == SdkOutcome::Close ? VIEW_CLOSED : FAIL, {{"event", APIR::ANE_QH360_LOGIN}});
            return;
        }
        const std::string code = randomHex(32);
        report(LOGIN, SUCCESS, {{"event", APIR::ANE_QH360_LOGIN}, {"code", code}});
        fetched_.push_back(tokenByCodeUrl_ + code);
        const std::string token = randomHex(40);
        report(TOKEN_INFO, SUCCESS, {{"event", APIR::ANE_QH360_TOKENINFO}, {"access_token", token}});
        fetched_.push_back(userByTokenUrl_ + token);
        std::string id;
        if (!nextUserIds.empty()) {
            id = std::move(nextUserIds.front());
            nextUserIds.pop_front();
        } else {
            // The serial keeps generated ids distinct even if the random part repeats: the first
            // ends in 1, the next in 2, until clear starts the count again.
            id = "360" + randomHex(6) + std::to_string(++userSerial_);
        }
        report(USER_INFO, SUCCESS, {{"event", APIR::ANE_QH360_USERINFO}, {"id", id}, {"name", "360用户"}});
    });
}

void Qh360SdkStandIn::pay(bool landscape, const std::string& productName, const std::string& productId) {
    record("pay", {landscape ? "true" : "false", productName, productId});
    open("pay", [this](SdkOutcome o) {
        report(PAY, o == SdkOutcome::Succeed ? SUCCESS : o == SdkOutcome::Close ? VIEW_CLOSED : FAIL,
               {{"event", "pay"}});
    });
}

void Qh360SdkStandIn::exitGame() {
    record("exitGame");
    report(EXIT, SUCCESS, {{"event", "exit"}});
}

void Qh360SdkStandIn::clear() {
    StoreSdkStandIn::clear();
    initialised_ = false;
    // With the state and addresses gone, login reports FAIL until init runs again.
    tokenByCodeUrl_.clear();
    userByTokenUrl_.clear();
    fetched_.clear();
    nextUserIds.clear();
    userSerial_ = 0;
}
