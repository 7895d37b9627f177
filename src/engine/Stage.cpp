/*
 * Draws the stage background and turns pointer positions into events on objects of the tree. A
 * touch runs from touchBegan through touchMoved to touchEnded with its state in touch_; a move or
 * end without a begun touch does nothing. Hovering is tracked beside it in hover_ and stands still
 * while a touch is active. Both hold their objects weakly, so events for an object that has died
 * are dropped.
 */
#include "engine/Stage.h"

#include "engine/HoverEvent.h"

namespace engine {

DisplayObject* Stage::hitTest(Point p) {
    if (!visible() || !touchable()) return nullptr;
    DisplayObject* hit = Sprite::hitTest(p);
    return hit ? hit : this;
}

void Stage::render(RenderSupport& support, const RenderState& state) {
    if (colour_ != 0) {
        const std::uint32_t c[4] = {colour_, colour_, colour_, colour_};
        support.drawQuad(state, {0, 0, float(width_), float(height_)}, c);
    }
    Sprite::render(support, state);
}

void Stage::touchBegan(Point p, std::int64_t timeMs) {
    // A touch that never saw its end (focus lost mid-drag) ends where the new one begins.
    if (touch_) touchEnded(p, timeMs);
    if (!touchable()) return;
    Touch t;
    t.id = nextTouchId_++;
    t.phase = TouchPhase::Began;
    t.globalX = t.previousGlobalX = p.x;
    t.globalY = t.previousGlobalY = p.y;
    t.timestampMs = timeMs;
    DisplayObject* hit = hitTest(p);
    if (!hit) return;
    t.target = hit->weak_from_this();
    // An object not owned by a shared_ptr gives an empty weak pointer: no touch begins, and the
    // moves that follow are ignored.
    if (t.target.expired()) return;
    touch_ = t;
    dispatchTouch();
}

void Stage::touchMoved(Point p, std::int64_t timeMs) {
    if (!touch_) return;
    touch_->previousGlobalX = touch_->globalX;
    touch_->previousGlobalY = touch_->globalY;
    touch_->globalX = p.x;
    touch_->globalY = p.y;
    touch_->timestampMs = timeMs;
    touch_->phase = TouchPhase::Moved;
    if (touchable()) dispatchTouch();
}

void Stage::touchEnded(Point p, std::int64_t timeMs) {
    if (!touch_) return;
    touch_->previousGlobalX = touch_->globalX;
    touch_->previousGlobalY = touch_->globalY;
    touch_->globalX = p.x;
    touch_->globalY = p.y;
    touch_->timestampMs = timeMs;
    touch_->phase = TouchPhase::Ended;
    bool deliver = touchable();
    Touch t = *touch_;
    // Cleared before the dispatch, so a listener sees no active touch and may begin a new one, and
    // hoverMoved below is not stopped by the old one.
    touch_.reset();
    if (deliver) {
        auto target = t.target.lock();
        if (!target) return;
        TouchEvent e(t);
        target->dispatchEvent(e);
    }
    // A mouse released off the object it pressed is over something else now.
    if (pointerSeen_) hoverMoved(p);
}

void Stage::hoverMoved(Point p) {
    pointerSeen_ = true;
    if (touch_) return;  // a button is down: the touch has the pointer
    DisplayObject* hit = hitTest(p);
    setHover(hit ? hit->weak_from_this().lock() : nullptr, p);
}

void Stage::hoverLeft() { setHover(nullptr, {-1, -1}); }

void Stage::setHover(std::shared_ptr<DisplayObject> now, Point p) {
    auto before = hover_.lock();
    if (before == now) return;
    // Set before the events go out, so hoverTarget already gives the new object inside a listener.
    hover_ = now;
    if (before) {
        HoverEvent out(HoverPhase::Out, p, before, now);
        before->dispatchEvent(out);
    }
    if (now) {
        HoverEvent over(HoverPhase::Over, p, now, before);
        now->dispatchEvent(over);
    }
}

void Stage::dispatchTouch() {
    // A copy, as a listener may end the touch and empty touch_ during the dispatch.
    Touch t = *touch_;
    auto target = t.target.lock();
    if (!target) return;  // the target is gone: nothing to tell
    TouchEvent e(t);
    target->dispatchEvent(e);
}

}  // namespace engine
