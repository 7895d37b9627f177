/*
 * Keeps the page layout of its own tab in layoutInfo before the base window draws, and registers
 * the reset that empties it again.
 */
#include "ui/screens/homescreen/equipment/Illustrated.h"

#include "manager/R.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kIllustratedFresh = ResetRegistry::atFresh("Illustrated", [] { Illustrated::layoutInfo.reset(); });

}  // namespace

Illustrated::Illustrated() : IllustratedWindow(R::WINDOW_STATUS_PICTURE_HERO) {}

void Illustrated::onAddedToStage() {
    if (const auto* tab = tabOf(state)) layoutInfo = PageLayout::gamePageLayout(tab->page);
    IllustratedWindow::onAddedToStage();
}
