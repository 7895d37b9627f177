#include "ui/task/TaskAction.h"

#include "data/MainData.h"

int TaskAction::update() {
    if (MainData::taskType > 0 && isTaskListLoaded()) {
        openTask(MainData::taskCode);
        MainData::taskType = 0;
    }
    return 1;
}

// The player's task list is not kept yet, so no trigger can be opened.
bool TaskAction::isTaskListLoaded() const { return false; }

void TaskAction::openTask(const std::string&) {}
