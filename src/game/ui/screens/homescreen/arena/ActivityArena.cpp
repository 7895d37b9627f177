/*
 * Builds its whole window once, when it comes on stage: setY runs first, then each picture or
 * button is placed by its own row of the activity arena page. The handlers capture nothing and
 * only write a window state.
 */
#include "ui/screens/homescreen/arena/ActivityArena.h"

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/UIButton.h"

namespace {
// The tabs of the two mock-up arena windows.
constexpr std::string_view kArenaTab = "tx_putongleitai";
constexpr std::string_view kActivityTab = "tx_huodongleitai";
std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_ACTIVITYARENA, name); }
}  // namespace

void ActivityArena::onAddedToStage() {
    setY();
    drawUI(R::UI_BG_ARENA_TITLE, item(R::UI_BG_ARENA_TITLE));
    drawUI(kActivityTab, item(kActivityTab));
    // A button that was not drawn comes back null and gets no handler, hence the test.
    if (auto tab = drawBtn(kArenaTab, item(kArenaTab)))
        tab->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_ARENA); };
    if (auto put = drawBtn(R::UI_BG_ARENA_PUTARENA, item(R::UI_BG_ARENA_PUTARENA)))
        put->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_PUTARENA); };
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { MainData::setWStatus(R::WINDOW_STATUS_HOME); };
}
