#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Sprite.h"
#include "engine/TouchEvent.h"

namespace engine {

// The root of the display tree, stageWidth x stageHeight logical points. Touch input arrives here in
// stage coordinates (the application maps window pixels through the letterbox first).
class Stage : public Sprite {
public:
    Stage(int width = 640, int height = 960) : width_(width), height_(height) { isStage_ = true; }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    std::uint32_t colour() const { return colour_; }
    void setColour(std::uint32_t c) {
        if (c != colour_) requestRedraw();
        colour_ = c;
    }

    // Whether a frame is worth drawing: something shown changed since the last one was drawn (a display
    // value set to a new one on a visible object of a stage, a filter, replaced pixels, a window event).
    // One flag for the process, as there is one window.
    static void requestRedraw() { redrawWanted_ = true; }
    static bool redrawWanted() { return redrawWanted_; }
    // The application draws a frame.
    static void redrawn() { redrawWanted_ = false; }

    // Nothing hit means the stage itself; an untouchable stage is hit by nothing.
    DisplayObject* hitTest(Point localPoint) override;
    // A background of the stage colour (none when black, the colour of the bars), then the children.
    void render(RenderSupport& support, const RenderState& state) override;

    // One touch: the target is the top-most touchable object under the point at touch-down, kept for
    // moves and the end. The event bubbles from the target to the stage. While the stage is not
    // touchable no touch event is dispatched at all.
    void touchBegan(Point p, std::int64_t timeMs = 0);
    void touchMoved(Point p, std::int64_t timeMs = 0);
    void touchEnded(Point p, std::int64_t timeMs = 0);
    const std::optional<Touch>& activeTouch() const { return touch_; }

    // The mouse moving with no button down, and leaving the window: hover events (HoverEvent) on the
    // objects the pointer leaves and comes onto. Touches are not affected; once the pointer has been
    // seen, the end of a touch looks again at what lies under it.
    void hoverMoved(Point p);
    void hoverLeft();
    // The object under the pointer at its last move (null when none or when it left the window).
    std::shared_ptr<DisplayObject> hoverTarget() const { return hover_.lock(); }

private:
    void dispatchTouch();
    void setHover(std::shared_ptr<DisplayObject> now, Point p);
    int width_, height_;
    std::uint32_t colour_ = 0x000000;
    std::optional<Touch> touch_;
    int nextTouchId_ = 1;
    std::weak_ptr<DisplayObject> hover_;
    bool pointerSeen_ = false;
    static inline bool redrawWanted_ = true;
};

}  // namespace engine
