#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class HeroMaterialJoinScroll;

// The fragment tab of the hero camp (window state 38), beside the team (39) and decomposition (42):
// the player's hero fragments, each composed into a new level-1 hero for gold. Its back button goes
// straight to the hub.
class HeroMaterialJoin : public BaseWindow {
public:
    // The items of page "pg_fragment".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    // The window built last: a composed hero's picture is shown on it.
    static inline std::weak_ptr<HeroMaterialJoin> heroMaterialJoin;

    std::shared_ptr<HeroMaterialJoinScroll> list;

    void goToHome();
    void goHeroCamp();
    void goMyTeam();

    static void reset() {
        layoutInfo.reset();
        heroMaterialJoin.reset();
    }

protected:
    void onAddedToStage() override;
};

inline const bool kHeroMaterialJoinReset = ResetRegistry::atFresh("HeroMaterialJoin", &HeroMaterialJoin::reset);
