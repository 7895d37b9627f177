#pragma once
#include <string>

// One entry of a stove's event list: who fired it or stole from it.
struct FurnaceEventModel {
    std::string event;  // "add_fire" or "steal"
    int id = 0;         // the row's "evident"
    int smeltery_id = 0;
    int user_id = 0;    // the player who fired or stole
    std::string name;   // that player's name
    std::string time;   // shown as sent
    int value = 0;      // elixirs stolen
};
