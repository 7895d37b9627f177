#pragma once
#include <memory>

#include "engine/Clock.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "utils/ResetRegistry.h"

class EquipBagScroll;

// The sale page (window state 41): the bag's list with every piece's price written out; its rows
// take no taps and nothing is picked. The list comes a moment after the buttons.
class SellEquip : public BaseWindow {
public:
    // The items of page "pg_equipsell".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    ~SellEquip() override;

    std::shared_ptr<EquipBagScroll> list;

    static void reset() { layoutInfo.reset(); }

protected:
    void onAddedToStage() override;

private:
    void addList();

    engine::TimerId listTimer_ = 0;
};

inline const bool kSellEquipReset = ResetRegistry::atFresh("SellEquip", &SellEquip::reset);
