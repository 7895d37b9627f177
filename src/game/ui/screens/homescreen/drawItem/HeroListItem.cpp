/*
 * Draws a hero row that is either held, showing the reason, or free, showing its experience and a
 * check box. heldBy decides between the two, and isDecomposable rests on the same answer, so the
 * row and the rule cannot drift apart.
 */
#include "ui/screens/homescreen/drawItem/HeroListItem.h"

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/drawItem/MyTeamListItem.h"

namespace {

constexpr float kStateX = 340;
constexpr float kStateY = 52;
constexpr float kStateWidth = 144;

}  // namespace

// The first match wins, so a hero both in a team and wearing equipment is reported as "teamset". A
// use_count of 0 already counts as held; only a negative one passes. The result is a language key,
// empty for a free hero.
std::string_view HeroListItem::heldBy(const Hero& hero) {
    if (Misc::isTeamHold(hero.u_id)) return "teamset";
    if (hero.use_count >= 0) return "hird_text";
    if (Misc::heroHaveEquip(hero)) return "have_equip";
    if (Misc::isSocietyHold(hero.u_id)) return "society_is_hold";
    return "";
}

bool HeroListItem::isDecomposable(const Hero& hero) {
    return heldBy(hero).empty();
}

void HeroListItem::drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) {
    const auto* h = data.as<std::shared_ptr<Hero>>();
    if (!h || !*h) return;
    const Hero& hero = **h;
    drawCommon(*h);
    MyTeamListItem::drawHireNum(container, hero);
    const auto reason = heldBy(hero);
    if (!reason.empty()) {
        stateText_ = Misc::creatText(container, Misc::lang(reason), kStateX, kStateY, R::FONT_SIZE_20,
                                     R::FONT_COLOR_ORANGE, kStateWidth, 28);
        // A held hero's row ends here without a check box or the hidden value, so tick_ stays
        // null.
        return;
    }
    stateText_ = Misc::creatText(container, Misc::lang("exp") + std::to_string(hero.exp), kStateX, kStateY,
                                 R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, kStateWidth, 28);
    tick_ = drawSelectBox(recordSelects);
    // What the list sums, kept on the row as the row shows it.
    auto value = Misc::creatText(container, std::to_string(hero.exp), kStateX, kStateY);
    // The text under this name is the hero's experience, not a price.
    value->setName("gold");
    value->setVisible(false);
}
