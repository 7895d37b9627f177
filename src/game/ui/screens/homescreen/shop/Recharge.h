#pragma once
#include <memory>

#include "ui/screens/homescreen/BaseWindow.h"

class RechargeScroll;

// The recharge window (61): its title, the shop tab and the back button (both switch at once, with
// no leave animation), and the list of recharge offers.
class Recharge : public BaseWindow {
public:
    std::shared_ptr<RechargeScroll> list;

protected:
    void onAddedToStage() override;
};
