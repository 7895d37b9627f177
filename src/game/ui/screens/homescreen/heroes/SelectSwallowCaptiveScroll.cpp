/*
 * Fills a multiple-choice list with the warehouse rows and carries the picks to and from the
 * shared selection. create copies the shared ids into recordSelects and calls build, at once or
 * after a request and a timer when the warehouse is not loaded yet. selectEnter writes
 * recordSelects back to the shared list, while cancelSwallowPrisoner leaves that list untouched;
 * both then call back_. isBuilt lets the list be built once, and isEnter lets only the first OK or
 * cancel act.
 */
#include "ui/screens/homescreen/heroes/SelectSwallowCaptiveScroll.h"

#include <algorithm>

#include "Game.h"
#include "data/MainData.h"
#include "data/PrisonerData.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/drawItem/PrisonerListItem.h"

namespace {

// Null when there is no game object; create then fills without a timer and dispose has no timer to
// clear.
engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

bool inList(int id) {
    const auto& rows = PrisonerData::userWarehouseDataList;
    return std::any_of(rows.begin(), rows.end(), [id](const auto& r) { return r && r->id == id; });
}

}  // namespace

SelectSwallowCaptiveScroll::SelectSwallowCaptiveScroll() {
    itemHeight = 124;
    maskHeight = 530;
    isShowVolume = false;
    cueStr = std::string(R::NOT_PRISONER);
    setListItemClass<PrisonerListItem>();
    settings.cap = static_cast<int>(PrisonerListItem::kFeedCap);
    settings.dimAtCap = true;
    settings.barOpens = BarOpens::FirstTap;
    settings.closeWhenEmpty = false;
    settings.bar.confirm = std::string(R::UI_BG_SELECTEQUIP_ENTER);
    settings.bar.cancel = std::string(R::UI_BTN_CANCEL);
    settings.bar.totalLabel.clear();
    settings.bar.countLabel.clear();
    settings.bar.page = PageLayout::gamePageLayout(R::PAGE_SELECTSWALLOWCAPTIVE);
    // The handlers are stored in the list's own settings, so a shared pointer captured here would
    // make the list keep itself alive.
    settings.onConfirm = [this] { selectEnter(); };
    settings.onCancel = [this] { cancelSwallowPrisoner(); };
}

std::shared_ptr<SelectSwallowCaptiveScroll> SelectSwallowCaptiveScroll::create(const std::string& listName,
                                                                               const std::shared_ptr<GameObject>& window,
                                                                               std::function<void()> back) {
    auto list = std::make_shared<SelectSwallowCaptiveScroll>();
    list->listName_ = listName;
    list->window_ = window;
    list->back_ = std::move(back);
    // A copy, so that the shared selection stays as it was until OK.
    list->recordSelects = selectSwallowPrisonerArr;
    std::weak_ptr<GameObject> self = list;
    const auto fill = [self] {
        if (auto l = std::static_pointer_cast<SelectSwallowCaptiveScroll>(self.lock())) l->build();
    };
    if (!PrisonerData::isLoaderUserWarehouse) {
        // Both the request and the timer hold the list weakly, as the window may close while
        // either is pending.
        PrisonerData::userWarehouseData([self, fill] {
            auto l = std::static_pointer_cast<SelectSwallowCaptiveScroll>(self.lock());
            auto* app = runtime();
            if (!l) return;
            if (!app) return fill();
            l->fillTimer_ = app->setTimeout(R::TIMECHANGE, [self, fill] {
                // Zero means no timer is pending, so dispose does not try to clear one that has
                // already run.
                if (auto again = std::static_pointer_cast<SelectSwallowCaptiveScroll>(self.lock())) again->fillTimer_ = 0;
                fill();
            });
        });
    } else {
        fill();
    }
    return list;
}

void SelectSwallowCaptiveScroll::build() {
    auto window = window_.lock();
    // Without a window there is no container to draw into. isBuilt is set only past this check, so
    // a refused call does not count as built.
    if (isBuilt || !window || isReleased()) return;
    isBuilt = true;
    PrisonerData::setUserWarehouseData();
    PrisonerData::createUserWarehouseList(false);
    const auto& rows = PrisonerData::userWarehouseDataList;
    // The page it was left at, within the pages there are now; always from the page's top.
    const int pages = std::max(1, (static_cast<int>(rows.size()) + pageSize - 1) / pageSize);
    // The page count is rounded up: with a page size of 10, 21 rows make (21 + 9) / 10 = 3 pages,
    // and a kept page 5 becomes 2. No rows still count as one page, which keeps the upper bound at
    // 0 rather than -1.
    keepCurrentPanel = std::clamp(keepCurrentPanel, 0, pages - 1);
    keepPrevY = 0;
    auto records = ListRecord::of(rows, [](const auto& r) { return std::to_string(r ? r->id : 0); });
    const bool picked = !selectSwallowPrisonerArr.empty();
    // The list gets pointers to the kept offset and page. Both are static, so the pointers stay
    // valid for as long as the list needs them.
    open(listName_, std::move(records), window->container, window->childrens, selectSwallowPrisonerArr, &keepPrevY,
         &keepCurrentPanel);
    // The bar is set to open on the first tap, but picks carried over from before need it without
    // one. Otherwise the home screen's buttons are shown.
    if (picked && !rows.empty()) openBar();
    else if (HomeScreen::addHomeScreenBtnSprite) HomeScreen::addHomeScreenBtnSprite->setVisible(true);
}

void SelectSwallowCaptiveScroll::selectEnter() {
    if (isEnter) return;
    isEnter = true;
    // Picks whose row has left the warehouse are dropped and the rest keep their order: 7, 3, 9
    // without row 3 becomes 7, 9.
    std::vector<int> kept;
    for (int id : recordSelects)
        if (inList(id)) kept.push_back(id);
    selectSwallowPrisonerArr = std::move(kept);
    if (back_) back_();
}

void SelectSwallowCaptiveScroll::cancelSwallowPrisoner() {
    if (isEnter) return;
    isEnter = true;
    restoreSelection(selectSwallowPrisonerArr);
    if (back_) back_();
}

void SelectSwallowCaptiveScroll::onBack() {
    // Goes through cancel only if there was a selection at entry to restore. With an empty one, or
    // once OK or cancel has run, it just leaves.
    if (!selectSwallowPrisonerArr.empty() && !isEnter) {
        cancelSwallowPrisoner();
        return;
    }
    if (back_) back_();
}

void SelectSwallowCaptiveScroll::dispose() {
    // A fill still waiting on its timer is called off before the base class disposes of the list.
    if (fillTimer_ != 0) {
        if (auto* app = runtime()) app->clearTimeout(fillTimer_);
        fillTimer_ = 0;
    }
    MainData::isPause = false;
    MultiSelectScroll::dispose();
}
