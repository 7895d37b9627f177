#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"

// The treasures tab of the handbook (window state 51): the evolution items of the table, five to a row, each opening its item card.
class TreasureIllustrated : public IllustratedWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    TreasureIllustrated();

protected:
    void onAddedToStage() override;
};
