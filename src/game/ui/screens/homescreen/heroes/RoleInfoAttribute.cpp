/*
 * Draws the hero card's attribute page in two stages: the values are first turned into strings,
 * then the strings into text fields. onAdded loads the shared layoutInfo and schedules layout,
 * which draws once, guarded by drawn_. Within layout, addBuff and equipbuff fill the health,
 * damage and armour strings, and drawRows later puts them in fields, so that order must hold.
 * drawSkills fills skillImgArr, which setGolw and showSkillDesc then use to move the glow and
 * place the text. A pending draw is tracked by drawTimer_, where 0 means none.
 */
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "Game.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "engine/Application.h"
#include "engine/Sprite.h"
#include "engine/TextLayout.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "utils/ResetRegistry.h"

namespace {

// What counts is the initialiser: it registers a hook that drops the shared page items.
const bool kRoleInfoAttributeFresh = ResetRegistry::atFresh("RoleInfoAttribute", [] { RoleInfoAttribute::layoutInfo.reset(); });

constexpr std::string_view kRaceButton = "race";
constexpr std::string_view kRaceButtonPicture = "tx_zhongzuxiangke_s";
constexpr std::string_view kDescriptionLabel = "英雄介绍";
constexpr std::string_view kSkillLabel = "英雄技能";
constexpr std::string_view kValueBackground = "bg_rolevalue";
// The order is the row order: drawRows pairs entry k with texts[k], swaps the label at index 2 for
// a doctor, and adds green parts to rows 1 to 3. A new label needs a text at the same index.
constexpr std::string_view kLabels[] = {R::UI_TX_LEVELSMALL, R::UI_TX_HEALTHSMALL, R::UI_TX_DAMAGESMALL,
                                        R::UI_TX_DEFENCESMALL, "tx_lingdaoli", R::UI_TX_MINJIE};
constexpr int kRows = static_cast<int>(std::size(kLabels));
constexpr int kLabelStep = 38;
constexpr float kLineY[] = {530, 635};
constexpr float kLineX = 30;

// The name over the title plate, the portrait, and the race under it.
constexpr float kNameX = 160, kNameY = 30, kNameWidth = 320, kNameHeight = 48;
constexpr float kPortraitX = 66, kPortraitY = 150;
constexpr float kRaceBadgeX = 84, kRaceY = 340, kRaceTextX = 122, kRaceTextWidth = 120, kRaceTextHeight = 34;
constexpr float kDescX = 140, kDescY = 538, kDescWidth = 460, kDescHeight = 90;
constexpr float kSkillDescX = 40, kSkillDescWidth = 560, kSkillDescBottom = 852, kSkillDescGap = 6;

// Null until onAdded has loaded the page, and callers such as layout have fallbacks for that.
std::shared_ptr<const LayoutModel> item(std::string_view name) {
    return RoleInfoAttribute::layoutInfo ? RoleInfoAttribute::layoutInfo->get(std::string(name)) : nullptr;
}

// Null when no game is running; then there are no timers, and onAdded draws at once.
engine::Application* runtime() { return Game::game ? Game::game->app : nullptr; }

// A number as the card writes it: whole numbers without a point, others with at most two decimals.
std::string number(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == std::floor(value) && std::abs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// Any race other than monster or god gets the human badge.
std::string_view raceBadge(std::string_view race) {
    if (race == R::RACE_MONSTER) return R::UI_ICON_YAO;
    if (race == R::RACE_GOD) return R::UI_ICON_XIAN;
    return R::UI_ICON_LING;
}

}  // namespace

RoleInfoAttribute::RoleInfoAttribute(std::shared_ptr<Character> hero)
    : glow(std::make_shared<engine::GlowFilter>(0xFFFF00, 5.0f, 5.0f)), currentHero(std::move(hero)) {}

// Covers a page destroyed without dispose; after dispose the id is 0 and nothing is cleared twice.
RoleInfoAttribute::~RoleInfoAttribute() {
    if (auto* app = runtime(); app && drawTimer_) app->clearTimeout(drawTimer_);
}

std::shared_ptr<ParticleBox> RoleInfoAttribute::bigPortrait(const Character& hero) {
    std::shared_ptr<engine::Texture> texture;
    for (const std::string_view atlasName : {R::ATLAS_CHARACTER_BIG, R::ATLAS_CHARACTER_BIG2}) {
        const auto atlas = Assets::getAtlas(atlasName);
        texture = atlas ? atlas->getTexture(hero.code) : nullptr;
        // A texture without width counts as missing, so the second atlas is tried. If both fail,
        // the frame is still built around the empty texture.
        if (texture && texture->width() > 0) break;
        texture.reset();
    }
    auto picture = engine::Image::create(texture ? texture : GameObject::emptyTexture());
    picture->setName(hero.code);
    return ParticleBox::create(picture, hero.level_type, ParticleBox::TYPE_BIG);
}

std::string RoleInfoAttribute::heroName(const Character& hero) {
    // The prototype's name wins; the hero's own is used only when its code has no prototype.
    const auto prototype = HeroData::pubHeros.get(hero.code);
    return prototype ? prototype->cname : hero.cname;
}

void RoleInfoAttribute::onAddedToStage() { onAdded(); }

void RoleInfoAttribute::onAdded() {
    layoutInfo = PageLayout::gamePageLayout(R::PAGE_ROLEINFOATTRIBUTE);
    auto* app = runtime();
    if (!app) {
        layout();
        return;
    }
    // Joining the stage again while a draw is pending must not start a second timer. Once drawn, a
    // new timer is harmless because layout returns at once.
    if (drawTimer_) return;
    std::weak_ptr<GameObject> self = weak_from_this();
    drawTimer_ = app->setTimeout(kDrawDelayMs, [self] {
        auto page = std::static_pointer_cast<RoleInfoAttribute>(self.lock());
        if (!page) return;
        // The timer has fired, so its id is forgotten before anything could try to clear it. The
        // page is held weakly and may be gone or released by now.
        page->drawTimer_ = 0;
        if (!page->isReleased()) page->layout();
    });
}

void RoleInfoAttribute::dispose() {
    if (auto* app = runtime(); app && drawTimer_) app->clearTimeout(drawTimer_);
    drawTimer_ = 0;
    BaseWindow::dispose();
}

void RoleInfoAttribute::layout() {
    if (drawn_) return;
    drawn_ = true;
    // Runs before any drawing, so whatever an override sets here is seen by all the steps below.
    gethero();
    drawUI(R::UI_BG_TITLE, item(R::UI_BG_TITLE));
    // Both dividers share one layout item for their atlas and x, with defaults if it is missing;
    // their heights come from kLineY.
    const auto line = item(R::UI_BG_FRAGMENTLINE);
    for (const float y : kLineY) {
        auto divider = draw(R::UI_BG_FRAGMENTLINE, line ? line->assets : std::string(R::ATLAS_UI_1));
        if (divider) divider->setPosition(line ? static_cast<float>(line->x) : kLineX, y);
    }
    if (currentHero) {
        addBuff();
        equipbuff();
        addHeroInfo();
    }
    drawRows();
    drawDescription();
    drawSkills();
    drawRaceButton();
}

void RoleInfoAttribute::addBuff() {
    // Emptied first, so a hero that is not a friendly Hero leaves these three rows blank.
    health_.clear();
    damage_.clear();
    armor_.clear();
    const auto* hero = dynamic_cast<const Hero*>(currentHero.get());
    if (!hero || hero->allegiance != R::ALLEGIANCE_FRIEND) return;
    // shownHealth, when set, replaces the hero's health: 80 against a healthMax of 100 reads
    // "80/100", while full health reads just "100".
    const int health = shownHealth.value_or(hero->health);
    health_ = std::to_string(health);
    // A wounded battle hero.
    if (health < hero->healthMax) health_ += "/" + std::to_string(hero->healthMax);
    damage_ = std::to_string(hero->damage);
    armor_ = std::to_string(Misc::reckonHeroArmor(hero->base_armor, hero->damage)) + "%";
}

// Must follow addBuff, since it rewrites health_.
void RoleInfoAttribute::equipbuff() {
    for (auto* part : {&healthPartText_, &damagePartText_, &armorPartText_}) part->clear();
    const auto* hero = dynamic_cast<const Hero*>(currentHero.get());
    if (!hero || hero->allegiance != R::ALLEGIANCE_FRIEND || !hero->equipBuff) return;
    const EquipBuffModel& part = *hero->equipBuff;
    if (part.health > 0) {
        // Drops the "/max" that addBuff may have added, because the green part takes its place:
        // health 80, healthTotal 100 and a bonus of 20 read "80/(100+20)", not "80/120/(100+20)".
        health_ = std::to_string(shownHealth.value_or(hero->health));
        healthPartText_ = "/(" + std::to_string(hero->healthTotal) + "+" + std::to_string(part.health) + ")";
    }
    if (part.damage > 0)
        damagePartText_ = "/(" + std::to_string(hero->damageTotal) + "+" + std::to_string(part.damage) + ")";
    if (part.armor > 0) {
        // Base and bonus are converted to percentages separately and against different damage
        // values, so they need not add up to the figure in armor_.
        const int base = Misc::reckonHeroArmor(hero->oldArmor, hero->damageTotal);
        const int bonus = Misc::reckonHeroArmor(part.armor, hero->damage);
        armorPartText_ = "/(" + std::to_string(base) + "%+" + std::to_string(bonus) + "%)";
    }
}

void RoleInfoAttribute::addHeroInfo() {
    if (!currentHero) return;
    const Character& hero = *currentHero;
    portrait_ = bigPortrait(hero);
    portrait_->setPosition(kPortraitX, kPortraitY);
    container->addChild(portrait_);

    Misc::creatText(container, heroName(hero), kNameX, kNameY, R::FONT_SIZE_29, R::FONT_COLOR_YELLOWGREEN, kNameWidth,
                    kNameHeight, "center");
    auto badge = Misc::getImage(raceBadge(hero.race), R::ATLAS_UI_2);
    badge->setPosition(kRaceBadgeX, kRaceY);
    container->addChild(badge);
    auto race = Misc::creatText(container, Misc::getRace(hero.race), kRaceTextX, kRaceY - 1, R::FONT_SIZE_20,
                                R::FONT_COLOR_YELLOWGREEN, kRaceTextWidth, kRaceTextHeight);
    if (race) race->setVAlign(engine::VAlign::Center);
}

std::shared_ptr<engine::TextField> RoleInfoAttribute::valueField(int row, const std::string& text) {
    // With the default fields, row 2 lies at 172 + 2 x 38 = 248.
    const float y = static_cast<float>(picBgY + row * (textHight + place));
    auto field = Misc::creatText(container, text, static_cast<float>(picBgX), y, R::FONT_SIZE_20,
                                 R::FONT_COLOR_YELLOWGREEN, static_cast<float>(textWidth),
                                 static_cast<float>(textHight), "center");
    if (field) field->setVAlign(engine::VAlign::Center);
    return field;
}

std::shared_ptr<engine::TextField> RoleInfoAttribute::addPart(const std::shared_ptr<engine::TextField>& value,
                                                              const std::string& part) {
    // An empty part leaves the value centred alone in its full box.
    if (!value || part.empty()) return nullptr;
    auto green = Misc::creatText(container, part, 0, value->y(), R::FONT_SIZE_20, R::FONT_COLOR_GREEN,
                                 static_cast<float>(textWidth), static_cast<float>(textHight));
    if (!green) return nullptr;
    green->setVAlign(engine::VAlign::Center);
    // The value and its part side by side, the pair centred in the value's box.
    value->setAutoScale(false);
    // Each box holds its text and the field's gutters, or the text wraps.
    const float gutters = 2 * engine::TextLayout::kGutter + 1;
    const float valueWidth = std::ceil(value->textWidth()) + gutters;
    const float partWidth = std::ceil(green->textWidth()) + gutters;
    // For example, widths of 60 and 90 in the 203 wide box at 379 leave 53 spare, so the value
    // starts at 405.5 and the part at 465.5. A pair wider than the box starts at its left edge and
    // runs past the right one.
    const float left = static_cast<float>(picBgX) + std::max(0.f, (static_cast<float>(textWidth) - valueWidth - partWidth) / 2);
    value->setHAlign(engine::HAlign::Left);
    value->setBoxSize(valueWidth, static_cast<float>(textHight));
    value->setX(left);
    green->setBoxSize(partWidth, static_cast<float>(textHight));
    green->setX(left + valueWidth);
    return green;
}

void RoleInfoAttribute::drawRows() {
    const bool doctor = currentHero && currentHero->charType == R::CAREER_DOCTOR;
    for (int k = 0; k < kRows; ++k) {
        auto label = Misc::getImage(k == 2 && doctor ? R::UI_TX_JIAXUE : kLabels[k], R::ATLAS_UI_2);
        // Labels use their own fixed step while values use textHight + place; both are 38 by
        // default, and changing those fields moves only the values and their backgrounds.
        label->setPosition(static_cast<float>(iconX), static_cast<float>(iconY + kLabelStep * k));
        container->addChild(label);
    }
    // Starts at 1 because the level row has no background. The bound keeps a large bgNum within
    // the rows, and each picture is centred on its row's height.
    for (int k = 1; k <= std::min(bgNum, kRows - 1); ++k) {
        auto bg = Misc::getImage(kValueBackground, R::ATLAS_UI_2);
        bg->setPosition(static_cast<float>(picBgX),
                        static_cast<float>(picBgY + k * (textHight + place)) + (static_cast<float>(textHight) - bg->height()) / 2);
        container->addChild(bg);
    }
    // Filled with nulls before the early return, so valueText gives "" for each row of a page
    // without a hero.
    values_.assign(kRows, nullptr);
    if (!currentHero) return;
    const Character& hero = *currentHero;
    // In the picture window the level row shows the "nothing" text instead of a level.
    const std::string level =
        MainData::wStatus() == R::WINDOW_STATUS_PICTURE_HERO ? lang("nothing") : std::to_string(hero.level);
    const std::string texts[kRows] = {level, health_, damage_, armor_, std::to_string(hero.leadership),
                                      number(hero.quickDraw)};
    for (int k = 0; k < kRows; ++k) values_[static_cast<size_t>(k)] = valueField(k, texts[k]);
    // Comes after the value fields exist, since addPart resizes and moves the value it is given.
    healthPart_ = addPart(values_[1], healthPartText_);
    damagePart_ = addPart(values_[2], damagePartText_);
    armorPart_ = addPart(values_[3], armorPartText_);
}

void RoleInfoAttribute::drawDescription() {
    drawUI(kDescriptionLabel, item(kDescriptionLabel));
    if (!currentHero) return;
    const auto prototype = HeroData::pubHeros.get(currentHero->code);
    // Same preference as heroName: the prototype's text first, then the hero's own.
    const std::string& text = prototype ? prototype->description : currentHero->description;
    auto field = Misc::creatText(container, text, kDescX, kDescY, R::FONT_SIZE_18, R::FONT_COLOR_WHITE, kDescWidth,
                                 kDescHeight);
    if (field) {
        field->setAutoScale(true);
        field->setVAlign(engine::VAlign::Center);
    }
}

void RoleInfoAttribute::drawSkills() {
    drawUI(kSkillLabel, item(kSkillLabel));
    skillImgArr.clear();
    if (!currentHero) return;
    const std::vector<std::string> names = currentHero->getSkill();
    // More than one row starts higher. With ten skills, the tenth icon (index 9) falls in column 1
    // of row 1, at x 134 + 56 = 190 and y 633 + 56 = 689.
    const int top = static_cast<int>(names.size()) > kSkillsPerRow ? kSkillYMany : kSkillY;
    for (size_t i = 0; i < names.size(); ++i) {
        auto icon = Misc::getImage(names[i] + "大", R::ATLAS_HERO, true);
        // The index in the name keeps icons apart even when two skills share a name.
        icon->setName("skill" + std::to_string(i) + names[i]);
        icon->setTouchable(true);
        const int column = static_cast<int>(i) % kSkillsPerRow, row = static_cast<int>(i) / kSkillsPerRow;
        icon->setPosition(static_cast<float>(kSkillX + column * kSkillStep), static_cast<float>(top + row * kSkillStep));
        container->addChild(icon);
        skillImgArr.push_back(icon);
    }
    if (skillImgArr.empty()) return;
    // The first skill starts selected; both calls need skillImgArr filled, for the icon and for
    // the text's position.
    setGolw(0);
    showSkillDesc(0);
}

void RoleInfoAttribute::showSkillDesc(int index) {
    // There may be fewer texts than icons; an icon without one leaves the earlier text standing.
    if (!currentHero || index < 0 || index >= static_cast<int>(currentHero->skillDesc.size())) return;
    if (!skillDesc) {
        // Rounds up to whole rows, and the text starts below the last one. Eight skills give y =
        // 658 + 56 + 6 = 720 and a height of 132; ten give 633 + 112 + 6 = 751 and a height of
        // 101. The place is fixed when the field is first made.
        const int rows = (static_cast<int>(skillImgArr.size()) + kSkillsPerRow - 1) / kSkillsPerRow;
        const int top = static_cast<int>(skillImgArr.size()) > kSkillsPerRow ? kSkillYMany : kSkillY;
        const float y = static_cast<float>(top + std::max(rows, 1) * kSkillStep) + kSkillDescGap;
        skillDesc = Misc::creatText(container, "", kSkillDescX, y, R::FONT_SIZE_18, R::FONT_COLOR_WHITE,
                                    kSkillDescWidth, std::max(20.f, kSkillDescBottom - y));
        if (!skillDesc) return;
        skillDesc->setAutoScale(true);
    }
    skillDesc->setText(currentHero->skillDesc[static_cast<size_t>(index)]);
}

void RoleInfoAttribute::setGolw(int index) {
    if (index == glowIndex_ || index < 0 || index >= static_cast<int>(skillImgArr.size())) return;
    // One filter object serves all the icons, so the old icon must lose it before the new one
    // takes it.
    if (glowing_) glowing_->setFilter(nullptr);
    glowing_ = skillImgArr[static_cast<size_t>(index)];
    glowing_->setFilter(glow);
    glowIndex_ = index;
}

void RoleInfoAttribute::drawRaceButton() {
    auto button = Misc::drawBtn(kRaceButtonPicture, item(kRaceButtonPicture));
    button->name = std::string(kRaceButton);
    // The card answers to the name of the picture that takes the touch: the background, else the label.
    if (button->bgImage) {
        button->bgImage->setName(std::string(kRaceButton));
    } else if (button->image) {
        button->image->setName(std::string(kRaceButton));
    }
    addChild(button);
}

std::string RoleInfoAttribute::valueText(int row) const {
    // Covers rows outside the list as well as rows that have no field. The green part is a
    // separate field and is not included.
    if (row < 0 || row >= static_cast<int>(values_.size()) || !values_[static_cast<size_t>(row)]) return "";
    return values_[static_cast<size_t>(row)]->text();
}

std::string RoleInfoAttribute::healthPart() const { return healthPart_ ? healthPart_->text() : ""; }
std::string RoleInfoAttribute::damagePart() const { return damagePart_ ? damagePart_->text() : ""; }
std::string RoleInfoAttribute::armorPart() const { return armorPart_ ? armorPart_->text() : ""; }
