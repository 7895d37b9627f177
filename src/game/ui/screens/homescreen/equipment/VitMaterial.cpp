/*
 * Draws the evolution-item page from its named layout items, then creates the list that fills it.
 * The buttons go through Misc::redirect instead of setting the window status directly. The list
 * may still be waiting for its data when onAddedToStage returns, so list being set does not mean
 * rows exist.
 */
#include "ui/screens/homescreen/equipment/VitMaterial.h"

#include <string>
#include <string_view>

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/equipment/VitMaterialScroll.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kVitMaterialFresh = ResetRegistry::atFresh("VitMaterial", [] { VitMaterial::layoutInfo.reset(); });

}  // namespace

void VitMaterial::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_VITMATERIAL);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_VITMATERIAL, name); };
    drawUI(R::UI_TX_JINHUAWU, item(R::UI_TX_JINHUAWU));
    if (auto b = drawBtn(R::UI_BG_CAPTIVECAMP_TITLE, item(R::UI_BG_CAPTIVECAMP_TITLE)))
        b->clickHandler = [] { Misc::redirect(R::WINDOW_STATUS_SALECAPTIVE); };
    if (auto b = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        b->clickHandler = [] { Misc::redirect(R::WINDOW_STATUS_HOME); };
    // shared_from_this needs the window to be owned by a shared_ptr; the list keeps just a weak
    // reference to it.
    list = VitMaterialScroll::create(std::string(R::UI_BG_PAGE_GROUND), shared_from_this());
}
