#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataclass/FurnaceEventModel.h"

// One stove, the player's own or a friend's, as the stove rows send it. FurnaceData reads it
// (setStove) and times it; the windows change fire and time after a fire.
class MyStoveModel {
public:
    int id = 0;  // sent as "smeltery_id"
    std::string created;
    std::string elixir_code;
    int elixir_count = 0;
    int fire = 0;
    std::string fire_time;  // kept as sent
    std::string furnace;
    int loss = 0;           // elixirs stolen so far
    std::vector<int> slave;  // ids of the slaves at work; a text that is no JSON list gives none
    int time = 0;            // brewing minutes as the server counts them
    int user_id = 0;         // the owner
    // The latest event answer for the stove; absent until asked.
    std::optional<std::vector<std::shared_ptr<FurnaceEventModel>>> eventArr;
    double createTime = 0;     // `created` in epoch ms; NaN when it does not read
    double getElixirTime = 0;  // time x 60 x 1000
    // Set by the refusals of get_elixir, so that a repeat can be refused without asking.
    bool steal_yet = false;
    bool elixir_is_token = false;
    bool elixir_enough = false;
};
