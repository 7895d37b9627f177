/*
 * Builds the more menu's window when it joins the stage: a back button to the home state and a
 * MenuScroll list whose taps come back through onBack. Both routes go through Misc::redirect and
 * skip a state that is already current.
 */
#include "ui/screens/homescreen/Menu.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/MenuScroll.h"
#include "utils/ResetRegistry.h"

namespace {
const bool kMenuFresh = ResetRegistry::atFresh("Menu", [] { Menu::layoutInfo.reset(); });
}  // namespace

void Menu::onBack(int state) {
    if (MainData::wStatus() != state) Misc::redirect(state);
}

void Menu::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_MENU);
    auto back = drawBtn(R::UI_BUTTION_BACK, PageLayout::item(R::PAGE_MENU, R::UI_BUTTION_BACK));
    if (back) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HOME) Misc::redirect(R::WINDOW_STATUS_HOME);
    };
    // The list is kept by the menu, so its callback holds the menu weakly to avoid an ownership
    // cycle.
    std::weak_ptr<GameObject> self = weak_from_this();
    list = MenuScroll::create(std::string(R::UI_BG_BTN_INFOBOX), PageLayout::item(R::PAGE_MENU, R::UI_BG_BTN_INFOBOX),
                              container, childrens, layoutInfo, [self](int state) {
                                  if (auto menu = std::static_pointer_cast<Menu>(self.lock())) menu->onBack(state);
                              });
}
