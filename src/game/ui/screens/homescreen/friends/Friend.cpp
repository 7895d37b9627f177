/*
 * Draws the two tabs and the back button of the friends page, each button switching the window
 * state, and then creates the list, which loads and draws the friends by itself.
 */
#include "ui/screens/homescreen/friends/Friend.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/friends/FriendScroll.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kFriendFresh = ResetRegistry::atFresh("Friend", [] { Friend::layoutInfo.reset(); });

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_FRIEND, name); }

// Asking for the state already shown does nothing, so the window is not switched to itself.
void open(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

}  // namespace

void Friend::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_FRIEND);
    drawUI(R::UI_BUTTION_FRIEND_FRIENDS, item(R::UI_BUTTION_FRIEND_FRIENDS));
    if (auto add = drawBtn(R::UI_BUTTION_FRIEND_ADD, item(R::UI_BUTTION_FRIEND_ADD)))
        add->clickHandler = [] { open(R::WINDOW_STATUS_ADDFRIEND); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { open(R::WINDOW_STATUS_HOME); };
    // Comes after layoutInfo is set, because the list is given that page.
    list = FriendScroll::create(shared_from_this(), item(R::UI_BG_PAGE_GROUND), layoutInfo);
}
