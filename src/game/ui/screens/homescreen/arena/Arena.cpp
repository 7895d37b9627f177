/*
 * Puts up a still window when it comes on stage, looking up every picture and button by name in
 * the arena page's layout. Its buttons leave it through MainData's window state alone and hold no
 * pointer to the window.
 */
#include "ui/screens/homescreen/arena/Arena.h"

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/UIButton.h"

namespace {
// The tabs of the two mock-up arena windows.
constexpr std::string_view kArenaTab = "tx_putongleitai";
constexpr std::string_view kActivityTab = "tx_huodongleitai";
std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_ARENA, name); }
}  // namespace

void Arena::onAddedToStage() {
    setY();
    drawUI(R::UI_BG_ARENA_TITLE, item(R::UI_BG_ARENA_TITLE));
    // The own tab is drawn with drawUI, not drawBtn, so it has no click handler.
    drawUI(kArenaTab, item(kArenaTab));
    if (auto tab = drawBtn(kActivityTab, item(kActivityTab)))
        tab->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_ACTIVITYARENA); };
    if (auto put = drawBtn(R::UI_BG_ARENA_PUTARENA, item(R::UI_BG_ARENA_PUTARENA)))
        put->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_PUTARENA); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_HOME); };
}
