#pragma once
#include <memory>
#include <string_view>

#include "data/ShopData.h"
#include "ui/screens/homescreen/BaseWindow.h"

// What a draw yielded, as a grid of prize tokens: one token alone at the left of the first row,
// otherwise rows of five from x 75, the first at y 144 and the second 106 lower. Each token's name
// gets its position appended, so that every token has a name and no two clash in the grid.
//
// The result windows hide the bottom menu while they are shown and bring it back with their back
// button, which leads to the window of `backState`.
class DrawResultWindow : public BaseWindow {
public:
    static constexpr float kSingleX = 10;
    static constexpr float kGridX = 75;
    static constexpr float initY = 144;
    static constexpr float kRowGap = 10;

    // The container of the tokens shown, a child "prizeContent" of the window.
    std::shared_ptr<GameObject> prizeContent;

    // The tokens placed and named, in a new container added to the window.
    void showPrizes(const ShopData::Prizes& prizes);

protected:
    DrawResultWindow(std::string_view page, int backState);
    void drawFrame();

    std::string_view page_;

private:
    int backState_;
};
