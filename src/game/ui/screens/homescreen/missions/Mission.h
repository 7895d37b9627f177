#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/missions/MissionTab.h"

// The mission tab of the normal missions (window state 1).
class Mission : public MissionTab {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    Mission();
};
