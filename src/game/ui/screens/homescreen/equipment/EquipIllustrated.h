#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"

// The equipment tab of the handbook (window state 48): the upgrade chains one to a row with arrows, then the other items six to a row, each opening its item card.
class EquipIllustrated : public IllustratedWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    EquipIllustrated();

protected:
    void onAddedToStage() override;
};
