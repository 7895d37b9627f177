/*
 * Plays the UC store: logs the game's calls and answers through the queue of the base class.
 * Initialisation, sign-in, payment and exit open steps that end in a later pump or by resolve; the
 * other reports are queued directly. Payment needs a successful initialisation and then a session
 * id, which both sign-in paths store through signedIn. logout drops the id, and release ends the
 * initialised state.
 */
#include "api/UCSdkStandIn.h"

#include <cstdio>
#include <random>

#include "engine/Json.h"

namespace {

std::string flag(bool b) { return b ? "true" : "false"; }

}  // namespace

UCSdkStandIn& UCSdkStandIn::get() {
    static UCSdkStandIn sdk;
    return sdk;
}

void UCSdkStandIn::setLogLevel(int level) { record("setLogLevel", {std::to_string(level)}); }

void UCSdkStandIn::setOrientation(Orientation o) {
    record("setOrientation", {o == Orientation::Portrait ? "portrait" : "landscape"});
}

void UCSdkStandIn::setLoginUISwitch(LoginFace face) {
    record("setLoginUISwitch", {face == LoginFace::Widget ? "widget" : "full"});
}

void UCSdkStandIn::initSDK(bool debugMode, int logLevel, int gameId, int cpId, int serverId,
                           const std::string& serverName, bool enablePayHistory, bool enableLogout) {
    record("initSDK", {flag(debugMode), std::to_string(logLevel), std::to_string(gameId), std::to_string(cpId),
                       std::to_string(serverId), serverName, flag(enablePayHistory), flag(enableLogout)});
    // initialised_ changes only when the step ends, so a login or payment asked for right after
    // this call is still turned away.
    open("init", [this](SdkOutcome o) {
        initialised_ = o == SdkOutcome::Succeed;
        report(INIT, initialised_ ? SUCCESS : FAIL);
    });
}

void UCSdkStandIn::login(bool enableGameAccount, const std::string& account,
                         std::shared_ptr<GameUserLogin> gameUserLogin) {
    record("login", {flag(enableGameAccount), account});
    if (!initialised_) {
        report(LOGIN, NO_INIT);
        return;
    }
    // While a view is open a further request is only logged, and the open view keeps the
    // game-account check it was given.
    if (isOpen("login")) return;
    gameUserLogin_ = std::move(gameUserLogin);
    open("login", [this](SdkOutcome o) {
        gameUserLogin_.reset();
        if (o == SdkOutcome::Succeed) {
            signedIn(newSessionId());
        } else {
            report(LOGIN, o == SdkOutcome::Close ? LOGIN_VIEW_CLOSED : FAIL);
        }
    });
}

// Returns its status at once, though the LOGIN report still goes through the queue. NO_INIT also
// covers a view that is not open or has no check, and a refused pair leaves the view open for
// another try.
int UCSdkStandIn::signInWithGameAccount(const std::string& account, const std::string& password) {
    if (!isOpen("login") || !gameUserLogin_) return NO_INIT;
    const GameUserLoginResult r = gameUserLogin_->process(account, password);
    if (r.status != SUCCESS) return r.status;
    // The view closes on the game's word.
    dismiss("login");
    // dismiss skips the step's finish, which would have released the check and queued a second
    // LOGIN report, so the release is done here.
    gameUserLogin_.reset();
    signedIn(r.sid);
    return SUCCESS;
}

void UCSdkStandIn::signedIn(std::string sid) {
    // Stored before the report is queued, because the report carries no id and the listener has to
    // fetch it.
    sid_ = std::move(sid);
    report(LOGIN, SUCCESS);
}

std::string UCSdkStandIn::newSessionId() {
    if (!nextSessionIds.empty()) {
        std::string id = std::move(nextSessionIds.front());
        nextSessionIds.pop_front();
        return id;
    }
    static std::mt19937_64 gen{std::random_device{}()};
    // a fills the first three groups and b the next two: an a of 0123456789abcdef gives
    // 01234567-89ab-cdef. Each piece is shifted or masked to its width, so the text is 42
    // characters and fits buf.
    const std::uint64_t a = gen(), b = gen();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx%06u", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL),
                  static_cast<unsigned>(gen() % 1000000));
    return buf;
}

void UCSdkStandIn::createFloatButton() {
    record("createFloatButton");
    floatCreated_ = true;
}

void UCSdkStandIn::showFloatButton(float x, float y, bool visible) {
    record("showFloatButton", {engine::numberText(x), engine::numberText(y), flag(visible)});
    // Before creation or after destruction the call is logged but has no effect.
    if (!floatCreated_) return;
    floatX_ = x;
    floatY_ = y;
    floatShown_ = visible;
}

void UCSdkStandIn::hideFloatButton() {
    record("hideFloatButton");
    floatShown_ = false;
}

void UCSdkStandIn::destroyFloatButton() {
    record("destroyFloatButton");
    floatCreated_ = false;
    floatShown_ = false;
}

void UCSdkStandIn::tapFloatButton(bool openMenu) {
    if (floatShown_) report(FLOAT_MENU, openMenu ? VIEW_OPENED : 0);
}

void UCSdkStandIn::logout() {
    record("logout");
    // Without initialisation no LOGOUT report is queued, so the adapter starts no new sign-in.
    if (!initialised_) return;
    sid_.clear();
    report(LOGOUT, SUCCESS);
}

void UCSdkStandIn::submitExtendData(const std::string& type, const std::string& data) {
    record("submitExtendData", {type, data});
    roleData_ = data;
}

void UCSdkStandIn::pay(bool allowContinuousPay, double amount, int serverId, const std::string& roleId,
                       const std::string& roleName, const std::string& grade, const std::string& customInfo) {
    record("pay", {flag(allowContinuousPay), engine::numberText(amount), std::to_string(serverId), roleId, roleName,
                   grade, customInfo});
    // A payment without a session fails through the queue and still carries its customInfo, by
    // which the caller finds the order.
    if (!initialised_ || sid_.empty()) {
        report(PAY, FAIL, {{"customInfo", customInfo}});
        return;
    }
    // amount and customInfo are copied because the step ends after this call has returned.
    // payCount_ rises only on success, so the first paid order is UC1 whatever failed before.
    open("pay", [this, amount, customInfo](SdkOutcome o) {
        if (o == SdkOutcome::Succeed) {
            report(PAY, SUCCESS,
                   {{"customInfo", customInfo},
                    {"orderId", "UC" + std::to_string(++payCount_)},
                    {"orderAmount", amount},
                    {"payWay", 1},
                    {"payWayName", "支付宝"}});
        } else {
            report(PAY, o == SdkOutcome::Close ? PAY_VIEW_CLOSED : FAIL, {{"customInfo", customInfo}});
        }
    });
}

void UCSdkStandIn::enterUserCenter() {
    record("enterUserCenter");
    if (initialised_ && !sid_.empty()) report(USER_CENTER, SUCCESS);
}

void UCSdkStandIn::exitSDK() {
    record("exitSDK");
    // Any ending but Succeed means that the player stays, Fail as well as Close.
    open("exit", [this](SdkOutcome o) { report(EXIT, o == SdkOutcome::Succeed ? SUCCESS : EXIT_CONTINUE); });
}

void UCSdkStandIn::release() {
    record("release");
    released_ = true;
    initialised_ = false;
}

void UCSdkStandIn::clear() {
    // The base part drops open steps without running their finishes, so they queue no reports.
    StoreSdkStandIn::clear();
    initialised_ = floatCreated_ = floatShown_ = released_ = false;
    floatX_ = floatY_ = 0;
    sid_.clear();
    roleData_.clear();
    gameUserLogin_.reset();
    payCount_ = 0;
    nextSessionIds.clear();
}
