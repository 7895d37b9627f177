#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "connection/URLRequestOperation.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "utils/ResetRegistry.h"

namespace engine {
class Application;
}
class GameObject;

// Every request to the game server goes through send: it encodes and signs the parameters, counts
// the request for the loading dialog and hands it to a URLRequestOperation, which routes the answer.
// The request catalogue (DataBridge) is its only caller.
class HttpRequest {
public:
    HttpRequest() = delete;

    using Callback = URLRequestOperation::Callback;

    // The node name of the loading dialog: a screen shows at most one.
    static constexpr std::string_view kLoadDialogName = "LoadDialog";

    // Sends one request to Config::APIUrl + cmd. `call` gets the completed operation of a successful
    // answer only; a failed one goes to the event bus. onlyRequist: fire-and-forget. isDelay false
    // keeps a request with a callback out of the loading counter and dialog.
    static void send(std::string_view cmd, engine::Json param, Callback call = nullptr,
                     std::string_view method = "GET", bool onlyRequist = false, bool isDelay = true);

    // The loading dialog's give-up, confirmed by the player: a battle sends its pending command again.
    static void timeOut();

    // ---- Encoding and signing (send does this; public for tests and tools)
    // Whether requests on the path are encoded and signed.
    static bool signs(std::string_view cmd);
    // Every value but `sig` to the Base64 of its text, then `sig` set to the signature.
    static void encodeParams(engine::Json& param);
    // "name=value" of every member but `sig`, names in byte order, joined by "&".
    static std::string signedText(const engine::Json& encoded);
    // MD5 hex of (MD5 hex of the key) followed by the signed text.
    static std::string signature(const engine::Json& encoded);
    // The login answer's key once known, else the default key of Config.
    static const std::string& signingKey();

    // ---- The transport. The game installs the real client on its application: the client is polled
    // from the frame loop and the loading-dialog delay runs on the application's timers.
    static int install(engine::Application& app, std::shared_ptr<engine::HttpClient> client);
    // Tests: a client they poll themselves and the timers they run.
    static void setClient(std::shared_ptr<engine::HttpClient> client);
    static std::shared_ptr<engine::HttpClient> client();
    static void setTimers(engine::Timers* timers);
    static engine::Timers* timers();
    // Epoch milliseconds on the timers' clock (the real clock when none is set): the `time` of requests.
    static std::int64_t epochMs();

    // ---- Hooks (tests give their own; the battle and the web build install theirs)
    using ScreenSource = std::function<std::shared_ptr<GameObject>()>;
    using DialogMaker = std::function<std::shared_ptr<GameObject>(std::function<void()> onGiveUp)>;
    // The game root's current screen, null when there is none.
    static std::shared_ptr<GameObject> gameScreen();
    // A LoadDialog on the common window box.
    static std::shared_ptr<GameObject> loadDialog(std::function<void()> onGiveUp);
    // Where counted requests put their loading dialog (gameScreen unless replaced).
    static inline ScreenSource currentScreen = &HttpRequest::gameScreen;
    // Makes the loading dialog, named kLoadDialogName, whose give-up runs onGiveUp (loadDialog unless replaced).
    static inline DialogMaker makeLoadDialog = &HttpRequest::loadDialog;
    // The battle's action layer sends its pending command again (timeOut on the battle screen).
    static inline std::function<void()> resendBattleAction;
    // The web host's sign-in-again function, for `ret` 1002 in the web build.
    static inline std::function<void()> webRelogin;

    // ---- The loading state, kept by the operations
    static void releaseLoadingUnit();
    static void clearLoadingState();

    // Forgets the client and the timers; every hook back to its default (tests).
    static void reset();

private:
    static void dialogCheck();
};

inline const bool kHttpRequestReset = ResetRegistry::atFresh("HttpRequest", &HttpRequest::reset);
