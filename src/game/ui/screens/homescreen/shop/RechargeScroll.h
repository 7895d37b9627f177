#pragma once
#include <memory>
#include <string>

#include "ui/screens/homescreen/ScrollPanel.h"

class ShopBuyModel;

// The recharge offers of the shop list, dearest first. The list releases the re-entry latch as it
// opens, loads the task list and only then shows the offers.
//
// A tap on an offer takes the latch and asks the server for an order. With the game's own accounts
// the order is exchanged on the server at once: the currency is credited, a dialog says so and its
// OK raises the first-recharge task. The "uc" build hands the offer with its order to the store's
// payment; the "qh360" build's exchange step does nothing. The latch is released on the exchange
// answer, at the hand-over to the store, at once where nothing follows, and by the global handlers
// of every failure, so a double tap orders once and credits once.
class RechargeScroll : public ScrollPanel {
public:
    using Offer = std::shared_ptr<ShopBuyModel>;

    // Where the list reopens, for the life of the process.
    static inline double keepPrevY = 0;
    static inline int keepCurrentPanel = 0;

    // The list for the window: it draws itself into the window's container once the task list is
    // there, and joins the window's children under `listName`.
    static std::shared_ptr<RechargeScroll> create(const std::string& listName, const std::shared_ptr<GameObject>& window);

    RechargeScroll();

    bool isBuilt = false;

    // The tap on the offer with that row id.
    void rechargeTap(int id);
    // The order answered: the exchange step of the build.
    static void exchangeStep(const Offer& offer);

protected:
    void mouseUpClick() override;

private:
    void build();

    std::string listName_;
    std::weak_ptr<GameObject> window_;
};
