#pragma once
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace testserver {

// A task the player has just completed, in the player's `tasks` (code to claim value): 0 until it
// is claimed. A code already there (completed or claimed) stays as it is.
inline void completeTask(engine::Json& player, std::string_view code) {
    engine::Json& tasks = player["tasks"];
    if (!tasks.is_object()) tasks = engine::Json::object();
    if (!tasks.contains(std::string(code))) tasks[std::string(code)] = 0;
}

}  // namespace testserver
