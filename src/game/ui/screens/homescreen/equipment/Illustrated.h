#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"

// The heroes tab of the handbook (window state 45): every hero prototype, five to a row, each opening its two-page hero card.
class Illustrated : public IllustratedWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    Illustrated();

protected:
    void onAddedToStage() override;
};
