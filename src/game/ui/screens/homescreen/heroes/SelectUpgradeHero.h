#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class SelectUpgradeHeroScroll;

// Window 22: the player picks one owned hero for the window that opened the picker, named by
// whichWindow (-1 level-up, -2 evolution, -3 equipment). A pick writes UserData::selectUpgradeHeroId
// and returns to that window, which is built anew around the hero; back returns without a pick (the
// equipment window's picker also forgets its hero and the shared selection). Leaving for any other
// window than the three forgets the hero, the level-up window's default-feed flag and the selection.
class SelectUpgradeHero : public BaseWindow {
public:
    static constexpr int kForUpGrade = -1;
    static constexpr int kForEvolution = -2;
    static constexpr int kForEquip = -3;

    // Who asked; kept until a caller writes it again.
    static inline int whichWindow = kForUpGrade;
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The window state a pick and the back button return to for a caller; 0 for no caller.
    static int callerState(int which);
    // A caller's way in: writes whichWindow, then opens the picker unless it is open.
    static void open(int which);

    SelectUpgradeHero();
    ~SelectUpgradeHero() override;

    std::shared_ptr<SelectUpgradeHeroScroll> list;

    // After a pick: back to the caller with the list's leave animation.
    static void selectGoBack();
    // The back button.
    void goToUpGrade();

protected:
    void onAddedToStage() override;

private:
    void removeThis();
    engine::ListenerId removedListener_ = 0;
};

inline const bool kSelectUpgradeHeroReset = ResetRegistry::atFresh("SelectUpgradeHero", [] {
    SelectUpgradeHero::whichWindow = SelectUpgradeHero::kForUpGrade;
    SelectUpgradeHero::layoutInfo.reset();
});
