#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/missions/MissionTab.h"

// The mission tab of the hero missions (window state 64).
class HeroMission : public MissionTab {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    HeroMission();
};
