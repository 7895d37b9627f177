#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/screens/homescreen/ScrollPanel.h"
#include "ui/screens/homescreen/drawItem/SummonListItem.h"

// The summon list: one draw, ten draws and the material draw, each for money. A draw takes the latch
// and checks the money against its own price (too little offers the recharge window); the one and
// ten draws then pass the roster and warehouse prompts, the material draw goes straight on; the
// prizes open the draw result window and the price is taken off money.
//
// Opening: the shop list and the fragments, each loaded when not held, then the three rows.
class SummonScroll : public ScrollPanel {
public:
    using Offer = SummonListItem::Offer;

    // Where the list reopens; a new sign-in keeps them.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The three offers, priced by the server settings as they are now.
    static std::vector<Offer> offers();
    // The price of the offer as money to take off, as a whole number.
    static int priceOf(int id);

    static std::shared_ptr<SummonScroll> create(const std::string& listName, const std::shared_ptr<GameObject>& window);

    SummonScroll();

    std::vector<Offer> menuArr;
    // The offer whose draw is under way; 0 before the first.
    int lotteryType = 0;
    bool isBuilt = false;

    // A tap on the offer with that id.
    void lottery(int id);

protected:
    void mouseUpClick() override;

private:
    void build();
    void draw();

    std::string listName_;
    std::weak_ptr<GameObject> window_;
};
