#pragma once
#include "engine/Event.h"

namespace engine {

namespace events {
// A function key went down: a KeyboardEvent on the stage (does not bubble). Touch stays the game's
// only input; these keys serve developer tools.
inline constexpr std::string_view KeyDown = "keyDown";
}  // namespace events

// The keys the runtime reports: the function keys F1 to F12.
enum class Key { F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

class KeyboardEvent : public Event {
public:
    explicit KeyboardEvent(Key key) : Event(events::KeyDown, false), key_(key) {}
    Key key() const { return key_; }

private:
    Key key_;
};

}  // namespace engine
