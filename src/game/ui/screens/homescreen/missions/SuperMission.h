#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/missions/MissionTab.h"

// The mission tab of the elite missions (window state 25).
class SuperMission : public MissionTab {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    SuperMission();
};
