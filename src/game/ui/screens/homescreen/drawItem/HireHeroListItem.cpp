/*
 * Adds the rental details to the hero row: drawCommon lays down the shared part, the select box
 * follows, and the two visible texts are fitted into the space left of that box. A record that
 * yields no hero leaves the row undrawn and the three public pointers null.
 */
#include "ui/screens/homescreen/drawItem/HireHeroListItem.h"

#include <string>

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "utils/StringUtil.h"

namespace {

constexpr float kPriceX = 300;
constexpr float kPriceY = 52;
constexpr float kBattlesY = 82;

}  // namespace

void HireHeroListItem::drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) {
    const auto* record = data.as<std::shared_ptr<Hero>>();
    if (!record || !*record) return;
    const Hero& hero = **record;
    drawCommon(*record);
    tick = drawSelectBox(recordSelects);
    auto gold = Misc::creatText(container, std::to_string(hero.cost), 0, 0, R::FONT_SIZE_20, R::FONT_COLOR_WHITE, 80, 20,
                                "left", false, false);
    gold->setName(std::string(R::UI_NAME_GOLD));
    // The texts start at kPriceX and stop 8 short of selectImgX: with selectImgX at 500 the width
    // would be 500 - 300 - 8 = 192.
    const float width = static_cast<float>(selectImgX - kPriceX - 8);
    priceText = Misc::creatText(container, StringUtil::replaceFirst(Misc::lang("rent_price"), "{gold}", std::to_string(hero.cost)),
                                kPriceX, kPriceY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, width, 28);
    battlesText = Misc::creatText(container, StringUtil::replaceFirst(Misc::lang("use_num"), "{num}", std::to_string(kBattles)),
                                  kPriceX, kBattlesY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, width, 28);
}
