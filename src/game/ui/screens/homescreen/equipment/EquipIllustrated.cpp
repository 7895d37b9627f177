/*
 * Stores the layout page of its handbook tab in layoutInfo before the base window's own
 * onAddedToStage runs, and drops it again on a fresh start.
 */
#include "ui/screens/homescreen/equipment/EquipIllustrated.h"

#include "manager/R.h"
#include "utils/ResetRegistry.h"

namespace {

const bool kEquipIllustratedFresh = ResetRegistry::atFresh("EquipIllustrated", [] { EquipIllustrated::layoutInfo.reset(); });

}  // namespace

EquipIllustrated::EquipIllustrated() : IllustratedWindow(R::STATE_EQUIPILLUSTRATED) {}

void EquipIllustrated::onAddedToStage() {
    if (const auto* tab = tabOf(state)) layoutInfo = PageLayout::gamePageLayout(tab->page);
    IllustratedWindow::onAddedToStage();
}
