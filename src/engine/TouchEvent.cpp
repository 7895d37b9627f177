/*
 * Answers questions about a single touch: where it is in an object's own space, and whether its
 * target lies within a given object. TouchEvent::getTouch combines the phase test with
 * Touch::isTouching, which climbs the parent chain from the target.
 */
#include "engine/TouchEvent.h"

#include "engine/DisplayObject.h"
#include "engine/Sprite.h"

namespace engine {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
    }
    return "";
}

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({previousGlobalX, previousGlobalY})
                 : Point{previousGlobalX, previousGlobalY};
}

bool Touch::isTouching(const DisplayObject* object) const {
    // The locked pointer keeps the target alive during the climb. An expired target, or a null
    // object, gives false.
    auto t = target.lock();
    for (const DisplayObject* o = t.get(); o; o = o->parent())
        if (o == object) return true;
    return false;
}

const Touch* TouchEvent::getTouch(const DisplayObject* over, std::optional<TouchPhase> phase) const {
    if (phase && touch_.phase != *phase) return nullptr;
    if (over && !touch_.isTouching(over)) return nullptr;
    // Points into this event, so it must not outlive it.
    return &touch_;
}

}  // namespace engine
