#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

// A page of its own for choosing equipment (window state 20): its title, list ground, page bar and
// price box, an OK button with no action and a back button home. Nothing leads here.
class SelectEquip : public BaseWindow {
public:
    // The items of page "选择装备".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    static void reset() { layoutInfo.reset(); }

protected:
    void onAddedToStage() override;
};

inline const bool kSelectEquipReset = ResetRegistry::atFresh("SelectEquip", &SelectEquip::reset);
