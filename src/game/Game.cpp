#include "Game.h"

#include "connection/DataBridge.h"

#include "api/Qh360.h"
#include "api/UC.h"
#include "api/WebHost.h"

#include <algorithm>
#include <functional>
#include <string>

#include "connection/HttpRequest.h"
#include "connection/URLRequestOperation.h"
#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/EmailData.h"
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
#include "engine/Json.h"
#include "engine/SafeCall.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TouchEvent.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserConfigManager.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/Misc.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/dialog/InfoDialog.h"
#include "ui/dialog/SelectDialog.h"
#include "ui/newbie/NewbieAction.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/homescreen/shop/TaskScroll.h"
#include "ui/screens/homescreen/heroes/BuyHeroScroll.h"
#include "ui/screens/homescreen/heroes/HireHeroScroll.h"
#include "ui/screens/login/Login.h"
#include "ui/screens/login/LoginManager.h"
#include "ui/task/TaskAction.h"
#include "utils/CommEvent.h"
#include "utils/DebugManager.h"
#include "utils/LoginStatus.h"
#include "utils/EventManager.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"
#include "utils/TimerManager.h"

namespace {

// The store adapters' payment event on the root: a paid order is then checked with the server.
constexpr std::string_view kPaySuccess = "pay_success";
constexpr double kOrderRecheckSeconds = 3;
constexpr std::int64_t kEnergyPeriodMs = 300'000;
constexpr std::int64_t kEmailPeriodMs = std::int64_t{R::UI_UPDATE_EMAIL_TIME} * 1000;

constexpr std::string_view kConfirmationName = "confirmationDialog";
constexpr std::string_view kSelectName = "selectDialog";

}  // namespace

Game::Game() : container(engine::Sprite::create()) {
    game = this;
    container->setName("Game");
    addedListener_ = container->addEventListener(engine::events::AddedToStage, [this](engine::Event&) { onAdded(); });
}

Game::~Game() {
    // The adapters take their listeners off the root while it is still the game's.
    uc.reset();
    qh360.reset();
    webHost.reset();
    container->removeEventListener(addedListener_);
    if (app) {
        if (touchListener_) app->stage().removeEventListener(touchListener_);
        if (backKeyConnection_) app->onBackKey.disconnect(backKeyConnection_);
        if (payListener_) container->removeEventListener(payListener_);
        if (started_) TimerManager::setTimers(nullptr);
        if (onlineTimer) app->clearTimeout(onlineTimer);
        if (started_) SystemData::setClock(nullptr);
    }
    for (const auto& [type, id] : busListeners_) EventManager::removeEventListener(type, id);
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
    // The global notices: every failed answer the request layer does not hand to its caller.
    const auto listen = [this](std::string_view type, EventManager::Listener handler) {
        busListeners_.emplace_back(type, EventManager::addEventListener(type, std::move(handler)));
    };
    listen(EventManager::TYPE_WARN, [](CommEvent& e) {
        if (Game::game) Game::game->showWarnHandler(e.data());
    });
    listen(EventManager::TYPE_ERROR, [](CommEvent& e) {
        if (Game::game) Game::game->showErrorHandler(e.data());
    });
    listen(EventManager::TYPE_NETWORK, [](CommEvent&) {
        if (Game::game) Game::game->networkErrorHandler();
    });
    listen(EventManager::TYPE_ACCOUNT_NOTICE, [](CommEvent& e) {
        if (Game::game) Game::game->accountNoticeHandler(e.data());
    });
    listen(EventManager::TYPE_EXCHANGE_CLOSE, [](CommEvent&) {
        if (Game::game) Game::game->exchangeCloseHandler();
    });
    if (!Config::API.empty())
        payListener_ = container->addEventListener(kPaySuccess, [this](engine::Event&) { paySuccessHandler(); });
    initGame();
}

void Game::initAPI() {
    // Store requests are events on the root, where the build's adapter listens.
    DataBridge::raiseStoreEvent = [](std::string_view event, const engine::Json& data) {
        if (Game::game) Game::game->container->dispatchEventWith(event, false, data);
    };
    if (Config::Platform == R::PLATFORM_WEB) webHost = std::make_unique<WebHost>();
    if (Config::API == R::API_UC) {
        uc = std::make_unique<UC>();
        Config::PartnerID = std::string(R::PARTNERID_UC);
    } else if (Config::API == R::API_QH360) {
        qh360 = std::make_unique<Qh360>();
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
    // The sounds load a few a frame behind the sign-in screen rather than before it; one played
    // before its turn is loaded as it is played.
    SoundManager::loadMp3();
    gotoLoginScreen();
    newbieAction_ = std::make_unique<NewbieAction>();
    taskAction_ = std::make_unique<TaskAction>();
}

void Game::gotoLoginScreen() { MainData::gStatus = R::STATE_SCREEN_LOGIN; }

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

void Game::loginGame() {
    if (isLogin) return;
    Misc::addInfoDialog(Misc::lang("game_initing"));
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
    chainUnderWay_ = true;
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
    chainUnderWay_ = false;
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

void Game::setPlayMusic() {
    if (!UserData::playMusic || !UserData::bgMusic) {
        stopBlackgroundMusic();
        return;
    }
    // A playing track plays on until a switch, the switches or deactivation stop it.
    if (MainData::backGroundMp3 || !currentScreen) return;
    std::string_view track = R::MP3_MAIN;
    if (MainData::gStatus == R::STATE_SCREEN_LOGIN) track = R::MP3_START;
    else if (MainData::gStatus == R::STATE_SCREEN_BATTLE || MainData::gStatus == R::STATE_SCREEN_PVP)
        track = R::MP3_BATTLE;
    // Nothing played (the sign-in track needs the effects switch too): the next frame tries again.
    if (const auto channel = Misc::playSound(track, 0, 999)) {
        SoundManager::setVolume(*channel, soundTransform);
        MainData::backGroundMp3 = channel;
    }
}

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
    // The game's login notice stays up while the loading screen takes the sign-in screen's place.
    std::shared_ptr<InfoDialog> notice;
    if (state == R::STATE_SCREEN_LOAD && currentScreen) {
        notice = InfoDialog::existing();
        if (notice && currentScreen->getChildByName(notice->name) == notice) currentScreen->removeRender(notice);
        else notice.reset();
    }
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
    if (notice) screen->addChild(notice);
}

// The periodic refreshes, in their order: server clock, mail poll, the tavern's sale and rent
// countdowns, energy. Each keeps a reference time and acts at most once a frame; the time by which
// frames come late is lost, except by the energy, which counts every whole period.
void Game::runRefreshes() {
    engine::safeCall("server clock", [] { SystemData::systemInterTime(); });
    engine::safeCall("mail poll", [this] { updateUserEmail(); });
    engine::safeCall("sale countdown", [this] { RefreshTimeBuyHero(); });
    engine::safeCall("rent countdown", [this] { RefreshTimeHireHero(); });
    engine::safeCall("energy", [this] { updateUserEnergy(); });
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
    const std::string before = buyHerotimeString;
    countDown(nowMs(), freshBuyHeroreTime, freshBuyHeroreOldTime, HeroData::buyHeroRefreshTime, buyHerotimeString,
              &HeroData::getBuyHeroData);
    if (buyHerotimeString != before) BuyHeroScroll::refurbishTimeString(buyHerotimeString);
}

void Game::RefreshTimeHireHero() {
    const std::string before = hireHerotimeString;
    countDown(nowMs(), freshHireHeroreTime, freshHireHeroreOldTime, HeroData::hireHeroRefreshTime,
              hireHerotimeString, &HeroData::getHireHeroData);
    if (hireHerotimeString != before) HireHeroScroll::refurbishTimeString(hireHerotimeString);
}

void Game::updateUserEmail() {
    if (!isLogin) return;
    const std::int64_t now = nowMs();
    if (updataEmailTimeOld == 0) updataEmailTime = now;
    updataEmailTimeOld = now;
    if ((now - updataEmailTime) / kEmailPeriodMs < 1) return;
    updataEmailTime = now;
    // Also before the hub's fetch: what it brings then starts the list.
    EmailData::updateEmail();
}

void Game::updateUserEnergy() {
    const std::int64_t now = nowMs();
    if (updataEnergyOldTime == 0) updataEnergyTime = now;
    updataEnergyOldTime = now;
    const std::int64_t periods = (now - updataEnergyTime) / kEnergyPeriodMs;
    if (periods < 1) return;
    updataEnergyTime = now;
    // The fixed cap, not the account's own maximum.
    UserInfo& info = UserData::userInfo;
    if (info.energy() < R::UI_ENERGY_MAX)
        info.setEnergy(static_cast<int>(std::min<std::int64_t>(info.energy() + periods, R::UI_ENERGY_MAX)));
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

// ---- global notices

namespace {

std::shared_ptr<GameScreen> shownScreen() {
    return Game::game ? Game::game->currentScreen : nullptr;
}

}  // namespace

void Game::showWarnHandler(const std::string& key) {
    // A hint fades away by itself: while loading, only a confirmation leads anywhere.
    const auto hint = [this](const std::string& text) {
        if (loadingStopsOnFailure()) showFailure(text);
        else Misc::showHint(text);
    };
    if (key == "not_register") {
        MainData::isTimeDelayed = false;
        showFailure(Misc::lang("pwd_error"));
    } else if (key == "forbidden_word") {
        MainData::isTimeDelayed = false;
        showFailure(StringUtil::replaceFirst(Misc::lang("forbidden_word"), "{txt}", " "));
    } else if (key == "slave_not_exist") {
        hint(Misc::lang("slave_not_exist"));
        MainData::isTimeDelayed = false;
    } else if (key == "task_is_taken") {
        UserData::taskDatas.reset();
        UserData::userTask.reset();
        // A task list on the screen reloads (below) and frees the buttons when the tasks arrive;
        // with none nothing waits for that answer.
        MainData::isTimeDelayed = false;
        hint(Misc::lang("task_is_taken"));
    } else {
        MainData::isTimeDelayed = false;
        showFailure(Misc::lang(key));
    }
    Misc::removeInfoDialog();
    // After the wait dialog of the refused claim is gone, so the reload keeps its own.
    if (key == "task_is_taken") {
        if (auto list = TaskScroll::_this.lock()) {
            MainData::isTimeDelayed = true;
            list->updateTaskDatas();
        }
    }
}

void Game::showErrorHandler(const std::string& text) {
    Misc::removeInfoDialog();
    MainData::isTimeDelayed = false;
    showFailure(text);
}

void Game::accountNoticeHandler(const std::string& message) {
    if (message == "need_create_player") {
        MainData::gStatus = R::STATE_SCREEN_WELCOME;
    } else if (message == "no_login" || message == "only_inner_login" || message == "user_forbidden") {
        Misc::showConfirmationDialog(Misc::lang(message), [] { Misc::relogin(); });
    } else if (message == "not_enough_energy") {
        ShopData::buyEnergy();
    } else if (message == "not_exist") {
        // The sign-in layer lays out its form again at its next update.
        Login::loginLost = true;
        showFailure(Misc::lang(message));
    } else {
        MainData::isTimeDelayed = false;
        showFailure(Misc::lang(message), [] { Misc::removeInfoDialog(); });
    }
    Misc::removeInfoDialog();
}

void Game::exchangeCloseHandler() {
    // The recharge row waiting for this answer is free again.
    MainData::isTimeDelayed = false;
    if (loadingStopsOnFailure()) showFailure(Misc::lang("exchangeclose"));
    else Misc::showHint(Misc::lang("exchangeclose"));
}

bool Game::loadingStopsOnFailure() const { return MainData::gStatus == R::STATE_SCREEN_LOAD || chainUnderWay_; }

void Game::showFailure(const std::string& text, std::function<void()> ok) {
    if (!loadingStopsOnFailure()) {
        Misc::showConfirmationDialog(text, std::move(ok));
        return;
    }
    dropConfirmation();
    Misc::showConfirmationDialog(text, [ok = std::move(ok)] {
        if (ok) ok();
        if (Game::game) Game::game->restartSignIn();
    });
}

void Game::dropConfirmation() {
    if (auto screen = shownScreen()) {
        if (auto old = std::dynamic_pointer_cast<BaseDialog>(screen->getChildByName(kConfirmationName))) {
            old->close();
            screen->removeChild(old);
        }
    }
}

void Game::networkErrorHandler() {
    // A server-driven battle takes commands again; its failed one stays pending for the dialog's resend.
    if (MainData::gStatus == R::STATE_SCREEN_BATTLE && Config::actionStatus == R::BATTLE_NET)
        if (auto layer = BattleState::actionLayer.lock()) layer->setIsPlaying(false);
    // A battle's record or result in flight was lost: after the battle the player chooses to retry
    // or give up; during it the next step sends a new record. Neither holds the latch, and the
    // request layer has already dropped the loading counts, so nothing else is touched.
    if (BattleState::syncRequestFailed) {
        BattleState::syncRequestFailed = false;
        if (BattleState::hasSyncBattle && BattleState::isOver) {
            BattleScreen::showNetError();
            return;
        }
        if (BattleState::hasSyncBattle) {
            BattleState::hasSyncBattle = false;
            return;
        }
    }
    Misc::clearNativeOverlay();
    MainData::isTimeDelayed = false;
    MainData::isLoading = false;
    MainData::loadingNum = 0;
    Misc::removeInfoDialog();
    MainData::netError = true;
    // Its OK is the only way back from the sign-in and loading screens: it takes the place of any
    // confirmation already shown rather than being refused.
    dropConfirmation();
    Misc::showConfirmationDialog(Misc::lang(R::NETWORK), [] {
        if (Game::game) Game::game->netWorkErrorBackFun();
    });
}

void Game::netWorkErrorBackFun() {
    const int state = MainData::gStatus;
    // The loading chain of a new player runs on the create-player screen.
    if (state == R::STATE_SCREEN_LOGIN || loadingStopsOnFailure()) {
        restartSignIn();
    } else if (state == R::STATE_SCREEN_BATTLE) {
        // A server-resolved battle sends its pending command again.
        if (HttpRequest::resendBattleAction) engine::safeCall("resend battle action", HttpRequest::resendBattleAction);
    }
}

void Game::restartSignIn() {
    isLogin = false;
    chainUnderWay_ = false;
    MainData::gStatus = -1;
    lastState = -1;
    const auto backToSignIn = [] { MainData::gStatus = R::STATE_SCREEN_LOGIN; };
    if (app) app->juggler().delayCall(backToSignIn, 2.0 / 60);
    else backToSignIn();
}

void Game::keyboardHandler() {
    // Before the first screen there is nowhere to ask; a choice already shown is answered first.
    auto screen = currentScreen;
    if (!screen || screen->getChildByName(kSelectName)) return;
    if (lastState == R::STATE_SCREEN_BATTLE) {
        Misc::showSelectWindows(Misc::lang("out_battle"), [] {
            if (Game::game) Game::game->goMissionLevel();
        });
        return;
    }
    auto dialog = Misc::showSelectWindows(Misc::lang("out_game"), [] {
        if (Game::game) Game::game->exitGame();
    });
    if (dialog) screen->setChildIndex(dialog, screen->container->numChildren() - 1);
}

void Game::goMissionLevel() {
    DataBridge::cancelBattle(UserData::currentMissionID);
    MainData::gStatus = R::STATE_SCREEN_HOME;
    MainData::setWStatus(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}

void Game::paySuccessHandler() {
    DataBridge::checkOrderStatus([](const URLRequestOperation& answer) {
        if (Game::game) Game::game->orderCallBack(answer);
    });
}

void Game::orderCallBack(const URLRequestOperation& answer) {
    const engine::Json& money = engine::jget(answer.data(), "money");
    const std::int64_t value = engine::asInt(money, 0);
    if (value > 0) {
        UserData::userInfo.setMoney(UserData::userInfo.money() + static_cast<int>(value));
        return;
    }
    DebugManager::console().writeln("order_back_money:" + engine::asText(money));
    // Still pending: asked again, for as long as it takes.
    if (value == -1 && app) app->juggler().delayCall([] {
        if (Game::game) Game::game->paySuccessHandler();
    }, kOrderRecheckSeconds);
}

// ---- the re-sign-in reset

const std::vector<std::string_view>& Game::reloginOrder() {
    // The account record and its lists, the tavern countdowns, the server clock, the data managers'
    // caches, the lists' remembered positions, the home screen, the tutorial. Holders that register
    // later take their place here.
    static const std::vector<std::string_view> order = {
        "UserData", "EquipData", "EquipMaterialData",
        "HeroData", "BuyHeroScroll", "HireHeroScroll",
        "SystemData",
        "CharacterBaseData", "VitData", "MterialData", "MissionData", "PrisonerData", "TaskData", "EmailData",
        "SocietyData", "ChallengeData",
        "HeroHomeScroll", "EquipBagScroll", "MenuScroll", "MissionScroll", "PrisonersCampScroll", "MailBoxScroll",
        "TaskScroll", "ChallengeMyScroll", "SelectSwallowCaptiveScroll",
        "HomeScreen", "ShowUserInfo",
        "NewbieBase", "BatttleEnter",
    };
    return order;
}

void Game::resetting() {
    // Signed out while the token still signs the request.
    SystemData::logout();
    MainData::md5_key.clear();
    Config::Token.clear();
    Config::PartnerUserID.clear();
    LoginManager::status = LoginStatus::LOGIN;

    lastState = -1;
    isGameStart = false;
    isLogin = false;
    chainUnderWay_ = false;
    isFirstLogin = false;
    updataEmailTimeOld = 0;
    freshBuyHeroreOldTime = 0;
    freshHireHeroreOldTime = 0;
    // The tavern lists show no countdown until they are fetched again.
    buyHerotimeString.clear();
    hireHerotimeString.clear();
    // A new session never starts with buttons that wait for an answer of the old one.
    MainData::isTimeDelayed = false;

    ResetRegistry::relogin(reloginOrder());

    MainData::gStatus = R::STATE_SCREEN_LOGIN;
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    // The screen leaves the root now and is released by the next switch, after this frame.
    while (container->numChildren() > 0) container->removeChildAt(container->numChildren() - 1, false);
    // Forgotten, so that the next sign-in shows it again.
    background.reset();
}
