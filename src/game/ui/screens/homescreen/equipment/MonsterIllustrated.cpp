/*
 * Narrows the monster table to the units this tab lists and fetches the tab's page layout when the
 * window joins the stage. Both results are static, so they outlive a window and are shared by
 * later ones until the reset callback clears them.
 */
#include "ui/screens/homescreen/equipment/MonsterIllustrated.h"

#include "data/CharacterBaseData.h"
#include "manager/R.h"
#include "ui/character/Character.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr std::string_view kResource = "resource";

// The list and its flag are cleared together; a flag left true would keep setBossArr from filling
// the list again.
const bool kMonsterIllustratedFresh = ResetRegistry::atFresh("MonsterIllustrated", [] {
    MonsterIllustrated::layoutInfo.reset();
    MonsterIllustrated::bossArr.clear();
    MonsterIllustrated::bossArrBuilt = false;
});

}  // namespace

MonsterIllustrated::MonsterIllustrated() : IllustratedWindow(R::STATE_MONSTERILLUSTRATED) {}

void MonsterIllustrated::onAddedToStage() {
    if (const auto* tab = tabOf(state)) layoutInfo = PageLayout::gamePageLayout(tab->page);
    IllustratedWindow::onAddedToStage();
}

void MonsterIllustrated::setBossArr() {
    if (bossArrBuilt) return;
    // An empty result counts as built too, so the monster table must be loaded before the first
    // call.
    bossArrBuilt = true;
    bossArr.clear();
    for (const auto& unit : CharacterBaseData::monstersArray) {
        if (!unit || unit->charType.empty() || unit->charType == R::RACE_BARRIER ||
            unit->charType == kResource)
            continue;
        bossArr.push_back(unit);
    }
}
