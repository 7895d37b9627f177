#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class HeroHomeScroll;

// The decomposition tab of the hero camp (window state 42), beside the team (39) and the fragments
// (38); its way out is the hub. The list comes a moment after the window is drawn.
class HeroHomeSell : public BaseWindow {
public:
    // The items of page "pg_pubhero".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<HeroHomeScroll> list;

    void onBack();
    void goSynthetiseFragment();
    void goMyTeam();

    static void reset() { layoutInfo.reset(); }

protected:
    void onAddedToStage() override;

private:
    void addList();
};

inline const bool kHeroHomeSellReset = ResetRegistry::atFresh("HeroHomeSell", &HeroHomeSell::reset);
