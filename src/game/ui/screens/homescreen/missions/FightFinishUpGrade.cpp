/*
 * Draws the bar and the panel at the places the page layout gives them, bar first; a name the
 * layout lacks is still passed to drawUI, with a null layout.
 */
#include "ui/screens/homescreen/missions/FightFinishUpGrade.h"

#include <string_view>

#include "manager/R.h"

namespace {

constexpr std::string_view kBar = "bg_jsjingyangtiao";
constexpr std::string_view kPanel = "tx_jsshengjishuxing";

}  // namespace

void FightFinishUpGrade::onAddedToStage() {
    setY();
    if (!layoutInfo) layoutInfo = PageLayout::gamePageLayout(R::PAGE_FIGHTFINISHUPGRADE);
    for (const std::string_view name : {kBar, kPanel}) {
        const auto* found = layoutInfo ? layoutInfo->find(name) : nullptr;
        drawUI(name, found ? *found : nullptr);
    }
}
