/*
 * Draws the shared head onto a window it is handed and keeps no state of its own. The page name
 * serves both as the layout to look positions up in and as the key that tells the window's own tab
 * from the others.
 */
#include "ui/screens/homescreen/arena/ArenaTabs.h"

#include <array>
#include <utility>

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/UIButton.h"
#include "ui/screens/GameScreen.h"

namespace {

void open(int state) {
    if (MainData::wStatus() != state) MainData::setWStatus(state);
}

}  // namespace

void ArenaTabs::draw(GameScreen& window, std::string_view page) {
    static constexpr std::array<std::pair<std::string_view, int>, 3> kTabs = {{
        {R::PAGE_CHALLENGELIST, R::STATE_CHALLENGELIST},
        {R::PAGE_MYCHALLENGE, R::STATE_MYCHALLENGE},
        {R::PAGE_CHALLENGFORMATION, R::STATE_CHALLENGESETFORMATION},
    }};
    auto item = [page](std::string_view name) { return PageLayout::item(page, name); };
    window.drawUI(page, item(page));
    for (const auto& [tab, state] : kTabs) {
        if (tab == page) continue;
        // The init capture copies the state into the handler, which runs after the loop variable
        // is gone.
        if (auto button = window.drawBtn(tab, item(tab))) button->clickHandler = [state = state] { open(state); };
    }
    window.drawUI(R::UI_DIVISION_BAR, item(R::UI_DIVISION_BAR));
    if (auto back = window.drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK)))
        back->clickHandler = [] { open(R::WINDOW_STATUS_HOME); };
}
