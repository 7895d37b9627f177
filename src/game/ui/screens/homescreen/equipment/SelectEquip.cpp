/*
 * Draws a fixed page by looking up each item's layout by name, then gives the back button its
 * handler; the enter button gets none here.
 */
#include "ui/screens/homescreen/equipment/SelectEquip.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/UIButton.h"

void SelectEquip::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SELECTEQUIP);
    auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SELECTEQUIP, name); };
    for (const auto name : {R::UI_BG_SELECTEQUIP_TITLE, R::UI_BG_EQUIP_DETAIL, R::UI_BG_PAGES_CROLL,
                            R::UI_BG_PAGE_PRICE})
        drawUI(name, item(name));
    drawBtn(R::UI_BG_SELECTEQUIP_ENTER, item(R::UI_BG_SELECTEQUIP_ENTER));
    drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))->clickHandler = [] {
        // The status is set just when it differs, so a tap while already home does nothing.
        if (MainData::wStatus() != R::WINDOW_STATUS_HOME) MainData::setWStatus(R::WINDOW_STATUS_HOME);
    };
}
