/*
 * Draws the monster card's attribute page once and keeps one skill icon selected on it. Joining
 * the stage fetches the page layout, then layout() settles which unit to show and lets each helper
 * add its pictures straight to the container. Headings, labels and frames are drawn even when no
 * unit is found, while the texts, portrait and icons that need its data are left out. drawSkills()
 * fills skillImgArr, which set_Golw() indexes and show_SkillDesc() measures to place its text.
 */
#include "ui/screens/homescreen/equipment/IllustratedMosterInfo.h"

#include <algorithm>

#include "data/CharacterBaseData.h"
#include "engine/Sprite.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/character/Character.h"
#include "ui/screens/homescreen/equipment/IllustratedScroll.h"

namespace {

constexpr std::string_view kLabels[] = {R::UI_TX_LEVELSMALL, R::UI_TX_HEALTHSMALL, R::UI_TX_DAMAGESMALL,
                                        R::UI_TX_DEFENCESMALL};
constexpr std::string_view kValueBackground = "bg_rolevalue";
constexpr float kLineX = 30;
constexpr float kLineY[] = {392, 540};
constexpr float kBoxX = 66, kBoxY = 150;
constexpr float kPortraitLift = 17;
constexpr float kNameX = 160, kNameY = 30, kNameWidth = 320, kNameHeight = 48;
constexpr float kRaceX = 66, kRaceY = 340, kRaceWidth = 178, kRaceHeight = 34;
constexpr float kIntroX = 34, kIntroY = 404;
constexpr float kDescX = 55, kDescY = 452, kDescWidth = 530, kDescHeight = 80;
constexpr float kSkillHeadX = 34, kSkillHeadY = 552;

// Null while no layout is loaded, so onAdded() has to fetch the layout before it calls layout().
std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return RoleInfoAttribute::layoutInfo ? RoleInfoAttribute::layoutInfo->get(std::string(name)) : nullptr;
}

}  // namespace

IllustratedMosterInfo::IllustratedMosterInfo(std::shared_ptr<Character> unit) : RoleInfoAttribute(std::move(unit)) {
    name = std::string(kName);
    container->setName(name);
}

void IllustratedMosterInfo::onAdded() {
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_ROLEINFOATTRIBUTE);
    layout();
}

// A unit that is already set is kept. Without the monster table, or when the table has no such
// code, currentHero stays null and the drawing helpers skip their unit parts.
void IllustratedMosterInfo::gethero() {
    if (currentHero || !CharacterBaseData::monstersData) return;
    currentHero = CharacterBaseData::monstersData->get(IllustratedScroll::selectCode);
}

void IllustratedMosterInfo::layout() {
    // The flag is raised before any drawing, so joining the stage again does not add a second set
    // of pictures to the container.
    if (laidOut_) return;
    laidOut_ = true;
    gethero();
    drawUI(R::UI_BG_TITLE, item(R::UI_BG_TITLE));
    for (const float y : kLineY) {
        auto divider = Misc::getImage(R::UI_BG_FRAGMENTLINE, R::ATLAS_UI_1);
        divider->setPosition(kLineX, y);
        container->addChild(divider);
    }
    // The box comes before addHeroInfo(), which reads its width and height to place the portrait
    // and must add the portrait after it to lie on top.
    pic = Misc::getImage(R::UI_BG_PAGE_EMPTYHEADBIG, R::ATLAS_UI_2);
    pic->setPosition(kBoxX, kBoxY);
    container->addChild(pic);
    addHeroInfo();
    drawRows();
    drawDescription();
    drawSkills();
}

void IllustratedMosterInfo::addHeroInfo() {
    if (!currentHero) return;
    const Character& unit = *currentHero;
    std::shared_ptr<engine::Texture> texture;
    // The second atlas is tried only when the first gives no texture with a width. The reset drops
    // a zero-width texture, so that none is left over after the last atlas and the portrait is
    // simply omitted.
    for (const std::string_view atlasName : {R::ATLAS_CHARACTER_BIG, R::ATLAS_CHARACTER_BIG2}) {
        const auto atlas = Assets::getAtlas(atlasName);
        texture = atlas ? atlas->getTexture(unit.code) : nullptr;
        if (texture && texture->width() > 0) break;
        texture.reset();
    }
    if (texture) {
        portrait_ = engine::Image::create(texture);
        portrait_->setName(unit.code);
        const float boxWidth = pic ? pic->width() : 0, boxHeight = pic ? pic->height() : 0;
        // Centred across the box, with its lower edge 17 above the box's. For a box of 200 by 200
        // and a portrait of 120 by 150, x is 66 + 40 = 106 and y is 150 + 200 - 17 - 150 = 183.
        portrait_->setPosition(kBoxX + (boxWidth - portrait_->width()) / 2,
                               kBoxY + boxHeight - kPortraitLift - portrait_->height());
        container->addChild(portrait_);
    }
    nameText_ = Misc::creatText(container, unit.cname, kNameX, kNameY, R::FONT_SIZE_29, R::FONT_COLOR_YELLOWGREEN,
                                kNameWidth, kNameHeight, "center");
    if (nameText_) nameText_->setVAlign(engine::VAlign::Center);
    raceText_ = Misc::creatText(container, Misc::getRace(unit.race), kRaceX, kRaceY, R::FONT_SIZE_20,
                                R::FONT_COLOR_YELLOWGREEN, kRaceWidth, kRaceHeight, "center");
    if (raceText_) raceText_->setVAlign(engine::VAlign::Center);
}

void IllustratedMosterInfo::drawRows() {
    for (int k = 0; k < 4; ++k) {
        const float rowY = static_cast<float>(picBgY + k * (textHight + place));
        auto label = Misc::getImage(kLabels[k], R::ATLAS_UI_2);
        label->setPosition(static_cast<float>(iconX), static_cast<float>(iconY + k * (textHight + place)));
        container->addChild(label);
        auto bg = Misc::getImage(kValueBackground, R::ATLAS_UI_2);
        // The background is centred on the row's text height, so a picture taller than the row
        // sticks out equally above and below.
        bg->setPosition(static_cast<float>(picBgX), rowY + (static_cast<float>(textHight) - bg->height()) / 2);
        container->addChild(bg);
    }
    if (!currentHero) return;
    const Character& unit = *currentHero;
    // The order must match kLabels: level, health, damage, defence. The last value is worked out
    // from both the base armour and the damage, so a change of damage can alter two rows.
    const std::string texts[4] = {
        lang("nothing"), std::to_string(unit.health) + "/" + std::to_string(unit.healthMax),
        std::to_string(unit.damage), std::to_string(Misc::reckonHeroArmor(unit.base_armor, unit.damage)) + "%"};
    for (int k = 0; k < 4; ++k) {
        values_[k] = Misc::creatText(container, texts[k], static_cast<float>(picBgX),
                                     static_cast<float>(picBgY + k * (textHight + place)), R::FONT_SIZE_20,
                                     R::FONT_COLOR_YELLOWGREEN, static_cast<float>(textWidth),
                                     static_cast<float>(textHight), "center");
        if (values_[k]) values_[k]->setVAlign(engine::VAlign::Center);
    }
}

void IllustratedMosterInfo::drawDescription() {
    auto heading = Misc::getImage(R::UI_MOSTER_INTRODUCE, R::ATLAS_UI_1);
    heading->setPosition(kIntroX, kIntroY);
    container->addChild(heading);
    if (!currentHero) return;
    descText_ = Misc::creatText(container, currentHero->description, kDescX, kDescY, R::FONT_SIZE_18,
                                R::FONT_COLOR_WHITE, kDescWidth, kDescHeight);
    if (descText_) descText_->setVAlign(engine::VAlign::Top);
}

void IllustratedMosterInfo::drawSkills() {
    auto heading = Misc::getImage(R::UI_ICON_MOSNTER_SKILL, R::ATLAS_UI_1);
    heading->setPosition(kSkillHeadX, kSkillHeadY);
    container->addChild(heading);
    skillImgArr.clear();
    if (!currentHero) return;
    skills_ = currentHero->getSkill();
    // Up to eight icons start at 640. A ninth needs a second row, so the block starts at 615 and
    // the second row lies at 615 + 52 + 4 = 671.
    const float top = skills_.size() > static_cast<size_t>(kSkillsPerRow) ? kSkillY - kSkillLift : kSkillY;
    for (size_t i = 0; i < skills_.size(); ++i) {
        auto icon = Misc::getImage(skills_[i] + "大", R::ATLAS_HERO, true);
        icon->setName("skill" + std::to_string(i) + skills_[i]);
        icon->setTouchable(true);
        // Counted from 0, icon 9 falls in column 1 of row 1, which puts it at x 80 + 60 = 140.
        const int column = static_cast<int>(i) % kSkillsPerRow, row = static_cast<int>(i) / kSkillsPerRow;
        icon->setPosition(kSkillX + static_cast<float>(column) * (kIconSize + kIconGap),
                          top + static_cast<float>(row) * (kIconSize + kRowGap));
        container->addChild(icon);
        skillImgArr.push_back(icon);
    }
    if (skillImgArr.empty()) return;
    // Both fields are set back first: index 0 equals prevIndex, and with isFirstGlow still true
    // set_Golw(0) would return without lighting the new icon.
    prevIndex = 0;
    isFirstGlow = false;
    set_Golw(0);
    show_SkillDesc(0);
}

// The index is checked against the unit's texts and not against the icons, as the two lists come
// from different sources. An index without a text leaves the box as it was.
void IllustratedMosterInfo::show_SkillDesc(int index) {
    if (!currentHero || index < 0 || index >= static_cast<int>(currentHero->skillDesc.size())) return;
    if (!skillDesc) {
        // The row count is rounded up: nine icons give (9 + 7) / 8 = 2 rows, so the text lies at
        // 615 + 2 * 56 + 6 = 733, against 640 + 56 + 6 = 702 for one row. The position is worked
        // out once, so skillImgArr must be full before the first call.
        const int rows = (static_cast<int>(skillImgArr.size()) + kSkillsPerRow - 1) / kSkillsPerRow;
        const float top = skillImgArr.size() > static_cast<size_t>(kSkillsPerRow) ? kSkillY - kSkillLift : kSkillY;
        const float y = top + static_cast<float>(std::max(rows, 1)) * (kIconSize + kRowGap) + kSkillDescGap;
        skillDesc = Misc::creatText(container, "", kSkillDescX, y, R::FONT_SIZE_18, R::FONT_COLOR_WHITE,
                                    kSkillDescWidth, kSkillDescHeight);
        if (!skillDesc) return;
        skillDesc->setVAlign(engine::VAlign::Top);
    }
    skillDesc->setText(currentHero->skillDesc[static_cast<size_t>(index)]);
}

// Moves the filter from the old icon to the new one, so that one icon glows at a time. isFirstGlow
// tells whether prevIndex stands for an icon that really glows; before that, even index 0 has to
// go through.
void IllustratedMosterInfo::set_Golw(int index) {
    if (index < 0 || index >= static_cast<int>(skillImgArr.size())) return;
    if (isFirstGlow && index == prevIndex) return;
    if (prevGlowImage) prevGlowImage->setFilter(nullptr);
    prevGlowImage = skillImgArr[static_cast<size_t>(index)];
    prevGlowImage->setFilter(glow);
    prevIndex = index;
    isFirstGlow = true;
}

// Empty for a row outside 0 to 3, and for each row when the page was drawn without a unit.
std::string IllustratedMosterInfo::valueText(int row) const {
    if (row < 0 || row >= 4 || !values_[row]) return "";
    return values_[row]->text();
}
