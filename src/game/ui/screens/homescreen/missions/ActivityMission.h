#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/missions/MissionTab.h"

// The mission tab of the activity missions (window state 26).
class ActivityMission : public MissionTab {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    ActivityMission();
};
