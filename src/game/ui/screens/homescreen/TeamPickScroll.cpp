/*
 * Sets the row layout of the hero picking list and, in configureTeam, the selection rules and
 * button actions that the team pickers share.
 */
#include "ui/screens/homescreen/TeamPickScroll.h"

#include "manager/R.h"
#include "ui/screens/homescreen/heroes/ShowHeroInfo.h"
#include "ui/screens/homescreen/drawItem/MyTeamListItem.h"

TeamPickScroll::TeamPickScroll() {
    pageSize = 15;
    itemHeight = 124;
    itemSpace = 15;
    initX = 34;
    initY = 235;
    // Whole rows only: the band ends above the page and capacity labels.
    maskHeight = 526;
    setListItemClass<MyTeamListItem>();
}

// The cap and the bar take effect through this call, not through the constructor, so a picker
// needs both.
void TeamPickScroll::configureTeam(std::shared_ptr<const PageLayout::Page> page, std::string confirm,
                                   std::string countLabel, std::function<void()> onConfirm,
                                   std::function<void()> onCancel) {
    auto& s = settings;
    s.cap = kTeamCap;
    s.dimAtCap = true;
    s.closeWhenEmpty = false;
    s.bar.page = std::move(page);
    s.bar.confirm = std::move(confirm);
    s.bar.cancel = std::string(R::UI_BTN_CANCEL);
    s.bar.countLabel = std::move(countLabel);
    s.onConfirm = std::move(onConfirm);
    s.onCancel = std::move(onCancel);
    // Captures nothing, so unlike a handler bound to the list it cannot outlast what it uses.
    s.onHeadTap = [](const std::string& id) { ShowHeroInfo::showFromList(id); };
}
