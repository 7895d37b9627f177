#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class TaskScroll;

// The base of the three task tabs (newbie 10, daily 59, level 60): the window's own tab drawn as a
// picture, the two other tabs and the back button as buttons that leave through the list's leave
// animation, and the task list of the tab's type.
class TaskWindow : public BaseWindow {
public:
    std::shared_ptr<TaskScroll> list;
    const int state;

protected:
    // `layoutInfo` is the tab's own static, filled with its page on entry.
    TaskWindow(int state, std::shared_ptr<const PageLayout::Page>& layoutInfo);
    void onAddedToStage() override;

private:
    std::shared_ptr<const PageLayout::Page>& layoutInfo_;
};
