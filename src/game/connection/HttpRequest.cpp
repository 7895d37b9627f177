/*
 * Prepares game-server requests, signs their parameters, and holds the one client and timer set
 * the whole game shares. install supplies both and has the client polled; send then builds the
 * request and leaves the answer to a URLRequestOperation. The two sides share the loading state in
 * MainData: send raises it, the operation lowers it, and a delayed check shows the dialog if
 * something is still loading by then.
 */
#include "connection/HttpRequest.h"

#include <map>

#include "Game.h"
#include "connection/Command.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Base64.h"
#include "engine/Md5.h"
#include "engine/SafeCall.h"
#include "manager/R.h"
#include "ui/GameObject.h"
#include "ui/dialog/LoadDialog.h"
#include "ui/screens/GameScreen.h"
#include "utils/CommUtil.h"

namespace {

// The client is shared, but the timers are a bare pointer: their owner must outlive their use
// here, or setTimers must be called again.
struct Transport {
    std::shared_ptr<engine::HttpClient> client;
    engine::Timers* timers = nullptr;
};

Transport& transport() {
    static Transport t;
    return t;
}

}  // namespace

void HttpRequest::send(std::string_view cmd, engine::Json param, Callback call, std::string_view method,
                       bool onlyRequist, bool isDelay) {
    // Signing writes a member into param, so null or any other non-object value becomes an empty
    // object first.
    if (!param.is_object()) param = engine::Json::object();
    if (signs(cmd)) encodeParams(param);

    bool counted = false;
    if (!onlyRequist) {
        if (!call) {
            call = [](const URLRequestOperation&) {};
        } else if (isDelay) {
            // Raised before start, because without a client and timers the exchange fails inside
            // start and clears the loading state; a later raise would leave it loading with no
            // answer to come.
            counted = true;
            ++MainData::loadingNum;
            MainData::isLoading = true;
            // Each counted request sets its own timeout. Without timers the request still counts,
            // but no dialog appears.
            if (auto* t = timers()) t->setTimeout(Config::loadDelay, &HttpRequest::dialogCheck);
        }
    }
    // The comparison is exact, so "post" goes out as a GET.
    URLRequestOperation::start(Config::APIUrl + std::string(cmd), std::move(param),
                               method == "POST" ? "POST" : "GET", onlyRequist, counted, std::move(call));
}

void HttpRequest::dialogCheck() {
    // isLoading stands for all counted requests together: if the one that set this timeout has
    // been answered but another is still out, the dialog shows for that other one.
    if (!MainData::isLoading || !currentScreen || !makeLoadDialog) return;
    const std::shared_ptr<GameObject> screen = currentScreen();
    // Several timeouts may fire during one wait; the name test keeps the later ones from stacking
    // a second dialog.
    if (!screen || screen->getChildByName(kLoadDialogName)) return;
    if (auto dialog = makeLoadDialog(&HttpRequest::timeOut)) screen->addChild(dialog);
}

std::shared_ptr<GameObject> HttpRequest::gameScreen() {
    return Game::game ? std::shared_ptr<GameObject>(Game::game->currentScreen) : nullptr;
}

std::shared_ptr<GameObject> HttpRequest::loadDialog(std::function<void()> onGiveUp) {
    return LoadDialog::create(R::UI_COMMON_WINDOW_1, std::move(onGiveUp));
}

void HttpRequest::timeOut() {
    if (MainData::gStatus == R::STATE_SCREEN_BATTLE && resendBattleAction) engine::safeCall("timeOut", resendBattleAction);
}

bool HttpRequest::signs(std::string_view cmd) { return Config::sign && cmd != Command::Xml && R::BASE64; }

void HttpRequest::encodeParams(engine::Json& param) {
    if (!param.is_object()) param = engine::Json::object();
    // A value whose text is "5" becomes "NQ==". Values change in place and no key is added, so the
    // iterator stays valid. The step is not repeatable: a second call would encode the encoded
    // text again.
    for (auto it = param.begin(); it != param.end(); ++it) {
        if (it.key() == "sig") continue;
        it.value() = engine::base64Encode(CommUtil::valueText(it.value()));
    }
    // A caller's own `sig` is replaced, never signed.
    param["sig"] = signature(param);
}

std::string HttpRequest::signedText(const engine::Json& encoded) {
    if (!encoded.is_object()) return {};
    // The map sorts the names, so {b: 2, a: 1} gives "a=1&b=2" whatever order the caller used.
    std::map<std::string, std::string> sorted;
    for (auto it = encoded.begin(); it != encoded.end(); ++it)
        if (it.key() != "sig") sorted[it.key()] = CommUtil::valueText(it.value());
    std::string text;
    for (const auto& [name, value] : sorted) {
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    return text;
}

std::string HttpRequest::signature(const engine::Json& encoded) {
    // Without parameters the signed text is empty, and the signature is the hash of the key's hash
    // alone.
    return engine::md5Hex(engine::md5Hex(signingKey()) + signedText(encoded));
}

// Chosen anew for each signature, so a key stored at login applies from the next request on.
const std::string& HttpRequest::signingKey() { return MainData::md5_key.empty() ? Config::md5_key : MainData::md5_key; }

int HttpRequest::install(engine::Application& app, std::shared_ptr<engine::HttpClient> client) {
    setClient(std::move(client));
    setTimers(&app.timers());
    return app.addPollHook([] {
        // Held for the poll: a completion may swap the client.
        if (auto c = HttpRequest::client()) c->poll();
    });
}

void HttpRequest::setClient(std::shared_ptr<engine::HttpClient> client) { transport().client = std::move(client); }
std::shared_ptr<engine::HttpClient> HttpRequest::client() { return transport().client; }
void HttpRequest::setTimers(engine::Timers* timers) { transport().timers = timers; }
engine::Timers* HttpRequest::timers() { return transport().timers; }

std::int64_t HttpRequest::epochMs() {
    if (auto* t = timers()) return t->clock().epochMs();
    static const engine::RealClock real;
    return real.epochMs();
}

void HttpRequest::releaseLoadingUnit() {
    // Never goes below zero: if two counted requests are out and one fails in transport, the count
    // drops to 0 at once, and the other's later answer must not make it -1.
    if (MainData::loadingNum > 0) --MainData::loadingNum;
    if (MainData::loadingNum <= 0) {
        MainData::loadingNum = 0;
        MainData::isLoading = false;
    }
}

void HttpRequest::clearLoadingState() {
    MainData::loadingNum = 0;
    MainData::isLoading = false;
}

void HttpRequest::reset() {
    // The loading counter in MainData is not touched here; clearLoadingState does that.
    transport() = Transport{};
    currentScreen = &HttpRequest::gameScreen;
    makeLoadDialog = &HttpRequest::loadDialog;
    resendBattleAction = nullptr;
    webRelogin = nullptr;
    URLRequestOperation::failureWatch = nullptr;
}
