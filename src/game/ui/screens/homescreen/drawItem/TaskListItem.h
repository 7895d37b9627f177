#pragma once
#include "ui/screens/homescreen/drawItem/BaseListItem.h"

// The row of a task (its record: std::shared_ptr<TaskModel>): the info box, the reward's icon in
// its head frame, the filled title and description, the next chapter of a chapter-reward task, and
// the seal. Only the box of a claimable task takes taps, under the name "bg_yes" + the task's id.
class TaskListItem : public BaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects = nullptr) override;
};
