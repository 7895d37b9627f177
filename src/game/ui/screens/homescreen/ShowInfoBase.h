#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Juggler.h"
#include "engine/Sprite.h"
#include "ui/GameObject.h"

// The base of the full-screen overlays that show one of a row of panels at a time, paged by
// swiping left or right and ended by the close button at the bottom (the hero and monster cards, the
// arena set-up slider, the furnace sliders). The base draws the background, the two panel slots, the
// close button and the swipe arrows (where page "英雄信息" places them), moves the shown panel with
// the finger, decides at the release whether the swipe pages, and calls the subclass's hooks to draw
// panels.
//
// It reads its own display's touch events, not the polled touch: while isStopPropagation is on (the
// default) they stop at the overlay, so no polled-touch node beneath it ever sees them, not even
// while the overlay is still setting up or changing page.
//
// Order: put on the stage -> downContainer, topContainer, createBackGround, initBg, initSprite, init
// -> 10 ms later initPanel (touches handled from here, addInfoPanel, addCloseBtn). A swipe sets
// pause, 100 ms later empties the slot that showed the old panel, 160 ms later calls addPanel, which
// clears pause. Those timers and the panel slides (slideIn) belong to the overlay: closing or
// disposing it cancels them.
//
// The list windows that open an overlay set MainData::isPause first and add it to the current
// screen; onCloseClick clears isPause, lets go of the home screen's ticker, takes the container off
// the display and sets die, so that the screen's next update drops the node and releases the
// container, once. An overlay that leaves the stage any other way lets go of the ticker too.
class ShowInfoBase : public GameObject {
public:
    ShowInfoBase();
    ~ShowInfoBase() override;

    static constexpr std::string_view kCloseName = "tx_close";
    static constexpr double kSwipeDistance = 30;
    static constexpr int kInitPanelMs = 10;
    static constexpr int kRemovePanelMs = 100;
    static constexpr int kAddPanelMs = 160;
    static constexpr float kSlideDistance = 500;
    static constexpr double kSlideSeconds = 0.2;

    int panelNum = 3;
    int currentPanel = 0;
    int changePanelNum = 0;
    std::shared_ptr<engine::Sprite> firstContainer;
    std::shared_ptr<engine::Sprite> secondContainer;
    std::shared_ptr<engine::Sprite> downContainer;
    std::shared_ptr<engine::Sprite> topContainer;
    double currentX = 0;
    double disX = 0;
    bool pause = false;
    bool isLeft = false;
    bool isMouseUp = true;
    bool isCanMove = true;
    bool isStopPropagation = true;

    // Holds the home screen's notice ticker hidden until the overlay closes or leaves the stage; a
    // subclass calls it when it opens.
    virtual void initBase();
    virtual void initBg() {}
    virtual void createBackGround();
    virtual void initSprite();
    virtual void init();
    virtual void initPanel();
    virtual void addCloseBtn();
    virtual void addInfoPanel() {}
    virtual void onMouseDown(const std::string&) {}
    virtual void _onMouseUp(const std::string&) {}
    virtual void moveX();
    virtual void removeParentSprite(const std::shared_ptr<engine::Sprite>& slot);
    virtual void addPanel() {}
    virtual void onCloseClick();

    // The slot that shows panel currentPanel: firstContainer after an even number of swipes.
    const std::shared_ptr<engine::Sprite>& slotInUse() const;
    bool isClosed() const { return closed_; }
    // Timers of the overlay that have not run yet.
    size_t pendingTimers() const { return timers_.size(); }

    void dispose() override;

protected:
    // For addPanel: the panel comes in from 500 points on the side the swipe came from and slides to
    // its place in 0.2 s; pause clears as the slide starts.
    void slideIn(const std::shared_ptr<engine::DisplayObject>& panel);
    // Runs the step `ms` milliseconds later unless the overlay has closed or gone meanwhile.
    void later(int ms, std::function<void(ShowInfoBase&)> step);

private:
    void setUp();
    void onTouch(engine::Event& event);
    void decideSwipe();
    void startPageChange();
    void stop();

    bool setUp_ = false;
    bool listening_ = false;
    bool closed_ = false;
    std::string touchedName_;
    std::vector<engine::TimerId> timers_;
    std::shared_ptr<engine::Juggler> clock_;
    engine::ListenerId addedListener_ = 0;
    engine::ListenerId removedListener_ = 0;
};
