/*
 * Draws the page shared by the three task tabs and starts the task list in it. The state given by
 * the subclass selects the page layout and decides which tab is a plain picture instead of a
 * button. The list takes its task type from MainData's window status rather than from this state,
 * so the two must agree when the window enters the stage.
 */
#include "ui/screens/homescreen/shop/TaskWindow.h"

#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/shop/TaskScroll.h"

namespace {

struct Tab {
    std::string_view picture;
    int state;
};

// The tab pictures of the three pages, each leading to its window state.
constexpr Tab kTabs[] = {
    {"tx_xinshoujiangli", R::WINDOW_STATUS_ASSIGNMENTREWARD},
    {"tx_meirijiangli", R::STATE_ASSIGNMENTDAILYREWARD},
    {"tx_putongjiangli", R::STATE_ASSIGNMENTNORMALREWARD},
};

// Any state other than the daily and normal ones gets the newbie page.
std::string_view pageOf(int state) {
    if (state == R::STATE_ASSIGNMENTDAILYREWARD) return R::PAGE_ASSIGNMENTDAILYREWARD;
    if (state == R::STATE_ASSIGNMENTNORMALREWARD) return R::PAGE_ASSIGNMENTNORMALREWARD;
    return R::PAGE_ASSIGNMENTREWARD;
}

}  // namespace

TaskWindow::TaskWindow(int s, std::shared_ptr<const PageLayout::Page>& layoutInfo) : state(s), layoutInfo_(layoutInfo) {}

void TaskWindow::onAddedToStage() {
    setY();
    const std::string_view page = pageOf(state);
    layoutInfo_ = PageLayout::gamePageLayout(page);
    for (const Tab& tab : kTabs) {
        const auto item = PageLayout::item(page, tab.picture);
        if (tab.state == state) {
            drawUI(tab.picture, item);
            continue;
        }
        // The target state is copied into the handler, since the loop variable is gone by the time
        // of the tap.
        if (auto button = drawBtn(tab.picture, item)) button->clickHandler = [to = tab.state] { Misc::redirect(to); };
    }
    if (auto back = drawBtn(R::UI_BUTTION_BACK, PageLayout::item(page, R::UI_BUTTION_BACK)))
        back->clickHandler = [] { Misc::redirect(R::WINDOW_STATUS_HOME); };
    const std::string listName(R::UI_BG_ASSIGNMENTREWARD_INFO);
    list = TaskScroll::create(listName, PageLayout::item(page, listName), shared_from_this());
}
