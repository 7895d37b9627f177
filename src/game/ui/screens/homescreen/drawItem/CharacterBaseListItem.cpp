/*
 * Draws the hero row that other rows build on. drawCommon() stores the hero and its id, then adds
 * the background, portrait, race, health, attack, skills and name in that order, later pictures
 * lying over earlier ones. A derived row adds its own parts after that, such as the box from
 * drawSelectBox(), which compares against the id stored by drawCommon().
 */
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

#include <algorithm>
#include <string_view>

#include "data/HeroData.h"
#include "engine/ColorMatrixFilter.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"

namespace {

constexpr std::string_view kLevelIcon = "头像等级图标LV";
constexpr std::string_view kRaceBase = "种族底图";
constexpr std::string_view kHealthIcon = "生命属性图标";
constexpr std::string_view kAttackIcon = "攻击属性图标";

constexpr float kHeadBaseX = 17, kHeadBaseY = 15;
constexpr float kFrameX = 21, kFrameY = 18;
constexpr float kPlateDx = 1;
constexpr float kLevelIconDx = 19, kLevelIconDy = 73;
constexpr float kLevelTextDx = 36, kLevelTextDy = 65;
constexpr float kTribeX = 130, kTribeY = 16;
// The race base is the reference for the race icon, which drawRace() centres on it.
constexpr float kRaceBaseX = 126, kRaceBaseY = 12;
constexpr float kSkillX = 123, kSkillY = 80;
constexpr size_t kMaxSkills = 5;

// One filter for every dimmed background: the filtered copy of the picture is then made once.
const std::shared_ptr<engine::ColorMatrixFilter>& dimFilter() {
    static const auto filter = engine::ColorMatrixFilter::brightness(-0.2f);
    return filter;
}

// A picture of the atlas at (x, y) in the row; a missing one adds nothing visible.
std::shared_ptr<engine::Image> place(const std::shared_ptr<engine::Sprite>& row, std::string_view texture,
                                     std::string_view atlas, float x, float y, bool touchable = false) {
    auto picture = Misc::getImage(texture, atlas, touchable);
    picture->setPosition(x, y);
    row->addChild(picture);
    return picture;
}

}  // namespace

// Static and free of hero data, so that rows of other kinds can use it too, as ChallengeListItem
// does. The name is what a tap on the row is recognised by.
std::shared_ptr<engine::Image> CharacterBaseListItem::makeBackground(const std::string& id, bool dimmed) {
    auto bg = Misc::getImage(R::UI_BG_BTN_INFOBOX, R::ATLAS_UI_1, true);
    bg->setName(backgroundName(id));
    bg->setTouchable(true);
    if (dimmed) bg->setFilter(dimFilter());
    return bg;
}

// Compares the filter object itself, not its brightness. This works because every dimmed
// background shares the one from dimFilter(); a filter made separately with the same value would
// not count.
bool CharacterBaseListItem::isDimmed(const engine::DisplayObject& background) {
    return background.filter() == dimFilter();
}

// Gives null both before drawCommon() has run and when heroData holds some other type.
std::shared_ptr<Hero> CharacterBaseListItem::hero() const {
    const auto* h = std::any_cast<std::shared_ptr<Hero>>(&heroData);
    return h ? *h : nullptr;
}

void CharacterBaseListItem::drawCommon(const std::shared_ptr<Hero>& h) {
    if (!h) return;
    // Both fields are set before any drawing, since drawBg() and drawCharacter() read them instead
    // of taking the hero as an argument.
    heroData = h;
    recordId = std::to_string(h->id);
    drawBg();
    drawCharacter();
    drawRace(*h);
    drawHealth(*h);
    drawAttack(*h);
    drawSkills(*h);
    drawName(*h);
}

void CharacterBaseListItem::drawBg() {
    blackground = makeBackground(recordId, false);
    name = backgroundName(recordId);
    container->addChild(blackground);
    place(container, R::BG_HEAD_BASE, R::ATLAS_UI_2, kHeadBaseX, kHeadBaseY);
}

void CharacterBaseListItem::drawCharacter() {
    const auto h = hero();
    if (!h) return;
    // The frame takes the portrait's name as it is now, the hero code; only then is it renamed.
    auto portrait = creatImage(h->code, R::ATLAS_HERO, true);
    frame_ = ParticleBox::create(portrait, h->level_type);
    frame_->setPosition(kFrameX, kFrameY);
    container->addChild(frame_);
    portrait->setName(headName(recordId));

    // The plate, level icon and level text are placed relative to the frame, so moving the frame
    // moves them along: the icon lands at 21 + 19 = 40 and 18 + 73 = 91. They are added after the
    // frame to lie over it.
    place(container, R::UI_HEAD_PIC, R::ATLAS_UI_1, kFrameX + kPlateDx, kFrameY + levelIconY);
    place(container, kLevelIcon, R::ATLAS_UI_2, kFrameX + kLevelIconDx, kFrameY + kLevelIconDy);
    levelText_ = Misc::creatText(container, std::to_string(h->level), kFrameX + kLevelTextDx, kFrameY + kLevelTextDy,
                                 R::FONT_SIZE_18, Misc::getColorValue(h->level_type), levelTextWidth, 30, "center");
}

void CharacterBaseListItem::drawRace(const Hero& h) {
    place(container, R::UI_BTN_TRIBE, R::ATLAS_UI_2, kTribeX, kTribeY);
    auto base = place(container, kRaceBase, R::ATLAS_UI_2, kRaceBaseX, kRaceBaseY);
    auto icon = Misc::getImage(Misc::getHeroRaceIcon(h.race), R::ATLAS_UI_2);
    // Half the difference in size centres the icon: on a base 60 wide at x 126, an icon 40 wide
    // starts at 126 + 10 = 136. An icon larger than the base sticks out equally on both sides.
    icon->setPosition(base->x() + (base->width() - icon->width()) / 2, base->y() + (base->height() - icon->height()) / 2);
    container->addChild(icon);
}

void CharacterBaseListItem::drawHealth(const Hero& h) {
    auto icon = place(container, kHealthIcon, R::ATLAS_UI_2, liveIconX, liveIconY);
    // Green marks a value raised by equipment. A hero without equipBuff, or with a bonus of 0,
    // keeps the usual colour.
    const bool bonus = h.equipBuff && h.equipBuff->health > 0;
    // The text starts where the icon ends, so it follows the width of the picture. Despite its
    // name, splaceX is a vertical shift here.
    healthText_ = Misc::creatText(container, std::to_string(h.health), liveIconX + icon->width(), liveIconY - splaceX,
                                  R::FONT_SIZE_20, bonus ? R::FONT_COLOR_GREEN : R::FONT_COLOR_YELLOWGREEN,
                                  vitalityTextWidth, vitalityTextHight);
}

void CharacterBaseListItem::drawAttack(const Hero& h) {
    auto icon = place(container, kAttackIcon, R::ATLAS_UI_2, attackIconX, liveIconY);
    const bool bonus = h.equipBuff && h.equipBuff->damage > 0;
    damageText_ = Misc::creatText(container, std::to_string(h.damage), attackIconX + icon->width(), liveIconY - splaceX,
                                  R::FONT_SIZE_20, bonus ? R::FONT_COLOR_GREEN : R::FONT_COLOR_YELLOWGREEN,
                                  vitalityTextWidth, vitalityTextHight);
}

void CharacterBaseListItem::drawSkills(Hero& h) {
    const auto names = h.getSkill();
    // Skills beyond the fifth are not drawn, which keeps the line within the row.
    const size_t n = std::min(names.size(), kMaxSkills);
    for (size_t i = 0; i < n; ++i) {
        auto icon = Misc::getImage(names[i], R::ATLAS_HERO);
        // Each icon is placed by its own width plus a gap of 1: with icons 30 wide they start at
        // 123, 154 and 185. Pictures of unequal width would not line up.
        icon->setPosition(kSkillX + static_cast<float>(i) * (icon->width() + 1), kSkillY);
        container->addChild(icon);
        skills_.push_back(icon);
    }
}

void CharacterBaseListItem::drawName(const Hero& h) {
    const auto prototype = HeroData::pubHeros.get(h.code);
    // The name from the shared hero table wins over the one in the record, which serves only when
    // the code is not in that table.
    const std::string& cname = prototype ? prototype->cname : h.cname;
    nameText_ = Misc::creatText(container, cname, nameTextX, heroNameTextY, R::FONT_SIZE_25, R::FONT_COLOR_YELLOWGREEN,
                                heroNameTextWidth, 29, "center");
}

// Call it after drawCommon(): with recordId still empty, no selected id can match and the tick
// stays hidden.
std::shared_ptr<engine::Image> CharacterBaseListItem::drawSelectBox(const std::vector<int>* recordSelects) {
    place(container, R::UI_ICON_SELECTPIC, R::ATLAS_UI_2, selectImgX, selectImgY);
    auto tick = place(container, R::UI_ICON_SELECTICON, R::ATLAS_UI_2, selectImgX, selectImgY);
    tick->setName(std::string(R::ITEM_BTNNAME));
    bool ticked = false;
    if (recordSelects) {
        for (int id : *recordSelects)
            if (std::to_string(id) == recordId) ticked = true;
    }
    // The tick is added even when hidden, so the caller can switch it through the returned picture
    // without drawing the row again. A null selection counts as nothing selected.
    tick->setVisible(ticked);
    return tick;
}
