#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class FriendScroll;

// The friends window (state 4): the friends tab, the add-friend tab (state 27), back to the hub, and
// the friend list.
class Friend : public BaseWindow {
public:
    // The items of page "好友".
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    std::shared_ptr<FriendScroll> list;

protected:
    void onAddedToStage() override;
};
