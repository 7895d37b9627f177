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

// The tasks the end of a saved mission battle completes: an elite or a hero mission's whatever its
// end, an activity mission's when it was won. A won battle's "newbie_battle" is its settlement's.
inline void completeMissionBattleTasks(engine::Json& player, const engine::Json& battle, bool won) {
    if (!battle.is_object() || !battle.contains("mission_type") || !battle["mission_type"].is_string()) return;
    const std::string type = battle["mission_type"].get<std::string>();
    if (type == "elite") completeTask(player, "newbie_elite_battle");
    else if (type == "hero") completeTask(player, "newbie_hero_battle");
    else if (type == "activity" && won) completeTask(player, "newbie_activity");
}

}  // namespace testserver
