/*
 * Draws the page's pictures and buttons from its layout when it enters the stage and wires two of
 * the buttons to window state changes.
 */
#include "ui/screens/homescreen/shop/Achievement.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/UIButton.h"

namespace {

constexpr std::string_view kTitle = "成就按钮";
constexpr std::string_view kTasks = "任务奖励按钮";
constexpr std::string_view kPageButton = "翻页条按钮";

}  // namespace

void Achievement::onAddedToStage() {
    setY();
    const auto page = R::PAGE_ACHIEVEMENT;
    layoutInfo = PageLayout::gamePageLayout(page);
    drawUI(kTitle, PageLayout::item(page, kTitle));
    drawUI(R::UI_BG_BTN_INFOBOX, PageLayout::item(page, R::UI_BG_BTN_INFOBOX));
    // The handler is attached only if drawBtn returned a button.
    if (auto tasks = drawBtn(kTasks, PageLayout::item(page, kTasks)))
        tasks->clickHandler = [] {
            // The state is set only when it differs, so a repeated tap does not ask for the same
            // window again.
            if (MainData::wStatus() != R::WINDOW_STATUS_ASSIGNMENTREWARD)
                MainData::setWStatus(R::WINDOW_STATUS_ASSIGNMENTREWARD);
        };
    drawUI(R::UI_BG_PAGES_CROLL, PageLayout::item(page, R::UI_BG_PAGES_CROLL));
    drawBtn(kPageButton, PageLayout::item(page, kPageButton));
    if (auto back = drawBtn(R::UI_BUTTION_BACK, PageLayout::item(page, R::UI_BUTTION_BACK)))
        back->clickHandler = [] {
            if (MainData::wStatus() != R::WINDOW_STATUS_HOME) MainData::setWStatus(R::WINDOW_STATUS_HOME);
        };
}
