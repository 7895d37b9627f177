/*
 * Draws the shared hero row first and then, only when isEvolution is exactly 1, a green text in
 * its own box on the right. Otherwise evolutionMark is left unset, so readers must allow for null.
 */
#include "ui/screens/homescreen/drawItem/SelectHeroListItem.h"

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"

namespace {

constexpr float kMarkX = 440, kMarkY = 44;
constexpr std::uint32_t kGreen = 0x2ECC40;

}  // namespace

void SelectHeroListItem::drawSelf(const ListRecord& data, const std::vector<int>*) {
    const auto* hero = data.as<std::shared_ptr<Hero>>();
    if (!hero || !*hero) return;
    drawCommon(*hero);
    if ((*hero)->isEvolution == 1)
        evolutionMark = Misc::creatText(container, Misc::lang("hero_evolution_can"), kMarkX, kMarkY, R::FONT_SIZE_20,
                                        kGreen, 120, 30, "center");
}
