#pragma once
#include <memory>

#include "engine/Event.h"
#include "engine/Geometry.h"

namespace engine {

class DisplayObject;

namespace events {
// The mouse moving with no button down (there is none on a phone): Out on the object the pointer
// leaves, then Over on the one it comes onto, the top-most touchable object under it. Bubbles.
inline constexpr std::string_view Hover = "hover";
}  // namespace events

enum class HoverPhase { Over, Out };

class HoverEvent : public Event {
public:
    HoverEvent(HoverPhase phase, Point global, std::shared_ptr<DisplayObject> object,
               std::shared_ptr<DisplayObject> related)
        : Event(events::Hover, true), phase_(phase), global_(global), object_(std::move(object)),
          related_(std::move(related)) {}

    HoverPhase phase() const { return phase_; }
    Point global() const { return global_; }
    // The object entered (Over) or left (Out), and the one left or entered at the same move (may be null).
    const std::shared_ptr<DisplayObject>& object() const { return object_; }
    const std::shared_ptr<DisplayObject>& related() const { return related_; }

    // The pointer came onto `o` (or one of its parts) from outside it.
    bool entered(const DisplayObject* o) const {
        return phase_ == HoverPhase::Over && within(object_.get(), o) && !within(related_.get(), o);
    }
    // The pointer went off `o` and its parts.
    bool left(const DisplayObject* o) const {
        return phase_ == HoverPhase::Out && within(object_.get(), o) && !within(related_.get(), o);
    }
    // `object` is `o` or lies inside it.
    static bool within(const DisplayObject* object, const DisplayObject* o);

private:
    HoverPhase phase_;
    Point global_;
    std::shared_ptr<DisplayObject> object_, related_;
};

}  // namespace engine
