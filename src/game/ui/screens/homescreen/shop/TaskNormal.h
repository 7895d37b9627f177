#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/shop/TaskWindow.h"

// The tab of the player-level tasks (window state 60).
class TaskNormal : public TaskWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    TaskNormal();
};
