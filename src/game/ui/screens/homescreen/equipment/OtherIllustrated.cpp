/*
 * Collects the monster table's units that are not fighters into a static list, resources first,
 * and fetches the tab's layout before the inherited stage handler runs. The list is built once and
 * shared by later windows until the reset callback clears it together with its flag.
 */
#include "ui/screens/homescreen/equipment/OtherIllustrated.h"

#include "data/CharacterBaseData.h"
#include "manager/R.h"
#include "ui/character/Character.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr std::string_view kResource = "resource";

const bool kOtherIllustratedFresh = ResetRegistry::atFresh("OtherIllustrated", [] {
    OtherIllustrated::layoutInfo.reset();
    OtherIllustrated::smallMonsterArr.clear();
    OtherIllustrated::smallMonsterArrBuilt = false;
});

}  // namespace

OtherIllustrated::OtherIllustrated() : IllustratedWindow(R::STATE_OTHERILLUSTRATED) {}

void OtherIllustrated::onAddedToStage() {
    if (const auto* tab = tabOf(state)) layoutInfo = PageLayout::gamePageLayout(tab->page);
    IllustratedWindow::onAddedToStage();
}

void OtherIllustrated::setSmallMonsterArr() {
    if (smallMonsterArrBuilt) return;
    smallMonsterArrBuilt = true;
    smallMonsterArr.clear();
    const auto& table = CharacterBaseData::monstersArray;
    // Two passes put the groups in order without sorting: a table of barrier A, resource B and
    // untyped C gives B, A, C.
    for (const auto& unit : table)
        if (unit && unit->charType == kResource) smallMonsterArr.push_back(unit);
    for (const auto& unit : table)
        if (unit && (unit->charType.empty() || unit->charType == R::RACE_BARRIER)) smallMonsterArr.push_back(unit);
}
