#pragma once
#include <memory>

#include "data/ShopData.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/shop/DrawResultWindow.h"

// The friendship draw's result (55): one more draw and ten more draws replace the grid in place;
// the back button leads to the friendship draw.
class AwardFriendShipEffect : public DrawResultWindow {
public:
    static inline ShopData::Prizes prizes;
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // Keeps the prizes and opens the window, unless it is the one shown.
    static void show(const ShopData::Prizes& list);

    AwardFriendShipEffect();

    // A further draw's prizes: the old grid goes, the new one is laid out, the latch is released.
    void lotteryCall(const ShopData::Prizes& list);

protected:
    void onAddedToStage() override;
};
