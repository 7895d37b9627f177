#pragma once
#include <string>

// One task of the task list: a row of the embedded task table and its claim state.
class TaskModel {
public:
    int id = 0;
    int type = 0;  // 1 newbie, 2 daily, 3 player level
    std::string code;
    // May hold "{v}" (the reward amount) and "{c}" (the reward's name).
    std::string title;
    // The reward kind, a colon and the amount: "gold:8888", "phoenix1:1", "gift:purple_evolve".
    std::string reward;
    // Carried from the table; no rule reads it.
    std::string condition;
    // May hold "{v}" (the level of a player-level task).
    std::string desc;
    int isComplete = 0;  // 1 = its reward can be claimed
    // The player level a "player_level_" task names; 0 for other tasks.
    int level = 0;
    int date = 0;
};
