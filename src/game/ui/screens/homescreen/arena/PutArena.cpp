/*
 * Draws a fixed set of creation-form pictures from the page layout and two tabs that switch the
 * window state to the arena or the activity arena; it keeps no values, and the tab handlers
 * capture nothing, so they need no check that the window still exists.
 */
#include "ui/screens/homescreen/arena/PutArena.h"

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/UIButton.h"

namespace {
// The tabs of the two mock-up arena windows.
constexpr std::string_view kArenaTab = "tx_putongleitai";
constexpr std::string_view kActivityTab = "tx_huodongleitai";
std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_PUTARENA, name); }
}  // namespace

void PutArena::onAddedToStage() {
    setY();
    if (auto tab = drawBtn(kArenaTab, item(kArenaTab)))
        tab->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_ARENA); };
    if (auto tab = drawBtn(kActivityTab, item(kActivityTab)))
        tab->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_ACTIVITYARENA); };
    // The form's background leads the list, because pictures added later lie over it.
    for (std::string_view picture :
         {R::UI_BG_PUTARENA_SET, R::UI_BG_PUTARENA_CREATE, R::UI_BG_PUTARENA_GOLD, R::UI_BG_PUTARENA_WARMONNEY,
          R::UI_BG_PUTARENA_HOUR, R::UI_BG_PUTARENA_WHITE, R::UI_BG_PUTARENA_GREEN, R::UI_BG_PUTARENA_BLUE,
          R::UI_BG_PUTARENA_PURPLE, R::UI_BG_PUTARENA_PLUS, R::UI_BG_PUTARENA_MINUS})
        drawUI(picture, item(picture));
}
