/*
 * Connects the UC store SDK to the game root. The constructor reads the store ids, registers the
 * report listener and the frame pump, starts the SDK and maps root events to SDK calls. Answers
 * arrive in onCallback during a pump: a successful initialisation unlocks sign-in, a successful
 * sign-in gives the partner user id and the server list, and a payment either raises an event on
 * the root or cancels the order.
 */
#include "api/UC.h"

#include <charconv>
#include <memory>

#include "Game.h"
#include "api/APIR.h"
#include "api/GameUserLoginOperation.h"
#include "api/UCSdkStandIn.h"
#include "connection/DataBridge.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/screens/login/LoginManager.h"
#include "utils/DebugManager.h"
#include "utils/LoginStatus.h"

namespace {

// Takes the setting only if the whole text is a decimal int: 12 gives 12, while 12a, an empty text
// or an overflowing number gives def.
int intSetting(std::string_view name, int def) {
    const std::string text = Config::storeSetting(name, std::to_string(def));
    int n = def;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? n : def;
}

void trace(const std::string& line) { DebugManager::console().writeln("UC: " + line); }

UCSdkStandIn& sdk() { return UCSdkStandIn::get(); }

// The pointer form of any_cast yields null for other content instead of throwing; the static empty
// object then lets the result be a reference in both cases.
const engine::Json& eventData(const engine::Event& e) {
    static const engine::Json none = engine::Json::object();
    const auto* d = std::any_cast<engine::Json>(&e.data());
    return d ? *d : none;
}

}  // namespace

UC::UC() {
    Config::serverid = intSetting("uc.serverid", 1);
    cpid = intSetting("uc.cpid", 20000);
    gameid = intSetting("uc.gameid", 500000);

    Game* g = Game::game;
    // Until the root holds a screen it has no size; the stage's size stands in.
    const float w = g && g->gameWidth() >= 1 ? g->gameWidth() : static_cast<float>(R::SCREEN_WIDTH);
    const float h = g && g->gameHeight() >= 1 ? g->gameHeight() : static_cast<float>(R::SCREEN_HEIGHT);
    // 100 left of the right edge and 200 above the bottom: on a 640 x 960 stage the button goes to
    // 540, 760.
    floatButton_x = w - 100;
    floatButton_y = h - 200;
    // Until a successful INIT report sets this, loginHandler turns sign-ins away.
    MainData::isInitSucceeded = false;

    sdk().setListener([this](const StoreSdkStandIn::Report& r) { onCallback(r); });
    // Without this hook the step that initSDK opens would not be resolved and its report would
    // stay queued.
    if (g && g->app) pollHook_ = g->app->addPollHook([] { UCSdkStandIn::get().pump(); });
    sdk().setLogLevel(logLevel);
    sdk().setOrientation(UCSdkStandIn::Orientation::Portrait);
    sdk().setLoginUISwitch(UCSdkStandIn::LoginFace::Widget);
    sdk().initSDK(debugMode, logLevel, gameid, cpid, Config::serverid, Config::serverName, true, false);

    listen(R::API_ACTION_LOGIN, [this](engine::Event&) { loginHandler(); });
    listen(R::API_ACTION_ENTERGAME, [](engine::Event&) { sdk().submitExtendData("loginGameRole", roleText()); });
    listen(R::API_ACTION_PAY, [](engine::Event& e) {
        // The order text travels as the SDK's customInfo and comes back in each payment report, so
        // a failed payment can name the order to cancel.
        const engine::Json& buy = eventData(e);
        const UserInfo& info = UserData::userInfo;
        sdk().pay(true, static_cast<double>(engine::jint(buy, "money")), Config::serverid, std::to_string(info.id),
                  info.name, std::to_string(info.level()), engine::jstr(buy, "order"));
    });
    listen(R::API_ACTION_LOGOUT, [](engine::Event&) {
        // The next successful sign-in creates a new button; until then show requests have no
        // effect.
        sdk().destroyFloatButton();
        sdk().logout();
    });
    listen(R::API_ACTION_EXIT, [](engine::Event&) {
        sdk().exitSDK();
        if (Game::game && Game::game->app) Game::game->app->exit(0);
    });
    const auto show = [this](engine::Event&) { sdk().showFloatButton(floatButton_x, floatButton_y, true); };
    listen(R::API_ACTION_SHOWFLOATBUTTON, show);
    listen(R::API_ACTION_TOOL, show);
    listen(R::API_ACTION_HIDEFLOATBUTTON, [](engine::Event&) { sdk().hideFloatButton(); });
    listen(R::API_ACTION_USERCENTER, [](engine::Event&) { sdk().enterUserCenter(); });
}

UC::~UC() {
    // The SDK outlives this object, and its listener captures this.
    sdk().setListener(nullptr);
    if (Game* g = Game::game) {
        for (auto id : listeners_) g->container->removeEventListener(id);
        if (pollHook_ && g->app) g->app->removePollHook(pollHook_);
    }
}

void UC::listen(std::string_view event, std::function<void(engine::Event&)> handler) {
    if (Game::game) listeners_.push_back(Game::game->container->addEventListener(event, std::move(handler)));
}

void UC::loginHandler() {
    // Cleared before the readiness check, so a request that is turned away also leaves no old id.
    Config::PartnerUserID = "";
    if (!MainData::isInitSucceeded) {
        trace("sign-in asked before the SDK is ready");
        return;
    }
    sdk().login(false, "", std::make_shared<GameUserLoginOperation>());
}

std::string UC::roleText() {
    const UserInfo& info = UserData::userInfo;
    engine::Json role = engine::Json::object();
    role["roleLevel"] = std::to_string(info.level());
    // The record has no name before the first login answer.
    role["roleName"] = info.name.empty() ? std::string("null") : info.name;
    role["zoneName"] = Config::serverName;
    // Left a number, unlike the level and the zone id, which go out as texts.
    role["roleId"] = info.id;
    role["zoneId"] = std::to_string(Config::serverid);
    return role.dump();
}

void UC::onCallback(const StoreSdkStandIn::Report& r) {
    const std::string code = std::to_string(r.code);
    switch (r.type) {
        case UCSdkStandIn::INIT:
            if (r.code == UCSdkStandIn::SUCCESS) {
                MainData::isInitSucceeded = true;
                LoginManager::status = LoginStatus::LOGIN;
            } else {
                trace("initialisation failed, code " + code);
            }
            break;
        case UCSdkStandIn::LOGIN:
            if (r.code == UCSdkStandIn::SUCCESS) {
                // The session id is a credential: it goes to the server, never to the console.
                Config::PartnerUserID = sdk().getSid();
                LoginManager::status = LoginStatus::SERVICE_LIST;
                // The button is only created here; it is shown once an event asks for it.
                sdk().createFloatButton();
            } else if (r.code == UCSdkStandIn::LOGIN_VIEW_CLOSED) {
                trace("the player closed the sign-in view");
            } else {
                trace("sign-in failed, code " + code);
            }
            break;
        case UCSdkStandIn::LOGOUT:
            // A finished logout leads straight to a new sign-in, which also clears the old partner
            // user id.
            loginHandler();
            break;
        case UCSdkStandIn::PAY:
            if (r.code == UCSdkStandIn::SUCCESS) {
                trace("paid order " + engine::jstr(r.data, "customInfo") + ", store order " +
                      engine::jstr(r.data, "orderId") + ", amount " + engine::jstr(r.data, "orderAmount") +
                      ", pay way " + engine::jstr(r.data, "payWay") + " " + engine::jstr(r.data, "payWayName"));
                // The root then asks the server whether the order has been credited.
                if (Game::game) Game::game->container->dispatchEventWith(APIR::ANE_PAYSUCCESS);
            } else {
                // Reached for a closed view as well as for a failure: any code but SUCCESS cancels
                // the order.
                DataBridge::cancelOrder(engine::Json(engine::jstr(r.data, "customInfo")));
            }
            break;
        case UCSdkStandIn::EXIT:
            if (r.code == UCSdkStandIn::SUCCESS) {
                sdk().release();
            } else {
                trace("the player goes on playing");
            }
            break;
        default:
            // Floating-menu and user-centre reports end up here; they are only traced.
            trace("view report " + std::to_string(r.type) + ", code " + code);
            break;
    }
}
