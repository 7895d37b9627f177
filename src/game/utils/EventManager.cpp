#include "utils/EventManager.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Made at first use and kept for the life of the process.
engine::EventDispatcher& dispatcher() {
    static engine::EventDispatcher d;
    return d;
}

// Which type each listener was added for, so that removal can check it.
std::map<engine::ListenerId, std::string>& listenerTypes() {
    static std::map<engine::ListenerId, std::string> types;
    return types;
}

}  // namespace

void EventManager::dispatchEvent(std::string_view type, std::string data) {
    CommEvent event(type, std::move(data));
    dispatcher().dispatchEvent(event);
}

engine::ListenerId EventManager::addEventListener(std::string_view type, Listener listener) {
    if (!listener) return 0;
    const engine::ListenerId id = dispatcher().addEventListener(type, [fn = std::move(listener)](engine::Event& e) {
        // Only CommEvents travel on this bus.
        fn(static_cast<CommEvent&>(e));
    });
    if (id) listenerTypes()[id] = std::string(type);
    return id;
}

void EventManager::removeEventListener(std::string_view type, engine::ListenerId id) {
    auto& types = listenerTypes();
    const auto it = types.find(id);
    if (it == types.end() || it->second != type) return;
    types.erase(it);
    dispatcher().removeEventListener(id);
}

bool EventManager::hasEventListener(std::string_view type) { return dispatcher().hasEventListener(type); }

void EventManager::reset() {
    dispatcher().removeEventListeners();
    listenerTypes().clear();
}
