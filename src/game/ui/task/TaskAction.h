#pragma once

// The task-trigger consumer: the game root updates it on every frame and every screen, after the
// tutorial's dispatcher. A code waiting in the slot of MainData (taskType above 0) is opened once
// (TaskData::openTask: the task turns claimable with its banner) and the slot is emptied whatever
// came of it: while no task list is loaded the trigger is lost.
class TaskAction {
public:
    virtual ~TaskAction() = default;
    virtual int update();
};
