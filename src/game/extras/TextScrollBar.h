#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Event.h"
#include "engine/Sprite.h"

namespace engine {
class Quad;
}

// A text pane a scroll bar can follow and move: scroll positions count displayed lines from 1.
class ScrollableText {
public:
    virtual ~ScrollableText() = default;
    virtual int scrollV() const = 0;
    virtual int maxScrollV() const = 0;
    // Kept within 1 .. maxScrollV by the pane.
    virtual void setScrollV(int line) = 0;
    // Called after every change of the scroll position or of its largest value.
    std::function<void()> onScroll;
};

// The developer console's scroll bar, on the native overlay above the game: up and down arrow
// buttons, the track between them and the thumb. It follows the pane's scrolling; dragging the thumb
// or holding an arrow scrolls the pane (an arrow held for more than 500 ms repeats once a frame).
// Under a mouse with no button down the arrows lighten.
class TextScrollBar : public engine::Sprite {
public:
    static constexpr float kWidth = 12;
    static constexpr float kButton = 12;
    static constexpr float kThumb = 30;
    static constexpr std::int64_t kRepeatDelayMs = 500;

    // A plain bar of that height.
    TextScrollBar(ScrollableText& text, float height = 100);
    // A skinned bar: the skin supplies the parts named "upBtn", "bottonBtn", "bgMc" and "slipMc".
    TextScrollBar(ScrollableText& text, std::shared_ptr<engine::Sprite> skin, float height = 100);
    // Anything else: traced, and a plain bar of height 100.
    TextScrollBar(ScrollableText& text, const std::any& other);
    ~TextScrollBar() override;

    // The millisecond clock of the arrows' repeat (the real clock's by default).
    void setClock(std::function<std::int64_t()> nowMs) { now_ = std::move(nowMs); }

    float ScrollBarHeight = 100;
    float slipHeight = 0;
    double slipVar = 0;
    std::int64_t putTime = 0;
    std::shared_ptr<engine::Sprite> ScrollBarMc;
    std::shared_ptr<engine::DisplayObject> upBtn, bottonBtn, bgMc, slipMc;

    // The stage's frame, handed on by the owner: a skinned bar starts on the first one that finds it on
    // the stage; a held arrow repeats and a dragged thumb scrolls the pane.
    void frame();

    // Lays the parts out for a new height (nothing before they exist).
    void setHeight(float h);
    float trackTop() const { return kButton; }
    bool dragging() const { return dragging_; }

    // One of the arrow buttons: a square of `size` points with a black triangle toward `way` (1 up,
    // 2 down, 3 left, 4 right); `state` 0 up, 1 hover, 2 pressed.
    static std::shared_ptr<engine::Sprite> directionButton(int way, float size = kButton);
    static void directionButtonDisplayState(engine::Sprite& button, int way, float size, int state);

    void dispose() override;

private:
    void buildPlain();
    void useSkin(const std::shared_ptr<engine::Sprite>& skin);
    void start();
    void follow();
    void step(int delta);
    void placeThumbFor(int position);
    void onTouch(engine::Event& e);
    void onHover(engine::Event& e);

    ScrollableText* text_;
    std::function<std::int64_t()> now_;
    bool skinned_ = false;
    bool started_ = false;
    bool dragging_ = false;
    int holding_ = 0;  // -1 up, +1 down, 0 none
    float grabY_ = 0;
    engine::ListenerId addedListener_ = 0;
    engine::ListenerId touchListener_ = 0;
    engine::ListenerId hoverListener_ = 0;
};
