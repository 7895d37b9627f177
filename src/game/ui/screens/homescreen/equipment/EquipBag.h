#pragma once
#include <memory>

#include "engine/Event.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class EquipBagScroll;

// The equipment bag (window state 18), one of the four equipment tabs. It hosts the bag list in
// whichever use the selection fields ask for, and tidies the fields when it leaves the stage: the
// window switch sets the new state, builds the next window, takes this one off (the tidying runs
// now) and only then adds the next one, so the next window reads the fields already tidied.
//   - A strengthening pick left without a confirmed pick (selectUpgradeHeroId below 0) is given up:
//     the id back to 0 and the selection emptied.
//   - Leaving for anything but the hero equipment, sale or strengthening window clears the hero id,
//     the slot pick and the selection.
class EquipBag : public BaseWindow {
public:
    // The items of page "pb_equipbag".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    EquipBag();
    ~EquipBag() override;

    std::shared_ptr<EquipBagScroll> list;

    // The strengthening tab: the window opens with nothing chosen.
    void redirectEquipJoip();
    // Back to the window that asked for the pick, else home.
    void onBack();
    // Where a confirmed or cancelled pick returns.
    void gotoWhichWindow();

    static void reset() { layoutInfo.reset(); }

protected:
    void onAddedToStage() override;

private:
    void removeThis();

    engine::ListenerId removedListener_ = 0;
};

inline const bool kEquipBagReset = ResetRegistry::atFresh("EquipBag", &EquipBag::reset);
