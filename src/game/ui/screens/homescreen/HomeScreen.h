#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "manager/PageLayout.h"
#include "ui/screens/GameScreen.h"

namespace engine {
class Quad;
class Sprite;
class TextField;
class TextInput;
}  // namespace engine
class BaseWindow;

// The screen of the home state: the frame around every home window (background, status bar, the
// bottom menu of six buttons, a notice ticker) and the window layer, which shows exactly one window,
// the one of the window state (MainData::wStatus). Writing the state is how anything asks for a
// window; the next frame builds it (WindowRegistry), then takes the old one off, then shows the new.
// Everything is built when the screen's container joins the stage.
class HomeScreen : public GameScreen {
public:
    HomeScreen();
    ~HomeScreen() override;

    static constexpr int kWindowSlots = 86;
    // The top of the ticker's line.
    static constexpr int kNoticeY = 810;

    // The home screen on the stage; null once it has left.
    static inline std::shared_ptr<HomeScreen> homeScreen;
    // The items of page "pg_home"; the hub draws its buildings from it too.
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    // The bottom-menu layer: made once for the process, re-attached by each home screen. Windows hide
    // and show the bottom menu through its visibility.
    static inline std::shared_ptr<engine::Sprite> addHomeScreenBtnSprite;
    // A native text field a window shows meanwhile; hidden while the player-level panel is up.
    static inline std::shared_ptr<engine::TextInput> textInput;
    // True until a home screen has recomputed the player's level thresholds (again after a sign-out).
    static inline bool isFirstLoader = true;
    static inline bool isLoadEnergy = true;

    // One slot per window state; at most one holds a window, the one shown.
    std::array<std::shared_ptr<BaseWindow>, kWindowSlots> windows;
    // The state whose window is shown; -1 before the first.
    int lastState = -1;
    std::shared_ptr<BaseWindow> currentWindow;
    // The window layer: the current window, and the status bar's texts and bars.
    std::shared_ptr<engine::Sprite> baseContainer;
    std::shared_ptr<engine::TextField> noticeText;
    // A strip that windows fade together with the ticker; never shown.
    std::shared_ptr<engine::Quad> quad;
    // The ticker (text and strip) of the home screen on the stage is transparent while anything holds
    // it hidden and shows again when the last holder lets go, so that one window's show cannot undo
    // another's hide. A holder is an address that stays put until it lets go; letting go of what was
    // not held changes nothing. Without a home screen nothing is held.
    static void hideTicker(const void* holder);
    static void showTicker(const void* holder);
    bool tickerHidden() const { return !tickerHolders_.empty(); }

    // Per frame: the first frame after the game has started draws the status bar and starts the
    // ticker; then the ticker step, the window switch, the status-bar touch and the children.
    int update() override;

    void showUserHeroInfo();
    void showUserInfo();
    // Once per sign-in: asks whether a battle was left unfinished.
    void checkBattle();
    // The window switch to a state (at most one a frame; the update calls it with wStatus).
    void updateWindow(int state);

    // The player-level panel while a finger rests on the status bar; null otherwise.
    const std::shared_ptr<engine::Sprite>& userInfoPanel() const { return userInfoPanel_; }
    // The index of the notice the ticker shows.
    int noticeIndex() const { return noticeIndex_; }

private:
    void onAdded();
    void onRemoved();
    void addMenu();
    void getUserInfo();
    void mouseClick();
    // The evolution-item hunt asks first whether to give it up; then the action runs.
    void evolutionPrompt(std::function<void()> action);

    // The ticker.
    void startNotice();
    void createNotice();
    void setNoticeText();
    void noticeTextFadeIn();
    void noticeHoldEnd();
    void noticeChange();
    void noticeSlither();
    void createNextNotice();
    bool noticesLoaded() const;
    void after(int ms, std::function<void(HomeScreen&)> step);
    void cancelTicker();
    void applyTickerAlpha();

    std::string noticeStr_;
    int noticeIndex_ = 0;
    int prevNoticeIndex_ = 0;
    bool isChange_ = false;
    bool isSlither_ = false;
    int endX_ = 0;
    float stageWidth_ = 640;
    float speed_ = 1;
    std::vector<engine::TimerId> noticeTimers_;
    std::vector<const void*> tickerHolders_;

    std::shared_ptr<engine::Sprite> userInfoPanel_;
    engine::Rect topBar_{0, 0, 640, 146};
    bool started_ = false;
    bool built_ = false;
    engine::ListenerId addedListener_ = 0;
    engine::ListenerId removedListener_ = 0;
};
