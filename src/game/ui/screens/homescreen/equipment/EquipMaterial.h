#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class EquipMaterialScroll;

// The fragments tab of the equipment windows (window state 58): its own tab as a picture, the hero
// equipment, bag and strengthening tabs and the back button as buttons that write their window state
// when it differs, and the list of the player's equipment fragments.
class EquipMaterial : public BaseWindow {
public:
    // The items of page "pg_equipshard".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<EquipMaterialScroll> list;

protected:
    void onAddedToStage() override;
};
