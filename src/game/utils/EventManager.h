#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "utils/CommEvent.h"
#include "utils/ResetRegistry.h"

// The global bus on which the request layer reports the answers its callers never see. The game
// root is its only listener. Delivery is synchronous, in the order the listeners were added; an
// event of a type nobody listens to is dropped.
class EventManager {
public:
    EventManager() = delete;

    // An answer that did not parse, or a failed answer the player must still hear of.
    static constexpr std::string_view TYPE_ERROR = "error";
    // A warning: the payload is a language key.
    static constexpr std::string_view TYPE_WARN = "warn";
    // An I/O error of a request.
    static constexpr std::string_view TYPE_NETWORK = "network";
    // An account notice (need_create_player, no_login, ...).
    static constexpr std::string_view TYPE_ACCOUNT_NOTICE = "account_notice";
    static constexpr std::string_view TYPE_EXCHANGE_CLOSE = "exchange_close";

    using Listener = std::function<void(CommEvent&)>;

    static void dispatchEvent(std::string_view type, std::string data = {});
    // The id names the listener for removeEventListener (0 for an empty listener, which is not added).
    static engine::ListenerId addEventListener(std::string_view type, Listener listener);
    // Unknown ids and types without listeners are ignored.
    static void removeEventListener(std::string_view type, engine::ListenerId id);
    static bool hasEventListener(std::string_view type);

    // Forgets every listener (tests).
    static void reset();
};

inline const bool kEventManagerReset = ResetRegistry::atFresh("EventManager", &EventManager::reset);
