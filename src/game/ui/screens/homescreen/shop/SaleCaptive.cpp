/*
 * Draws the captive camp page from its layout once the window is on stage, then creates the
 * warehouse list. The list is handed a shared pointer to this window and kept in a member. The
 * back button tests the last window status before the current one, so a camp opened from battle
 * preparation returns there even though home is the default.
 */
#include "ui/screens/homescreen/shop/SaleCaptive.h"

#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/shop/PrisonersCampScroll.h"

void SaleCaptive::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SALECAPTIVE);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SALECAPTIVE, name); };
    drawUI(R::UI_BG_CAPTIVECAMP_TITLE, item(R::UI_BG_CAPTIVECAMP_TITLE));
    if (auto tab = drawBtn(R::UI_TX_JINHUAWU, item(R::UI_TX_JINHUAWU)))
        tab->clickHandler = [] { Misc::redirect(R::STATE_VITMATERIAL); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) back->clickHandler = [] {
        if (MainData::wLastStatus == R::WINDOW_STATUS_WARREADY) Misc::redirect(R::WINDOW_STATUS_WARREADY);
        else if (MainData::wStatus() != R::WINDOW_STATUS_HOME) Misc::redirect(R::WINDOW_STATUS_HOME);
    };
    const std::string listName(R::UI_BG_PAGE_GROUND);
    list = PrisonersCampScroll::create(listName, shared_from_this());
}
