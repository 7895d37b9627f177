/*
 * Both functions put their texts into the row's own container after the base class's drawCommon
 * has laid out the hero. The rental count and the leadership cost share one left edge and one
 * width, at different heights.
 */
#include "ui/screens/homescreen/drawItem/MyTeamListItem.h"

#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"

namespace {

constexpr float kMarkX = 340;
constexpr float kHireY = 17;
constexpr float kLeadershipY = 52;
constexpr float kMarkWidth = 144;

}  // namespace

std::shared_ptr<engine::TextField> MyTeamListItem::drawHireNum(const std::shared_ptr<engine::Sprite>& row,
                                                               const Hero& hero) {
    // A negative count stands for a hero that is not rented; 0 still draws the label, followed by
    // "0".
    if (hero.use_count < 0) return nullptr;
    return Misc::creatText(row, Misc::lang("hire_num") + std::to_string(hero.use_count), kMarkX, kHireY,
                           R::FONT_SIZE_20, R::FONT_COLOR_RED, kMarkWidth, 28);
}

void MyTeamListItem::drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) {
    const auto* h = data.as<std::shared_ptr<Hero>>();
    // With no hero in the record the row stays empty.
    if (!h || !*h) return;
    drawCommon(*h);
    hireText_ = drawHireNum(container, **h);
    tick_ = drawSelectBox(recordSelects);
    leadershipText_ = Misc::creatText(container, Misc::lang("leadership") + std::to_string((*h)->leadership), kMarkX,
                                      kLeadershipY, R::FONT_SIZE_20, R::FONT_COLOR_YELLOWGREEN, kMarkWidth, 28);
}
