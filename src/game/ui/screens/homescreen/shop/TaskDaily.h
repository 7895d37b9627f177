#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/shop/TaskWindow.h"

// The tab of the daily tasks: the daily login rewards and the chapter rewards (window state 59).
class TaskDaily : public TaskWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    TaskDaily();
};
