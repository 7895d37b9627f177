#pragma once
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace engine {

// Callbacks from the game never throw across the frame loop: a failure is logged and the frame goes on.
template <class F, class... Args>
void safeCall(const char* where, const F& fn, Args&&... args) {
    if constexpr (std::is_constructible_v<bool, const F&>) {
        if (!static_cast<bool>(fn)) return;
    }
    try {
        fn(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        log(LogLevel::Error, std::string(where) + ": callback failed: " + e.what());
    } catch (...) {
        log(LogLevel::Error, std::string(where) + ": callback failed");
    }
}

}  // namespace engine
