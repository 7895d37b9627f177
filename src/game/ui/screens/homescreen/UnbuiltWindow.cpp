#include "ui/screens/homescreen/UnbuiltWindow.h"

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"

UnbuiltWindow::UnbuiltWindow(int s, std::string name) : state(s), className(std::move(name)) {}

void UnbuiltWindow::onAddedToStage() {
    setY();
    // The more menu's back button: the same picture at the same place.
    auto back = drawBtn(R::UI_BUTTION_BACK, PageLayout::item(R::PAGE_MENU, R::UI_BUTTION_BACK));
    if (back) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HOME) Misc::redirect(R::WINDOW_STATUS_HOME);
    };
}
