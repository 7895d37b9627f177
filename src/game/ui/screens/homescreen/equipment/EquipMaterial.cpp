/*
 * Builds the fragments page when the window enters the stage. The layout is loaded first, then the
 * window's own tab is drawn as a picture and the other tabs as buttons. The list comes last; it
 * gets this window as its parent and fills itself once the fragments are there.
 */
#include "ui/screens/homescreen/equipment/EquipMaterial.h"

#include <string>
#include <string_view>

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/equipment/EquipMaterialScroll.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kEquipMaterialFresh = ResetRegistry::atFresh("EquipMaterial", [] { EquipMaterial::layoutInfo.reset(); });

void go(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

}  // namespace

void EquipMaterial::onAddedToStage() {
    setY();
    if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_EQUIPMATERIAL);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_EQUIPMATERIAL, name); };
    drawUI(R::UI_TX_FRAGMENT, item(R::UI_TX_FRAGMENT));
    const std::pair<std::string_view, int> tabs[] = {
        {R::UI_BG_HEROEQUIP_BAG, R::WINDOW_STATUS_EQUIPBAG},
        {R::UI_BG_HEROEQUIP_TITLE, R::WINDOW_STATUS_HEROEQUIP},
        {R::UI_BG_HEROEQUIP_SYNTHETIZE, R::WINDOW_STATUS_EQUIPJOIN},
        {R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME},
    };
    // The handler captures its own copy of the state, because the tabs array is gone by the time
    // of a tap. A button that was not made gets no handler.
    for (const auto& [picture, state] : tabs)
        if (auto b = drawBtn(picture, item(picture))) b->clickHandler = [state = state] { go(state); };
    list = EquipMaterialScroll::create(std::string(R::UI_BG_PAGE_GROUND), shared_from_this());
}
