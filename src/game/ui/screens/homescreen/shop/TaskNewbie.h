#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/shop/TaskWindow.h"

// The tab of the newbie tasks (window state 10).
class TaskNewbie : public TaskWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    TaskNewbie();
};
