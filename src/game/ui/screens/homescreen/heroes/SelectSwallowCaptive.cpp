/*
 * Builds the feed picker window with its title, list and back button. The button calls the list's
 * onBack, which may cancel the picks first and then calls the static onBack here to change
 * windows.
 */
#include "ui/screens/homescreen/heroes/SelectSwallowCaptive.h"

#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"

void SelectSwallowCaptive::onBack() {
    // Skips the redirect when the level-up window is already the current state.
    if (MainData::wStatus() != R::WINDOW_STATUS_UpGrade) Misc::redirect(R::WINDOW_STATUS_UpGrade);
}

void SelectSwallowCaptive::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_SELECTSWALLOWCAPTIVE);
    const auto item = [](std::string_view name) { return PageLayout::item(R::PAGE_SELECTSWALLOWCAPTIVE, name); };
    drawUI(R::UI_BG_CAPTIVECAMP_TITLE, item(R::UI_BG_CAPTIVECAMP_TITLE));
    list = SelectSwallowCaptiveScroll::create(std::string(R::UI_BG_PAGE_GROUND), shared_from_this(), &onBack);
    // The handler holds the list weakly, so the button does not keep it alive once the window has
    // let it go.
    std::weak_ptr<SelectSwallowCaptiveScroll> weak = list;
    if (auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK))) back->clickHandler = [weak] {
        if (auto l = weak.lock()) l->onBack();
    };
}
