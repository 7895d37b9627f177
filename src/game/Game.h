#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/Event.h"

namespace engine {
class Application;
class Sprite;
}  // namespace engine
class GameScreen;
class NewbieAction;
class URLRequestOperation;
class TaskAction;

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

    // The game's own login, started from the server line once the player has an identity; a second
    // call while a login is under way does nothing.
    void loginGame();
    // Takes a login answer (of the login, or of the player creation) and starts the loading chain.
    void loginCall(const URLRequestOperation& answer);

    // Stops the background music, so that the next frame may start the screen's track.
    void stopBlackgroundMusic();

    // The stage's touchability as the frame loop last set it.
    bool canTouch() const { return _canTouch; }

private:
    void onAdded();
    void initAPI();
    void initGame();
    void gotoLoginScreen();
    void onTouch(engine::Event& event);
    void keyboardHandler();
    void setPlayMusic();
    void setCanTouch(bool value);
    void update(int state);
    void createScreen(int state);
    void runRefreshes();
    void exitGame();
    void disposeRetired();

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
};
