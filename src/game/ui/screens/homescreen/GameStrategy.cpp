/*
 * Sets up the guide page when the window comes on stage: it loads the page layout, draws the title
 * and the Back button, and hands its container and child registry to the scrolling list, which
 * adds itself to both.
 */
#include "ui/screens/homescreen/GameStrategy.h"

#include "data/MainData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/GameStrategyScroll.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kGameStrategyFresh = ResetRegistry::atFresh("GameStrategy", [] { GameStrategy::layoutInfo.reset(); });

std::shared_ptr<const LayoutModel> item(std::string_view name) { return PageLayout::item(R::PAGE_GAMESTRATEGY, name); }

}  // namespace

void GameStrategy::onAddedToStage() {
    setY();
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_GAMESTRATEGY);
    drawUI(R::UI_BUTTON_MENU_STRATEGY, item(R::UI_BUTTON_MENU_STRATEGY));
    auto back = drawBtn(R::UI_BUTTION_BACK, item(R::UI_BUTTION_BACK));
    if (back) back->clickHandler = [] {
        if (MainData::wStatus() != R::WINDOW_STATUS_HELP) MainData::setWStatus(R::WINDOW_STATUS_HELP);
    };
    // Comes after layoutInfo is loaded above, because the list takes its own share of that page.
    list = GameStrategyScroll::create(std::string(R::UI_BG_PAGE_GROUND), item(R::UI_BG_PAGE_GROUND), container,
                                      childrens, layoutInfo, [] {});
}
