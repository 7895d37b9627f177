/*
 * Fills the window in a single pass as it comes on stage, taking every position from the formation
 * page and tying each tab button that was drawn to a window state; the handlers capture nothing,
 * so they do not depend on the window.
 */
#include "ui/screens/homescreen/arena/ChallengeFormation.h"

#include "data/MainData.h"
#include "manager/PageLayout.h"
#include "manager/R.h"
#include "ui/UIButton.h"

namespace {
std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return PageLayout::item(R::PAGE_CHALLENGFORMATION, name);
}
}  // namespace

void ChallengeFormation::onAddedToStage() {
    setY();
    drawUI(R::PAGE_CHALLENGFORMATION, item(R::PAGE_CHALLENGFORMATION));
    if (auto tab = drawBtn(R::PAGE_MYCHALLENGE, item(R::PAGE_MYCHALLENGE)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_MYCHALLENGE); };
    if (auto tab = drawBtn(R::PAGE_CHALLENGELIST, item(R::PAGE_CHALLENGELIST)))
        tab->clickHandler = [] { MainData::setWStatus(R::STATE_CHALLENGELIST); };
}
