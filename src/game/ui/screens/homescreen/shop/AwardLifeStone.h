#pragma once
#include <memory>

#include "data/ShopData.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// The money draw (window 54): the price of one draw, the player's money and how many single draws it
// pays for, a tab to the friendship draw and the buttons for one and for ten draws. A draw takes the
// re-entry latch and checks the money against the price of its own kind (the ten-draw has a price of
// its own): too little offers the recharge window and sends nothing. Otherwise the roster and
// warehouse prompts, the draw, the prizes in the result window (56), and the price taken off money.
class AwardLifeStone : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    // Each digit of the count takes this much room, so the closing word follows the last digit.
    static constexpr float kDigitWidth = 20;

    // One (1) or ten (10) draws.
    static void lottery(int count);

    std::shared_ptr<engine::TextField> priceText;
    std::shared_ptr<engine::TextField> balanceText;
    std::shared_ptr<engine::TextField> countText;
    std::shared_ptr<engine::Image> countEnd;

protected:
    void onAddedToStage() override;
};
