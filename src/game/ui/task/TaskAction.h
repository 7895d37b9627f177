#pragma once
#include <string>

// The task reactor: the game root updates it on every frame, after the tutorial reactor. A pending
// task trigger (MainData::taskType above 0) opens the task of MainData::taskCode and is cleared;
// while the task list is not loaded the trigger waits. It is not part of the display tree.
class TaskAction {
public:
    virtual ~TaskAction() = default;
    virtual int update();

protected:
    virtual bool isTaskListLoaded() const;
    virtual void openTask(const std::string& code);
};
