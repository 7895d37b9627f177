#include "Game.h"

#include "connection/DataBridge.h"

#include <string>

#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/SafeCall.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserConfigManager.h"
#include "ui/newbie/NewbieAction.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/login/LoginManager.h"
#include "ui/task/TaskAction.h"
#include "utils/DebugManager.h"
#include "utils/LoginStatus.h"
#include "utils/TimerManager.h"

Game::Game() : container(engine::Sprite::create()) {
    game = this;
    container->setName("Game");
    addedListener_ = container->addEventListener(engine::events::AddedToStage, [this](engine::Event&) { onAdded(); });
}

Game::~Game() {
    container->removeEventListener(addedListener_);
    if (app) {
        if (touchListener_) app->stage().removeEventListener(touchListener_);
        if (backKeyConnection_) app->onBackKey.disconnect(backKeyConnection_);
        if (started_) TimerManager::setTimers(nullptr);
    }
    disposeRetired();
    if (currentScreen) currentScreen->dispose();
    for (auto& slot : childrens) slot.reset();
    currentScreen.reset();
    if (game == this) game = nullptr;
}

float Game::gameWidth() {
    if (_gameWidth >= 1) return _gameWidth;
    const float w = container->width();
    if (w >= 1) _gameWidth = w;
    return w;
}

float Game::gameHeight() {
    if (_gameHeight >= 1) return _gameHeight;
    const float h = container->height();
    if (h >= 1) _gameHeight = h;
    return h;
}

// ---- start-up

void Game::onAdded() {
    // Once, and only with a runtime to run on.
    if (started_ || !app) return;
    started_ = true;
    container->removeEventListener(addedListener_);
    addedListener_ = 0;
    initAPI();
    if (Config::Platform != R::PLATFORM_WEB)
        backKeyConnection_ = app->onBackKey.connect([this] { keyboardHandler(); });
    touchListener_ = app->stage().addEventListener(engine::events::Touch, [this](engine::Event& e) { onTouch(e); });
    // The global notices join here once the event bus exists.
    initGame();
}

void Game::initAPI() {
    // Store requests are events on the root, where the build's adapter listens.
    DataBridge::raiseStoreEvent = [](std::string_view event, const engine::Json& data) {
        if (Game::game) Game::game->container->dispatchEventWith(event, false, data);
    };
    // Store builds take their partner id here; their SDK adapters join once they exist.
    if (Config::API == R::API_UC) {
        Config::PartnerID = std::string(R::PARTNERID_UC);
    } else if (Config::API == R::API_QH360) {
        Config::PartnerID = std::string(R::PARTNERID_QH360);
    } else {
        // The game's own accounts: the sign-in screen shows its sign-in layer at once.
        LoginManager::status = LoginStatus::LOGIN;
    }
}

void Game::initGame() {
    childrens = {};
    if (Config::Platform != R::PLATFORM_WEB) {
        if (const auto music = UserConfigManager::getMusicInfo()) {
            UserData::bgMusic = music->backmusic == "1";
            UserData::warMusic = music->actionmusic == "1";
        }
    }
    TimerManager::setTimers(&app->timers());
    frameLoop_ = true;
    // Until the sounds are loaded the state stays -1: frames run, no screen is built, the splash stays.
    SoundManager::loadMp3([] {
        if (Game::game) Game::game->gotoLoginScreen();
    });
    newbieAction_ = std::make_unique<NewbieAction>();
    taskAction_ = std::make_unique<TaskAction>();
}

void Game::gotoLoginScreen() { MainData::gStatus = R::STATE_SCREEN_LOGIN; }

void Game::keyboardHandler() {}

// ---- the game's login

// The login request and the loading chain join here.
void Game::loginGame() {}
void Game::loginCall(const URLRequestOperation&) {}

// ---- the frame loop

void Game::onFrame() {
    if (!frameLoop_) return;
    engine::safeCall("music", [this] { setPlayMusic(); });
    // The stage refuses touch while a battle animation plays; the flag changes the stage only when
    // it flips, so touches are taken from start-up until isPlaying has been false and then true.
    if (MainData::isPlaying == _canTouch) setCanTouch(!MainData::isPlaying);
    engine::safeCall("screen switch", [this] { update(MainData::gStatus); });
    if (MainData::gStatus > -1 && currentScreen) {
        const auto screen = currentScreen;  // the screen may be replaced by its own update
        engine::safeCall("screen update", [&screen] { screen->update(); });
    }
    if (newbieAction_) engine::safeCall("tutorial", [this] { newbieAction_->update(); });
    if (taskAction_) engine::safeCall("tasks", [this] { taskAction_->update(); });
    MainData::touchPhase = "";
    MainData::touch.reset();
    MainData::netError = false;
    disposeRetired();
}

void Game::setCanTouch(bool value) {
    _canTouch = value;
    if (app) app->stage().setTouchable(value);
}

void Game::setPlayMusic() {}

void Game::stopBlackgroundMusic() {
    if (MainData::backGroundMp3) {
        SoundManager::stop(*MainData::backGroundMp3);
        MainData::backGroundMp3.reset();
    }
}

void Game::update(int state) {
    if (state == R::STATE_EXIT) {
        exitGame();
        return;
    }
    if (state < ScreenRegistry::kFirstState || state > ScreenRegistry::kLastState) return;
    if (state != lastState) {
        MainData::gLastStatus = lastState;
        // The loading screen keeps the sign-in music.
        if (state != R::STATE_SCREEN_LOAD) stopBlackgroundMusic();
        createScreen(state);
    }
    runRefreshes();
}

void Game::createScreen(int state) {
    if (currentScreen) {
        // Off the root now; released once the frame is over.
        if (currentScreen->container->parent() == container.get()) container->removeChild(currentScreen->container, false);
        retired_.push_back(currentScreen);
        currentScreen.reset();
    }
    auto screen = ScreenRegistry::create(state);
    DebugManager::console().writeln("stageStatus changge：" + std::to_string(state));
    childrens[static_cast<size_t>(state)] = screen;
    currentScreen = screen;
    container->addChild(screen->container);
    lastState = state;
}

// The periodic refreshes (server clock, mail, tavern countdowns, energy) run here once they exist.
void Game::runRefreshes() {}

void Game::exitGame() {
    // The store SDK closes the application itself; it is asked once.
    if (Config::API == R::API_UC) {
        if (!exiting_) container->dispatchEventWith(R::API_ACTION_EXIT);
        exiting_ = true;
        return;
    }
    exiting_ = true;
    if (app) app->exit(0);
}

void Game::disposeRetired() {
    auto retired = std::move(retired_);
    retired_.clear();
    for (auto& s : retired) {
        s->dispose();
        s->childrens.clear();
    }
}

// ---- touch polling

void Game::onTouch(engine::Event& event) {
    const auto& touch = static_cast<engine::TouchEvent&>(event).touch();
    const auto target = touch.targetObject();
    // A touch on no object (the stage itself) is not polled.
    if (!target || (app && target.get() == &app->stage())) return;
    // An end of touch stays for the rest of the frame, whatever follows it.
    if (MainData::touchPhase != engine::touchPhaseName(engine::TouchPhase::Ended))
        MainData::touchPhase = engine::touchPhaseName(touch.phase);
    MainData::touch = std::make_shared<engine::Touch>(touch);
}
