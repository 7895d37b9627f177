/*
 * Keeps listeners in the order they were added and calls the ones whose type matches an event.
 * While a dispatch runs, removal only empties the stored function, so the indices of the running
 * loop stay valid. The outermost invokeListeners erases the emptied entries once it has finished.
 */
#include "engine/Event.h"

#include <algorithm>

#include "engine/SafeCall.h"

namespace engine {

namespace {
// Shared by all dispatchers, so an id is unique across objects. It starts at 1, which leaves 0 for
// a refused empty listener.
ListenerId nextListenerId = 1;
}

ListenerId EventDispatcher::addEventListener(std::string_view type, EventListener listener) {
    if (!listener) return 0;
    ListenerId id = nextListenerId++;
    listeners_.push_back({std::string(type), id, std::move(listener)});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& e : listeners_) {
        if (e.id == id && e.fn) {
            if (dispatchDepth_ > 0) {
                e.fn = nullptr;
                needsCompaction_ = true;
            } else {
                listeners_.erase(std::find_if(listeners_.begin(), listeners_.end(),
                                              [id](const Entry& x) { return x.id == id; }));
            }
            return;
        }
    }
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    if (dispatchDepth_ > 0) {
        for (auto& e : listeners_)
            if (type.empty() || e.type == type) e.fn = nullptr;
        needsCompaction_ = true;
        return;
    }
    if (type.empty()) {
        listeners_.clear();
    } else {
        std::erase_if(listeners_, [type](const Entry& e) { return e.type == type; });
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    for (const auto& e : listeners_)
        if (e.fn && e.type == type) return true;
    return false;
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, std::any data) {
    Event e(type, bubbles, std::move(data));
    dispatchEvent(e);
}

void EventDispatcher::invokeListeners(Event& event) {
    if (listeners_.empty()) return;
    event.currentTarget_ = this;
    ++dispatchDepth_;
    // Taken before the loop: with 3 entries at the start, one appended by a listener lands at
    // index 3 and is not reached in this pass.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
        if (!listeners_[i].fn || listeners_[i].type != event.type()) continue;
        // Copy: the listener may remove itself (and so reset the stored function) while it runs.
        EventListener fn = listeners_[i].fn;
        safeCall("event listener", fn, event);
        if (event.stoppedNow_) break;
    }
    // A listener may dispatch on this object again and raise the depth to 2. Erasing at depth 1
    // would shift entries under the outer loop.
    if (--dispatchDepth_ == 0 && needsCompaction_) {
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
        needsCompaction_ = false;
    }
}

}  // namespace engine
