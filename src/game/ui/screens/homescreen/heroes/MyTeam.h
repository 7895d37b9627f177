#pragma once
#include <memory>
#include <string>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class MyTeamScroll;

// The hero team window (window state 39). Entered from the pre-battle window (the state before it
// 28) it serves that window: a title and no tabs, and every way out returns there. Entered from
// anywhere else it is the first of the three hero camp tabs, beside decomposition (42) and the
// fragments (38), and its way out is the hub.
class MyTeam : public BaseWindow {
public:
    // The items of page "pg_selectteam".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;


    std::shared_ptr<MyTeamScroll> list;
    // Entered from the pre-battle window; fixed when the window is drawn.
    bool fromWarReady = false;

    void goToHome();
    void goHeroCamp();
    void goSynthetiseFragment();

    static void reset() { layoutInfo.reset(); }

protected:
    void onAddedToStage() override;
};

inline const bool kMyTeamReset = ResetRegistry::atFresh("MyTeam", &MyTeam::reset);
