/*
 * Binds the inherited handbook window to the treasure state and stores that tab's layout before
 * the inherited stage handler runs; the static layout lasts until the reset callback drops it.
 */
#include "ui/screens/homescreen/equipment/TreasureIllustrated.h"

#include "manager/R.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kTreasureIllustratedFresh = ResetRegistry::atFresh("TreasureIllustrated", [] { TreasureIllustrated::layoutInfo.reset(); });

}  // namespace

TreasureIllustrated::TreasureIllustrated() : IllustratedWindow(R::STATE_TREASUREILLUSTRATED) {}

void TreasureIllustrated::onAddedToStage() {
    // A state without a tab leaves the previous layout in place.
    if (const auto* tab = tabOf(state)) layoutInfo = PageLayout::gamePageLayout(tab->page);
    IllustratedWindow::onAddedToStage();
}
