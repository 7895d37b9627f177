/*
 * Draws the frame around the home windows, swaps the window in the middle to follow MainData's
 * window state, and runs the notice ticker and the status-bar touches. The constructor only
 * attaches listeners; joining the stage builds the tree, and from then on update() drives the
 * start-up step, the ticker, the window switch and the touch handling, in that order. Menu buttons
 * change the state rather than open a window, and updateWindow picks the change up. Timers and
 * tweens pace the ticker through flags that noticeSlither reads on each frame. Leaving the stage
 * cancels the ticker and detaches the shared menu layer.
 */
#include "ui/screens/homescreen/HomeScreen.h"

#include <algorithm>
#include <exception>

#include "Game.h"
#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/ShopData.h"
#include "data/UserData.h"
#include "data/NoticeData.h"
#include "dataclass/NoticeModel.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/TextInput.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "manager/UserLevel.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "ui/screens/homescreen/ScrollPanel.h"
#include "ui/screens/homescreen/ShowUserInfo.h"
#include "ui/screens/homescreen/WindowRegistry.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

constexpr std::string_view kBackground = "baseBackground";
constexpr std::string_view kBottomGround = "bg_bottom";
constexpr std::string_view kTopGround = "bg_top";
constexpr std::string_view kWindowChild = "window";

// What holds the ticker hidden while the pre-battle window is shown.
constexpr char kWarReadyHold = 0;
// Counted from createNotice, the first notice starts to slide in at 600 ms, rests from 2600 ms,
// may begin to slither at 8600 ms and is due for a change at 21600 ms. A following notice waits
// 2000 ms after the previous one has left the screen.
constexpr int kFirstEntryMs = 600;
constexpr double kEntrySeconds = 2;
constexpr int kHoldMs = 6000;
constexpr int kChangeMs = 13000;
constexpr int kNextEntryMs = 2000;

// The spot beside the premium currency that opens the recharge window.
constexpr engine::Rect kRechargeSpot{465, 65, 50, 40};

// Null when there is no game or it has no app. Callers test for that and then skip their timers
// and tweens.
engine::Application* runtime() {
    return Game::game ? Game::game->app : nullptr;
}

bool loading() {
    return MainData::isLoading;
}

// The edges count as inside: for kRechargeSpot, x from 465 to 515 and y from 65 to 105 both match
// at either end.
bool inside(const engine::Rect& r, float x, float y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// The constant exists for its initializer, which registers the reset before any home screen is
// built. Statics outlive a screen, so each one that must start over has to be listed here.
const bool kHomeScreenFresh = ResetRegistry::atFresh("HomeScreen", [] {
    HomeScreen::homeScreen.reset();
    HomeScreen::layoutInfo.reset();
    HomeScreen::addHomeScreenBtnSprite.reset();
    HomeScreen::textInput.reset();
    HomeScreen::isFirstLoader = true;
    HomeScreen::isLoadEnergy = true;
});

// Unlike the fresh reset this keeps the screen and its menu layer. Only the ticker text leaves the
// tree, and both flags go back to true so that the next start recomputes the level thresholds.
const bool kRelogin = ResetRegistry::atRelogin("HomeScreen", [] {
    HomeScreen::isFirstLoader = true;
    HomeScreen::isLoadEnergy = true;
    if (HomeScreen::homeScreen && HomeScreen::homeScreen->noticeText)
        HomeScreen::homeScreen->noticeText->removeFromParent();
});

}  // namespace

// The tree cannot be built here, because shared_from_this() does not work until a shared_ptr owns
// the object; onAdded does it instead. The target tests drop events meant for other display
// objects that reach these listeners.
HomeScreen::HomeScreen() {
    // The stage takes touches again once a home screen exists (a battle may have locked it).
    MainData::isPlaying = false;
    addedListener_ = container->addEventListener(engine::events::AddedToStage, [this](engine::Event& e) {
        if (e.target() == container.get()) onAdded();
    });
    removedListener_ = container->addEventListener(engine::events::RemovedFromStage, [this](engine::Event& e) {
        if (e.target() == container.get()) onRemoved();
    });
}

// The listeners capture a raw this, so they must be off the container before the screen goes, in
// case the container is still held elsewhere.
HomeScreen::~HomeScreen() {
    container->removeEventListener(addedListener_);
    container->removeEventListener(removedListener_);
    cancelTicker();
}

// ---------------------------------------------------------------- building

void HomeScreen::onAdded() {
    // A screen is built once: joining the stage again neither draws a second frame nor registers
    // the screen again.
    if (built_) return;
    built_ = true;
    homeScreen = std::static_pointer_cast<HomeScreen>(shared_from_this());
    if (auto* stage = container->stage()) stageWidth_ = static_cast<float>(stage->stageWidth());
    topBar_ = {0, 0, stageWidth_, 146};

    if (auto bg = draw(R::BG_MAIN, R::ATLAS_UI_2, true)) bg->setName(std::string(kBackground));
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_HOME);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_HOME, name); };
    drawUI(kBottomGround, item(kBottomGround));
    drawUI(kTopGround, item(kTopGround));
    drawUI(R::UI_BG_TOPLINE, item(R::UI_BG_TOPLINE));
    drawUI(R::UI_BG_BOTTOMLINE, item(R::UI_BG_BOTTOMLINE));

    quad = engine::Quad::create(stageWidth_, 60, 0x000000);
    // Must run before the layer is added below, since it creates addHomeScreenBtnSprite when there
    // is none yet.
    addMenu();
    checkBattle();

    // The order of adding is the drawing order: the window layer lies over the background, and the
    // menu buttons lie over the windows.
    baseContainer = engine::Sprite::create();
    container->addChild(baseContainer);
    container->addChild(addHomeScreenBtnSprite);
    windows = {};
    // No valid state equals -1, so the first update after this tries to build a window whatever
    // the state is.
    lastState = -1;
}

void HomeScreen::addMenu() {
    if (!addHomeScreenBtnSprite) addHomeScreenBtnSprite = engine::Sprite::create();
    // The buttons of an earlier home screen go; the layer itself stays.
    addHomeScreenBtnSprite->removeChildren(0, -1, true);

    // Home waits for the game to have started, while the windows opened through open() wait for
    // loading to end. Both ignore a tap on the button of the state already shown.
    const auto home = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HOME && Game::game && Game::game->isGameStart)
            Misc::redirect(R::WINDOW_STATUS_HOME);
    };
    const auto open = [](int state) {
        return [state] {
            if (MainData::wStatus() != state && !loading()) Misc::redirect(state);
        };
    };
    struct Entry {
        std::string_view name;
        bool prompt;
        std::function<void()> action;
    };
    const Entry entries[] = {
        {R::UI_BUTTON_HOME, true, home},
        {R::UI_BUTTON_MISSION, true, open(R::WINDOW_STATUS_MISSION)},
        // Straight in: no leave animation and no loading test.
        {R::UI_BUTTON_BATTLE, false,
         [] {
             if (MainData::wStatus() != R::WINDOW_STATUS_UpGrade) MainData::setWStatus(R::WINDOW_STATUS_UpGrade);
         }},
        {R::UI_BUTTON_SHOP, true, open(R::WINDOW_STATUS_SHOP)},
        {R::UI_BUTTON_FREIND, false, open(R::WINDOW_STATUS_FRIEND)},
        {R::UI_BUTTON_HELP, true, open(R::WINDOW_STATUS_HELP)},
    };
    // The button handlers live in a layer that outlasts the screen, so they hold it weakly: a late
    // tap finds nothing to lock and does nothing.
    std::weak_ptr<GameObject> self = weak_from_this();
    for (const auto& e : entries) {
        auto button = drawBtn(e.name, PageLayout::item(R::PAGE_HOME, e.name));
        if (!button || button->name.empty()) continue;
        addHomeScreenBtnSprite->addChild(button->container);
        if (!e.prompt) {
            button->clickHandler = e.action;
            continue;
        }
        // The action is copied into the handler because the entries array is gone once addMenu
        // returns.
        button->clickHandler = [self, action = e.action] {
            if (auto screen = std::static_pointer_cast<HomeScreen>(self.lock())) screen->evolutionPrompt(action);
        };
    }
}

// With an empty vitCode the action runs at once. Otherwise it moves into the dialog's callback,
// where setVitCode() runs first so that the action already finds the run given up.
void HomeScreen::evolutionPrompt(std::function<void()> action) {
    if (HeroEvolution::vitCode.empty()) {
        action();
        return;
    }
    // Leaving for these windows gives up the special-drop run the player is on.
    Misc::showSelectWindows(Misc::lang("is_quit_vit"), [action = std::move(action)] {
        Misc::setVitCode();
        action();
    });
}

void HomeScreen::checkBattle() {
    if (UserData::isCheckBattle) return;
    // Once per sign-in, whatever the answer brings; the question itself belongs to the mission data.
    UserData::isCheckBattle = true;
    MissionData::checkBattle();
}

// ---------------------------------------------------------------- per frame

int HomeScreen::update() {
    if (!built_) return GameObject::update();
    // Being on the stage is not enough: the status bar and the ticker need a started game, so this
    // is tested on each frame until it holds and then never again for this screen.
    if (!started_ && Game::game && Game::game->isGameStart) {
        started_ = true;
        showUserHeroInfo();
        startNotice();
    }
    noticeSlither();
    updateWindow(MainData::wStatus());
    mouseClick();
    return GameObject::update();
}

// Valid states are 0 to 85; anything else leaves the present window up. When the registry gives no
// window, lastState stays as it was, so the same state is tried again on the next frame.
void HomeScreen::updateWindow(int state) {
    if (state < 0 || state >= kWindowSlots) return;
    if (state == lastState) return;
    try {
        auto& slot = windows[static_cast<size_t>(state)];
        // Left here by a switch that failed part-way.
        if (slot) slot->exit();
        auto window = WindowRegistry::create(state);
        if (!window) return;
        // The new window is stored before the old one is removed. If a later step throws, the next
        // attempt finds it in the slot and exits it before creating another.
        slot = window;

        if (lastState >= 0) {
            auto& old = windows[static_cast<size_t>(lastState)];
            // Empty when an earlier attempt failed after the old window had been taken off,
            // because lastState then still names that window.
            if (old) {
                // The old window's leave handlers run here, and already see the new state.
                baseContainer->removeChild(old->container, false);
                old->container->dispose();
            }
            old.reset();
        }
        // Cleared between the two windows, so nothing of the old one remains and whatever the new
        // one sets while being added survives.
        ScrollPanel::redirect = nullptr;

        baseContainer->addChild(window->container);
        window->name = std::string(kWindowChild);
        childrens.put(std::string(kWindowChild), std::static_pointer_cast<GameObject>(window));
        currentWindow = window;
        lastState = state;

        // The pre-battle window holds the ticker hidden like any other holder, so that leaving it
        // does not show the ticker under a window that hides it too.
        if (state == R::WINDOW_STATUS_WARREADY) hideTicker(&kWarReadyHold);
        else showTicker(&kWarReadyHold);
        // Visibility works apart from the alpha that the ticker holders control, so a showTicker
        // call cannot bring the ticker back in these three states.
        if (noticeText) {
            const bool hidden = state == R::WINDOW_STATUS_FIGHTFINISH || state == R::STATE_AWARDFRIENDSHIPEFFECT ||
                                state == R::STATE_AWARDLIFESTONEEFFECT;
            noticeText->setVisible(!hidden);
            quad->setVisible(!hidden);
        }
    } catch (const std::exception& e) {
        // Tried again next frame: lastState still differs from the state.
        engine::log(engine::LogLevel::Warn, std::string("window switch: ") + e.what());
    } catch (...) {
        engine::log(engine::LogLevel::Warn, "window switch failed");
    }
}

// The touch is polled from MainData rather than received as an event. A press counts only when it
// lands on the background itself, so a window or button lying over the bar keeps its own touches.
void HomeScreen::mouseClick() {
    if (MainData::touchPhase.empty() || !MainData::touch) return;
    const auto& touch = *MainData::touch;
    if (MainData::touchPhase == engine::touchPhaseName(engine::TouchPhase::Began)) {
        const auto target = touch.targetObject();
        if (!target || target->name() != kBackground) return;
        const float x = touch.globalX, y = touch.globalY;
        // This spot lies within the 146-high status bar, so it has to be tested first; otherwise a
        // press on it would open the player panel.
        if (inside(kRechargeSpot, x, y)) {
            // The recharge window lists the shop's offers: they are loaded first when not held.
            if (UserData::shopBuyInfo) MainData::setWStatus(R::STATE_RECHARGE);
            else ShopData::getShopInfo([] { MainData::setWStatus(R::STATE_RECHARGE); });
            return;
        }
        // The panel test keeps a touch that still reads as Began on a later frame from stacking a
        // second panel. The native text field is hidden first and comes back when the finger
        // lifts.
        if (inside(topBar_, x, y) && !userInfoPanel_) {
            if (textInput) textInput->hide();
            userInfoPanel_ = Misc::createUserInfoDialog();
            if (!userInfoPanel_) return;
            // Centred on the stage: a panel 400 wide on a stage of 640 starts at x 120.
            userInfoPanel_->setX((stageWidth_ - userInfoPanel_->width()) / 2);
            userInfoPanel_->setY(160);
            userInfoPanel_->setAlpha(0.3f);
            container->addChild(userInfoPanel_);
            if (auto* app = runtime()) app->juggler().tween(userInfoPanel_, 0.2)->fadeTo(1);
            else userInfoPanel_->setAlpha(1);
        }
    } else if (MainData::touchPhase == engine::touchPhaseName(engine::TouchPhase::Ended) && userInfoPanel_) {
        if (textInput) textInput->show();
        // The finger may lift within the 0.2 seconds of the fade, so the tween is stopped before
        // the panel is released.
        if (auto* app = runtime()) app->juggler().removeTweens(userInfoPanel_.get());
        userInfoPanel_->removeFromParent(true);
        userInfoPanel_.reset();
    }
}

// ---------------------------------------------------------------- status bar

void HomeScreen::showUserHeroInfo() {
    if (isFirstLoader) getUserInfo();
    showUserInfo();
    isFirstLoader = false;
}

// Clamps the level and then takes the bounds of the experience bar. At level 5 the bar runs from
// the exp of level 4 to that of level 5; at level 1 both bounds come from level 1.
void HomeScreen::getUserInfo() {
    UserLevel::getLevelInfo(1);
    UserInfo& info = UserData::userInfo;
    if (info.level() > UserLevel::playLevelMax) info.setLevel(UserLevel::playLevelMax);
    // Tested after the upper limit, so the level ends up at 1 or more even if that limit is 0.
    if (info.level() <= 0) info.setLevel(1);
    const int level = info.level();
    if (auto start = UserLevel::getLevelInfo(level > 1 ? level - 1 : 1)) info.currentLevelExp = start->exp;
    if (auto end = UserLevel::getLevelInfo(level)) info.nextLevelExp = end->exp;
}

void HomeScreen::showUserInfo() {
    ShowUserInfo::draw(baseContainer);
    ShowUserInfo::drawUserHead();
    ShowUserInfo::setExp();
    ShowUserInfo::setEnergy(UserData::userInfo.energy());
    isLoadEnergy = false;
}

// ---------------------------------------------------------------- the notice ticker

void HomeScreen::hideTicker(const void* holder) {
    const auto& home = homeScreen;
    if (!home || !holder) return;
    auto& holders = home->tickerHolders_;
    // A holder is listed once however often it hides, so a single showTicker releases it. If A and
    // B both hide and A lets go, B is still listed and the alpha stays 0.
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
    home->applyTickerAlpha();
}

void HomeScreen::showTicker(const void* holder) {
    const auto& home = homeScreen;
    if (!home) return;
    auto& holders = home->tickerHolders_;
    holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
    home->applyTickerAlpha();
}

void HomeScreen::applyTickerAlpha() {
    const float alpha = tickerHidden() ? 0.f : 1.f;
    if (noticeText) noticeText->setAlpha(alpha);
    if (quad) quad->setAlpha(alpha);
}

bool HomeScreen::noticesLoaded() const {
    return UserData::noticeDatas && !UserData::noticeDatas->empty();
}

// Runs a step on this screen after a delay. The weak pointer makes a late timer harmless, and the
// stored id lets cancelTicker stop it. Without an app nothing is scheduled and the ticker chain
// ends there.
void HomeScreen::after(int ms, std::function<void(HomeScreen&)> step) {
    auto* app = runtime();
    if (!app) return;
    std::weak_ptr<GameObject> self = weak_from_this();
    noticeTimers_.push_back(app->setTimeout(ms, [self, step] {
        if (auto screen = std::static_pointer_cast<HomeScreen>(self.lock())) step(*screen);
    }));
}

void HomeScreen::cancelTicker() {
    if (auto* app = runtime()) {
        for (auto id : noticeTimers_) app->clearTimeout(id);
        if (noticeText) app->juggler().removeTweens(noticeText.get());
    }
    noticeTimers_.clear();
}

void HomeScreen::startNotice() {
    // A list that is present but empty counts as fetched: no ticker is made and no new request
    // goes out.
    if (UserData::noticeDatas) {
        if (noticesLoaded()) createNotice();
        return;
    }
    // Fetched once a sign-in; a failed fetch leaves the ticker off until a home screen is built anew.
    std::weak_ptr<GameObject> self = weak_from_this();
    NoticeData::getNotice([self] {
        auto screen = std::static_pointer_cast<HomeScreen>(self.lock());
        // The answer can arrive after the screen has left or after a ticker was made, so each
        // condition is tested again before building one.
        if (screen && !screen->isReleased() && !screen->noticeText && screen->noticesLoaded()) screen->createNotice();
    });
}

void HomeScreen::createNotice() {
    noticeIndex_ = 0;
    noticeText = engine::TextField::create(stageWidth_, 30, "", std::string(R::FONT), R::FONT_SIZE_20,
                                           R::FONT_COLOR_YELLOWGREEN);
    noticeText->setHAlign(engine::HAlign::Left);
    noticeText->setTouchable(false);
    noticeText->setY(kNoticeY);
    // A window may have hidden the ticker before its first notice came.
    applyTickerAlpha();
    container->addChild(noticeText);
    setNoticeText();
    after(kFirstEntryMs, [](HomeScreen& s) { s.noticeTextFadeIn(); });
}

// Loads the current notice and parks it just beyond the right edge, ready for noticeTextFadeIn. An
// index outside the list falls back to 0, and an empty list or a null notice gives an empty text.
void HomeScreen::setNoticeText() {
    if (!noticeText || !UserData::noticeDatas) return;
    const auto& list = *UserData::noticeDatas;
    if (noticeIndex_ < 0 || noticeIndex_ >= static_cast<int>(list.size())) noticeIndex_ = 0;
    const auto& notice = list.empty() ? nullptr : list[static_cast<size_t>(noticeIndex_)];
    noticeStr_ = notice ? notice->message : "";
    noticeText->setText(noticeStr_);
    noticeText->setX(stageWidth_);
    noticeText->setItalic(true);
    // Wide enough to lay the text out on one line, then as wide as the text.
    const float chars = static_cast<float>(StringUtil::toUtf16(noticeStr_).size());
    // The text is measured in a box that is surely wide enough, then the box shrinks to fit. Ten
    // characters first get 10 times the font size plus 10.
    noticeText->setBoxSize(chars * R::FONT_SIZE_20 + 10, 30);
    noticeText->setBoxSize(noticeText->textWidth() + 10, 30);
    const float width = noticeText->boxWidth();
    // Where the slide stops: a box 110 wide on a stage of 640 is centred at x 265, while one as
    // wide as the stage or wider starts at 0 and shows its beginning.
    endX_ = width < stageWidth_ ? static_cast<int>((stageWidth_ - width) / 2) : 0;
}

// Slides the text in from the right. The text is italic while it moves and upright once it rests,
// and completing the slide is what starts the hold timer.
void HomeScreen::noticeTextFadeIn() {
    auto* app = runtime();
    if (!app || !noticeText) return;
    auto slide = app->juggler().tween(noticeText, kEntrySeconds);
    slide->animate("x", static_cast<float>(endX_));
    std::weak_ptr<GameObject> self = weak_from_this();
    slide->onComplete = [self] {
        auto screen = std::static_pointer_cast<HomeScreen>(self.lock());
        if (!screen || !screen->noticeText) return;
        screen->noticeText->setItalic(false);
        screen->after(kHoldMs, [](HomeScreen& s) { s.noticeHoldEnd(); });
    };
}

// Turns on the slow scroll, which affects only texts wider than the stage, and sets the timer for
// the next notice.
void HomeScreen::noticeHoldEnd() {
    if (!noticesLoaded()) return;
    isSlither_ = true;
    after(kChangeMs, [](HomeScreen& s) { s.noticeChange(); });
}

// Moves to the next index and wraps around: three notices go 0, 1, 2, 0. With a single one the
// index stays the same, so no change is flagged, no further timer is set and the notice remains
// up.
void HomeScreen::noticeChange() {
    if (!noticesLoaded()) return;
    prevNoticeIndex_ = noticeIndex_;
    noticeIndex_ = noticeIndex_ + 1 >= static_cast<int>(UserData::noticeDatas->size()) ? 0 : noticeIndex_ + 1;
    if (noticeIndex_ != prevNoticeIndex_) isChange_ = true;
}

void HomeScreen::noticeSlither() {
    if (!noticeText) return;
    const float width = noticeText->boxWidth();
    // A change takes precedence and carries a text of any width off to the left. At speed 1, a box
    // 300 wide at x 170 passes -300 after 471 frames; only then is the next text loaded.
    if (isChange_) {
        noticeText->setX(noticeText->x() - speed_);
        if (noticeText->x() < -width) {
            createNextNotice();
            isChange_ = false;
            after(kNextEntryMs, [](HomeScreen& s) { s.noticeTextFadeIn(); });
        }
    } else if (isSlither_ && width > stageWidth_) {
        noticeText->setX(noticeText->x() - speed_);
        if (noticeText->x() < -width) noticeText->setX(stageWidth_);
    }
}

void HomeScreen::createNextNotice() {
    setNoticeText();
}

// ---------------------------------------------------------------- leaving

void HomeScreen::onRemoved() {
    // Timers and the slide are stopped first, so no ticker step runs on a screen that is being
    // taken apart.
    cancelTicker();
    if (noticeText) noticeText->removeFromParent();
    if (userInfoPanel_) {
        userInfoPanel_->removeFromParent(true);
        userInfoPanel_.reset();
    }
    // What outlives the screen leaves its tree before the tree is released.
    if (addHomeScreenBtnSprite && addHomeScreenBtnSprite->parent() == container.get())
        addHomeScreenBtnSprite->removeFromParent();
    // The status bar is shared static state, so it is detached only while it still draws into this
    // screen's layer.
    if (ShowUserInfo::container && ShowUserInfo::container == baseContainer) ShowUserInfo::detach();
    // A newer home screen may have registered itself already; its pointer must then stay.
    if (homeScreen.get() == this) homeScreen.reset();
}
