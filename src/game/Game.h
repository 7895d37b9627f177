#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Json.h"

namespace engine {
class Application;
class Image;
class Sprite;
}  // namespace engine
class GameScreen;
class Qh360;
class UC;
class WebHost;
class NewbieAction;
class TaskAction;
class URLRequestOperation;

// The root of the game's display tree and owner of the frame loop. Exactly one screen shows at a time,
// chosen by MainData::gStatus: any part of the game changes screens by writing that state, and the
// next frame builds the new screen. The replaced screen is taken off at once and disposed at the end
// of that frame, so a screen is never destroyed while its own update runs.
//
// Start-up runs when the root's container is added to the stage (the entry object does that). Other
// parts reach the current screen, the root's size, the runtime and the store event channel through
// Game::game.
class Game {
public:
    static inline Game* game = nullptr;

    Game();
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The runtime the game runs on: set by the entry object before the root joins the stage.
    engine::Application* app = nullptr;
    // The root container; also the channel on which store events are dispatched.
    std::shared_ptr<engine::Sprite> container;
    // The store SDK adapter of a store build (at most one of them).
    std::unique_ptr<UC> uc;
    std::unique_ptr<Qh360> qh360;
    // The web build's link to its hosting page.
    std::unique_ptr<WebHost> webHost;

    // One slot per screen state 0 to 7: the screen last built for that state.
    std::array<std::shared_ptr<GameScreen>, 8> childrens;
    // The screen of the current state; dialogs and overlays are added to it.
    std::shared_ptr<GameScreen> currentScreen;
    // The state whose screen is shown; -1 = none, which makes the next state build its screen.
    int lastState = -1;
    bool isGameStart = false;
    bool isFirstLogin = false;

    // The root's size, measured the first time it is at least 1 and then kept.
    float gameWidth();
    float gameHeight();

    // One frame: music, touch lock, screen switch and refreshes, screen update, tutorial and task
    // reactors, then the polled input is cleared. Does nothing until start-up has started the loop.
    void onFrame();

    // Stops the background music, so that the next frame may start the screen's track.
    void stopBlackgroundMusic();

    // ---- Sign-in and loading
    // The game's login, from the server line once the player has an identity: the loading picture
    // covers the sign-in screen, the loading screen follows and the login request goes out. A second
    // call while a login is under way does nothing.
    void loginGame();
    // Takes a login answer (of the login, or of the player creation): the account record, the token
    // and the signing key, then the loading chain, each step started by the one before it: server
    // settings, hero level types, hero and monster tables, equipment table, hero prototypes, mission
    // progress, roster, team, shop lists, captive warehouse, and the home screen. A failed request
    // stops the chain where it is.
    void loginCall(const URLRequestOperation& answer);
    // Takes the loading picture off the root and forgets it.
    void clearBackground();

    // The login request has been sent (until the reset or the restart after a network failure).
    bool isLogin = false;
    // The team rows of the last account record, for the team step of the chain.
    std::optional<engine::Json> team;
    // The loading picture while it is shown.
    std::shared_ptr<engine::Image> background;
    // The login request or the loading chain is under way: a failure now ends the chain where it is,
    // and its notice's OK leads back to a fresh sign-in (the network notice's way).
    bool loadingStopsOnFailure() const;
    // The first keep-online tick has passed; the pending tick.
    bool onlineLoop = false;
    engine::TimerId onlineTimer = 0;

    // ---- Tavern countdowns (the frame loop's timing: reference time and time of the previous run)
    std::int64_t freshBuyHeroreTime = 0;
    std::int64_t freshBuyHeroreOldTime = 0;
    std::int64_t freshHireHeroreTime = 0;
    std::int64_t freshHireHeroreOldTime = 0;
    // The countdowns as last shown, "hh:mm:ss".
    std::string buyHerotimeString;
    std::string hireHerotimeString;

    // ---- The re-sign-in reset
    // Back to the sign-in screen with the signed-in player's data cleared: the sign-out request (while
    // the token still signs it), the sign-in state, the root's flags and refresh clocks, then every
    // holder registered with ResetRegistry::atRelogin in the order of reloginOrder(), the screen and
    // window states, and last the root's children (the screen goes once the frame is done with it).
    void resetting();
    // The holders the reset clears, in its order; a holder not named runs after them.
    static const std::vector<std::string_view>& reloginOrder();

    // ---- Periodic refreshes (monotonic milliseconds: reference time and time of the previous run)
    std::int64_t updataEmailTime = 0;
    std::int64_t updataEmailTimeOld = 0;
    std::int64_t updataEnergyTime = 0;
    std::int64_t updataEnergyOldTime = 0;
    // The background track's volume.
    static constexpr double soundTransform = 0.3;

    // The stage's touchability as the frame loop last set it.
    bool canTouch() const { return _canTouch; }

private:
    void onAdded();
    void initAPI();
    void initGame();
    void gotoLoginScreen();
    void onTouch(engine::Event& event);
    void setPlayMusic();

    // ---- Global notices: the bus handlers, the back key and the order check of a store payment
    void showWarnHandler(const std::string& key);
    void showErrorHandler(const std::string& text);
    void networkErrorHandler();
    void netWorkErrorBackFun();
    // A fresh sign-in screen two frames later, without the reset; signing in runs the chain again.
    void restartSignIn();
    // A confirmation with the failure's text; while loading its OK (after `ok`) restarts the sign-in,
    // and it takes the place of a confirmation already shown, which would otherwise refuse it.
    void showFailure(const std::string& text, std::function<void()> ok = {});
    void dropConfirmation();
    void accountNoticeHandler(const std::string& message);
    void exchangeCloseHandler();
    void keyboardHandler();
    void goMissionLevel();
    void paySuccessHandler();
    void orderCallBack(const URLRequestOperation& answer);

    void updateUserEmail();
    void updateUserEnergy();
    std::int64_t nowMs() const;
    void setCanTouch(bool value);
    void update(int state);
    void createScreen(int state);
    void runRefreshes();
    void exitGame();
    void disposeRetired();

    void initBackground();
    void beforInitSystemData();
    void initEquip();
    void getPub();
    void getHeroClubData();
    void setUserTeam();
    void getShopInfo();
    void getPrisoners();
    void gotoHomeScreen();
    void regsiterKeepOnlien();
    void RefreshTimeBuyHero();
    void RefreshTimeHireHero();

    // From the login answer until home: the steps of the loading chain run.
    bool chainUnderWay_ = false;
    bool _canTouch = false;
    float _gameWidth = 0;
    float _gameHeight = 0;
    bool started_ = false;
    bool frameLoop_ = false;
    bool exiting_ = false;
    std::unique_ptr<NewbieAction> newbieAction_;
    std::unique_ptr<TaskAction> taskAction_;
    // Screens taken off this frame, disposed when the frame has finished with them.
    std::vector<std::shared_ptr<GameScreen>> retired_;
    engine::ListenerId addedListener_ = 0;
    engine::ListenerId touchListener_ = 0;
    int backKeyConnection_ = 0;
    // The bus listeners, by event type.
    std::vector<std::pair<std::string_view, engine::ListenerId>> busListeners_;
    engine::ListenerId payListener_ = 0;
};
