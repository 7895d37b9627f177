#pragma once

// One task of the task list, as far as the home hub reads it.
class TaskModel {
public:
    int isComplete = 0;  // not 0 = its reward can be claimed
};
