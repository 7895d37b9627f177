/*
 * Connects the 360 store SDK to the game root. The constructor registers the report listener and
 * the frame pump, initialises the SDK, then maps the root's login, pay and logout events to SDK
 * calls. Answers come back through onStatus during a later pump, where they set the partner user
 * id and move LoginManager::status on.
 */
#include "api/Qh360.h"

#include <exception>

#include "Game.h"
#include "api/Qh360SdkStandIn.h"
#include "data/Config.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/DebugManager.h"
#include "utils/LoginStatus.h"

namespace {

Qh360SdkStandIn& sdk() { return Qh360SdkStandIn::get(); }

}  // namespace

Qh360::Qh360()
    : fixedPayAmount(Config::storeSetting("qh360.fixedPayAmount", "10")),
      unfixedPayAmount(Config::storeSetting("qh360.unfixedPayAmount", "")),
      exchangeRate(Config::storeSetting("qh360.exchangeRate", "10")),
      productId(Config::storeSetting("qh360.productId", "money")),
      appUserId(Config::storeSetting("qh360.appUserId", "")),
      notifyUrl(Config::storeSetting("qh360.notifyUrl", "http://127.0.0.1:8480/qh360/notify")),
      tokenByCodeUrl(Config::storeSetting("qh360.tokenByCodeUrl",
                                          "http://127.0.0.1:8480/qh360/auth?type=get_token_by_code&debug=1&code=")),
      userByTokenUrl(Config::storeSetting("qh360.userByTokenUrl",
                                          "http://127.0.0.1:8480/qh360/auth?type=get_userinfo_by_token&debug=1&token=")),
      payName(Config::storeSetting("qh360.payName", "元宝")),
      payId(Config::storeSetting("qh360.payId", "money")) {
    Game* g = Game::game;
    // The SDK object is process-wide and outlives this adapter, so this callback, which captures
    // this, has to be cleared in the destructor.
    sdk().setListener([this](const StoreSdkStandIn::Report& r) { onStatus(r); });
    if (g && g->app) pollHook_ = g->app->addPollHook([] { Qh360SdkStandIn::get().pump(); });
    // init throws when an address is empty or the script refuses. Catching it lets the constructor
    // finish, but no INIT report follows, so onStatus does not move the status to LOGIN.
    try {
        sdk().init(fixedPayAmount, unfixedPayAmount, exchangeRate, productId, appUserId, notifyUrl, tokenByCodeUrl,
                   userByTokenUrl);
    } catch (const std::exception& e) {
        DebugManager::console().writeln(std::string("360: ") + e.what());
    }
    listen(R::API_ACTION_LOGIN, [this](engine::Event&) {
        // Drops the previous id, so a closed or failed sign-in leaves none behind.
        Config::PartnerUserID = "";
        sdk().login(isLang, true);
    });
    listen(R::API_ACTION_PAY, [this](engine::Event&) { sdk().pay(true, payName, payId); });
    listen(R::API_ACTION_LOGOUT, [](engine::Event&) { sdk().exitGame(); });
}

Qh360::~Qh360() {
    sdk().setListener(nullptr);
    if (Game* g = Game::game) {
        for (auto id : listeners_) g->container->removeEventListener(id);
        if (pollHook_ && g->app) g->app->removePollHook(pollHook_);
    }
}

// Keeps the id of each registration so the destructor can undo it; without a game root nothing is
// registered.
void Qh360::listen(std::string_view event, std::function<void(engine::Event&)> handler) {
    if (Game::game) listeners_.push_back(Game::game->container->addEventListener(event, std::move(handler)));
}

void Qh360::onStatus(const StoreSdkStandIn::Report& r) {
    // Codes, tokens and user ids are credentials: the console gets the step and its status only.
    DebugManager::console().writeln("360: " + engine::jstr(r.data, "event") + " status " + std::to_string(r.code));
    // Successful code and token reports match neither branch below: only the user report carries
    // the id.
    if (r.code != Qh360SdkStandIn::SUCCESS) return;
    if (r.type == Qh360SdkStandIn::INIT) {
        LoginManager::status = LoginStatus::LOGIN;
    } else if (r.type == Qh360SdkStandIn::USER_INFO) {
        const std::string id = engine::jstr(r.data, "id");
        // Without an id the status stays put, so the server list does not open for an unknown
        // user.
        if (id.empty()) return;
        Config::PartnerUserID = id;
        LoginManager::status = LoginStatus::SERVICE_LIST;
    }
}
