#pragma once
#include <memory>

#include "data/ShopData.h"
#include "engine/TextField.h"
#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// The friendship draw (window 53): the price of one draw, the player's friendship points and how
// many single draws they pay for, and the buttons for one and for ten draws. A draw takes the
// re-entry latch, runs the roster and warehouse prompts, sends the draw (the server decides whether
// the points suffice) and shows the prizes in the result window (55).
class AwardFriendShip : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // Draws the settings' price of one draw of that kind as a whole number (0 without settings).
    static int price(std::string_view kind);
    // floor(balance / price) in 32 bits; 0 for a price of 0 or below.
    static int affordable(int balance, int price);
    // One (1) or ten (10) friendship draws: nothing while the latch is set; else the latch, the two
    // prompts and the draw, whose prizes go to `completion` (the latch is the completion's to clear).
    static void lotteryFriend(int count, ShopData::Completion completion);

    std::shared_ptr<engine::TextField> priceText;
    std::shared_ptr<engine::TextField> balanceText;
    std::shared_ptr<engine::TextField> countText;

protected:
    void onAddedToStage() override;
};
