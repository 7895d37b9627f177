#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "engine/Geometry.h"

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Stationary, Ended };
// "began", "moved", "stationary", "ended".
const char* touchPhaseName(TouchPhase phase);

// The one touch (mouse or finger). Its target is fixed when the touch begins and kept through moves and
// the end, wherever the point goes.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float globalX = 0, globalY = 0;                  // stage coordinates
    float previousGlobalX = 0, previousGlobalY = 0;  // at the previous event of this touch
    std::int64_t timestampMs = 0;
    std::weak_ptr<DisplayObject> target;

    std::shared_ptr<DisplayObject> targetObject() const { return target.lock(); }
    // The position in the space of `space` (null: stage coordinates).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // True when the target is `object` or lies inside it.
    bool isTouching(const DisplayObject* object) const;
};

class TouchEvent : public Event {
public:
    explicit TouchEvent(const Touch& touch) : Event(events::Touch, true), touch_(touch) {}
    const Touch& touch() const { return touch_; }
    // The touch if its target is `over` or inside it and, when given, its phase matches; else null.
    const Touch* getTouch(const DisplayObject* over, std::optional<TouchPhase> phase = {}) const;

private:
    Touch touch_;
};

}  // namespace engine
