#pragma once
#include <string>

// One task of the task list.
class TaskModel {
public:
    int id = 0;
    std::string code;
    // May hold "{v}" (the reward amount) and "{c}" (the reward's name).
    std::string title;
    // May hold "{v}" (the level of a player-level task).
    std::string desc;
    // The reward kind, a colon and the amount: "gold:8888", "phoenix1:1".
    std::string reward;
    int isComplete = 0;  // not 0 = its reward can be claimed
    // The player level a player-level task names; 0 for other tasks.
    int level = 0;
};
