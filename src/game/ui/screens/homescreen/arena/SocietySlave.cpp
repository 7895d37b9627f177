/*
 * Draws the page of the masters and slaves window, gives its three tabs and the back button their
 * target states, and then creates the list, which loads its own data and adds itself to this
 * window.
 */
#include "ui/screens/homescreen/arena/SocietySlave.h"

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SocietySlaveScroll.h"

namespace {

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_SOCIETYSLAVE, name); }

// A tap on the button of the current state does nothing, so the window is not opened again over
// itself.
void redirectUnlessThere(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

}  // namespace

void SocietySlave::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    drawUI(R::PAGE_SOCIETYSLAVE, item(R::PAGE_SOCIETYSLAVE));
    const struct {
        std::string_view button;
        int state;
    } tabs[] = {{R::PAGE_SOCIETYLIST, R::STATE_SOCIETYLIST},
                {R::PAGE_SOCIETYFORMATION, R::STATE_SOCIETYFORMATION},
                {R::PAGE_SOCIETYEVENT, R::STATE_SOCIETYEVENT},
                {R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME}};
    // The state is copied into the handler because the tabs array is gone when this method
    // returns.
    for (const auto& tab : tabs)
        if (auto b = drawBtn(tab.button, item(tab.button))) b->clickHandler = [state = tab.state] { redirectUnlessThere(state); };
    list = SocietySlaveScroll::create(shared_from_this());
}
