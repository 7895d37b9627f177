/*
 * Lays out the tavern's summon tab when the window joins the stage: it places the title, wires the
 * two tabs and the back button to window state changes, then starts the list.
 */
#include "ui/screens/homescreen/heroes/Summon.h"

#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/heroes/SummonScroll.h"

void Summon::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SUMMON_HERO);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SUMMON_HERO, name); };
    drawUI("tx_zhaohuan", item("tx_zhaohuan"));
    if (auto tab = drawBtn("tx_goumai", item("tx_goumai")))
        tab->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_BUYHERO); };
    if (auto tab = drawBtn("tx_zuyong", item("tx_zuyong")))
        tab->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_HIREHERO); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_HOME); };
    // shared_from_this needs a window already owned by a shared_ptr, which a constructor could not
    // offer.
    list = SummonScroll::create("btn_infobox", shared_from_this());
}
