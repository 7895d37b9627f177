#include "Game.h"

#include "connection/DataBridge.h"

#include <algorithm>
#include <functional>
#include <string>

#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/EquipData.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/PrisonerData.h"
#include "data/ShopData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/SafeCall.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TouchEvent.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserConfigManager.h"
#include "ui/Misc.h"
#include "ui/newbie/NewbieAction.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/login/LoginManager.h"
#include "ui/task/TaskAction.h"
#include "utils/CommEvent.h"
#include "utils/DebugManager.h"
#include "utils/EventManager.h"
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
        if (onlineTimer) app->clearTimeout(onlineTimer);
        if (accountNoticeListener_) EventManager::removeEventListener(EventManager::TYPE_ACCOUNT_NOTICE, accountNoticeListener_);
        if (started_) SystemData::setClock(nullptr);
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
    accountNoticeListener_ = EventManager::addEventListener(
        EventManager::TYPE_ACCOUNT_NOTICE, [](CommEvent& e) {
            if (Game::game) Game::game->accountNoticeHandler(e.data());
        });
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
    SystemData::setClock(&app->clock());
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

// ---- sign-in and the loading chain

namespace {

// Chain steps run on the root of the moment: a step whose answer arrives after the root is gone does nothing.
template <class Step>
std::function<void()> next(Step step) {
    return [step] {
        if (Game::game) (Game::game->*step)();
    };
}

// The account record's team: a JSON text of a list (a list as such is taken too). Anything else,
// or no team at all, is an empty team.
engine::Json decodeTeam(const engine::Json& answer) {
    const engine::Json& team = engine::jget(answer, "team");
    if (team.is_array()) return team;
    if (team.is_string()) {
        if (auto list = engine::parseJson(team.get<std::string>()); list && list->is_array()) return *list;
    }
    return engine::Json::array();
}

}  // namespace

// A new player's login leads to the create-player screen, whose answer comes back to loginCall.
void Game::accountNoticeHandler(const std::string& message) {
    if (message == "need_create_player") MainData::gStatus = R::STATE_SCREEN_WELCOME;
    Misc::removeInfoDialog();
}

void Game::loginGame() {
    if (isLogin) return;
    initBackground();
    MainData::gStatus = R::STATE_SCREEN_LOAD;
    DataBridge::login([](const URLRequestOperation& answer) {
        if (Game::game) Game::game->loginCall(answer);
    });
    MainData::SCREENHWIDTH = 640;
    isLogin = true;
}

void Game::loginCall(const URLRequestOperation& answer) {
    const engine::Json& data = answer.data();
    Config::Token = engine::jstr(data, "token");
    UserData::userInfo.fill(data);
    MainData::md5_key = engine::jstr(data, "sig");
    team = decodeTeam(data);
    SystemData::init(next(&Game::beforInitSystemData));
    container->dispatchEventWith(R::API_ACTION_ENTERGAME);
}

void Game::initBackground() {
    if (background && background->parent()) return;
    if (!Assets::loginBg) Assets::loginBg = Assets::getTexture(Assets::Background);
    background = engine::Image::create(Assets::loginBg);
    container->addChild(background);
}

void Game::clearBackground() {
    if (!background) return;
    background->removeFromParent();
    background.reset();
}

void Game::beforInitSystemData() {
    if (!UserData::heroLevelTypeProperty) Misc::setEvloveInfo();
    CharacterBaseData::onComplete = next(&Game::initEquip);
    CharacterBaseData::initCharacter();
}

void Game::initEquip() { EquipData::initEquipBaseData(next(&Game::getPub)); }

void Game::getPub() {
    HeroData::setPubData();
    MissionData::initUserMissionState(next(&Game::getHeroClubData));
}

void Game::getHeroClubData() { HeroData::getHeroClub(next(&Game::setUserTeam)); }

void Game::setUserTeam() { HeroData::setTeam(team, next(&Game::getShopInfo)); }

void Game::getShopInfo() { ShopData::getShopInfo(next(&Game::getPrisoners)); }

void Game::getPrisoners() {
    if (PrisonerData::isLoaderUserWarehouse) {
        gotoHomeScreen();
        return;
    }
    PrisonerData::userWarehouseData(next(&Game::gotoHomeScreen));
}

void Game::gotoHomeScreen() {
    isGameStart = true;
    clearBackground();
    MainData::gStatus = Config::testFX ? R::STATE_SCREEN_TESTFX : R::STATE_SCREEN_HOME;
    Misc::removeInfoDialog();
    regsiterKeepOnlien();
}

// The first tick only arms the timer: the first keep-online request goes out 180 s after the home
// screen is first reached, then one every 180 s for the life of the process.
void Game::regsiterKeepOnlien() {
    if (onlineLoop) SystemData::keepOnline();
    else onlineLoop = true;
    if (!app) return;
    if (onlineTimer) app->clearTimeout(onlineTimer);
    onlineTimer = app->setTimeout(std::int64_t{Config::onlineTime} * 1000, [] {
        if (Game::game) {
            Game::game->onlineTimer = 0;
            Game::game->regsiterKeepOnlien();
        }
    });
}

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

// The periodic refreshes, in their order: server clock, (mail poll), the tavern's sale and rent
// countdowns, (energy).
void Game::runRefreshes() {
    SystemData::systemInterTime();
    RefreshTimeBuyHero();
    RefreshTimeHireHero();
}

std::int64_t Game::nowMs() const { return app ? app->clock().nowMs() : 0; }

namespace {

// One run of a countdown: at most one second off per frame, however long the gap; at 0 the list is
// asked for again, which fetches the renewed one.
void countDown(std::int64_t now, std::int64_t& reference, std::int64_t& previous, std::int64_t& left,
               std::string& shown, void (*renew)(HeroData::Callback)) {
    if (left <= 0) return;
    if (previous == 0) reference = now;
    previous = now;
    if ((now - reference) / 1000 < 1) return;
    reference = now;
    left = std::max<std::int64_t>(left - 1000, 0);
    shown = Misc::timeString(left);
    if (left == 0) renew(nullptr);
}

}  // namespace

void Game::RefreshTimeBuyHero() {
    countDown(nowMs(), freshBuyHeroreTime, freshBuyHeroreOldTime, HeroData::buyHeroRefreshTime, buyHerotimeString,
              &HeroData::getBuyHeroData);
}

void Game::RefreshTimeHireHero() {
    countDown(nowMs(), freshHireHeroreTime, freshHireHeroreOldTime, HeroData::hireHeroRefreshTime,
              hireHerotimeString, &HeroData::getHireHeroData);
}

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
