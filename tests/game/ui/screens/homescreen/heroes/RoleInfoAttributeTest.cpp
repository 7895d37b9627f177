/*
 * Builds an attribute page around a hero with fixed base figures, puts it on the stage and reads
 * the drawn rows back as strings. Row 0 is the level, 1 to 3 are health, damage and armour, 4 is
 * leadership and 5 the quick-draw figure. Equipment has to be put on and the battle health set
 * before the page is shown, because its contents are made in one delayed drawing step. Later cases
 * look at that delay itself, at a subclass that takes over the steps, and at a page opened without
 * a hero.
 */
#include "ui/screens/homescreen/heroes/RoleInfoAttribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "dataclass/EquipModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/RoleInfoPageEnv.h"
#include "ui/ParticleBox.h"
#include "ui/UIButton.h"
#include "ui/character/Character.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "utils/LangManager.h"

namespace {

class RoleInfoAttributeTest : public testing_support::RoleInfoPageEnv<RoleInfoAttribute> {
protected:
    // SonGoku at 700 health, 120 damage and 9 % armour before equipment.
    static std::shared_ptr<Hero> plainHero() {
        auto hero = rosterHero("SonGoku", 7, 4);
        // The current, maximum and total health start equal, so a figure other than 700 in a case
        // comes from equipment or from the health handed to the page.
        hero->health = hero->healthMax = hero->healthTotal = 700;
        hero->damage = hero->damageTotal = 120;
        // The armour shown depends on damage as well as on this value: 0.09 gives 8% at 120 damage
        // but 9% at 150, where the product is 13.5.
        hero->base_armor = hero->oldArmor = 0.09;
        return hero;
    }
    static std::shared_ptr<EquipModel> piece(double health, double damage, double armor) {
        // Code and type are the same for every piece, so the cases differ only in the three
        // figures. A figure may be an amount or a fraction of the hero's base.
        auto p = std::make_shared<EquipModel>();
        p->code = "Eyebrow";
        p->equip_type = 1;
        p->health = health;
        p->damage = damage;
        p->armor = armor;
        return p;
    }
    // The page drawn on the stage by itself, as the card draws it.
    std::shared_ptr<RoleInfoAttribute> drawPage(const std::shared_ptr<Character>& hero, std::optional<int> health = {}) {
        // The health is set before the page is shown, so it is in place when the delayed drawing
        // reads it. An empty optional stands for a hero outside battle.
        auto page = std::make_shared<RoleInfoAttribute>(hero);
        page->shownHealth = health;
        return show(page, 2);
    }
};

}  // namespace

// A part is written as "/(base+bonus)" only where the piece adds something to that row; otherwise
// its string is empty. Changing damage alone still moves the armour value from 8% to 9%, yet
// leaves the armour part empty.
TEST_F(RoleInfoAttributeTest, HealthDamageAndArmourWithAndWithoutEquipmentParts) {
    struct Case {
        const char* name;
        std::shared_ptr<EquipModel> worn;
        std::optional<int> health;  // a battle hero's health now
        const char* values[3];      // health, damage, armour
        const char* parts[3];
    };
    // In the fraction case 0.1 of 700 is 70, giving 770, and 0.25 of 120 is 30, giving 150, while
    // 60 and 30 are added as they stand. The armour part reads 8%+4% beside a total of 13% because
    // each percentage is converted by itself. A wounded hero shows "350/700", but with a health
    // part only "350", since the brackets already carry the maximum; at full health the maximum is
    // left out.
    const Case cases[] = {
        {"bare", nullptr, {}, {"700", "120", "8%"}, {"", "", ""}},
        // +60 health, +30 damage and half the base armour: 0.135 x 150 = 20.25 -> 13 %; the base 0.09 x
        // 120 = 10.8 -> 8 %; the part 0.045 x 150 = 6.75 -> 4 %.
        {"all three parts", piece(60, 30, 0.5), {}, {"760", "150", "13%"}, {"/(700+60)", "/(120+30)", "/(8%+4%)"}},
        {"damage part only", piece(0, 30, 0), {}, {"700", "150", "9%"}, {"", "/(120+30)", ""}},
        {"a fraction of the base", piece(0.1, 0.25, 0), {}, {"770", "150", "9%"}, {"/(700+70)", "/(120+30)", ""}},
        {"wounded", nullptr, 350, {"350/700", "120", "8%"}, {"", "", ""}},
        {"wounded with a health part", piece(60, 0, 0), 350, {"350", "120", "8%"}, {"/(700+60)", "", ""}},
        {"at full health in battle", nullptr, 700, {"700", "120", "8%"}, {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new hero, because putting on a piece changes the totals and would
        // carry over into the next case.
        auto hero = plainHero();
        if (c.worn) {
            // A refused piece would leave the bare figures and make the later mismatches
            // misleading, so the case stops here.
            ASSERT_TRUE(hero->takeEquip(c.worn));
        }
        auto page = drawPage(hero, c.health);
        ASSERT_TRUE(page->isDrawn());
        EXPECT_EQ(page->valueText(1), c.values[0]);
        EXPECT_EQ(page->valueText(2), c.values[1]);
        EXPECT_EQ(page->valueText(3), c.values[2]);
        EXPECT_EQ(page->healthPart(), c.parts[0]);
        EXPECT_EQ(page->damagePart(), c.parts[1]);
        EXPECT_EQ(page->armorPart(), c.parts[2]);
        // Leadership comes with the roster hero and is not set by the fixture, so the expected
        // text is taken from the hero itself.
        EXPECT_EQ(page->valueText(4), std::to_string(hero->leadership));
        EXPECT_EQ(page->valueText(5), "0.48");  // quickDraw of the table
    }
}

// The page gives out its values only as strings, so the two text fields are found on the stage by
// their text and then compared by position and colour.
TEST_F(RoleInfoAttributeTest, AGreenPartStandsRightBesideItsValueInTheValuesBox) {
    auto hero = plainHero();
    hero->takeEquip(piece(60, 30, 0.5));
    auto page = drawPage(hero);
    for (const auto& [value, part] : {std::pair{"760", "/(700+60)"}, std::pair{"150", "/(120+30)"}}) {
        std::shared_ptr<engine::TextField> v, g;
        // The cast drops whatever is not a text field. If several fields held the same text, the
        // last one found would be used.
        for (const auto& node : stage().findAll("")) {
            auto field = std::dynamic_pointer_cast<engine::TextField>(node);
            if (field && field->text() == value) v = field;
            if (field && field->text() == part) g = field;
        }
        // Both pointers are dereferenced below, so a missing field has to end the test here.
        ASSERT_TRUE(v && g) << value;
        EXPECT_EQ(g->colour(), R::FONT_COLOR_GREEN);
        // The part starts exactly where the value's box ends, so its place moves with the width of
        // the value.
        EXPECT_FLOAT_EQ(g->x(), v->x() + v->boxWidth());
        EXPECT_GE(v->x(), page->picBgX);
        // The right limit is 379 + 203 = 582 with the page's default box, plus one pixel of
        // tolerance.
        EXPECT_LE(g->x() + g->boxWidth(), page->picBgX + page->textWidth + 1);
    }
}

// Two conditions must hold together, and each character here fails one of them: the first is a
// Hero on the enemy side, the second is friendly but a plain Character. The level is shown for
// both.
TEST_F(RoleInfoAttributeTest, OnlyAFriendlyHeroShowsHealthDamageAndArmour) {
    auto enemy = plainHero();
    enemy->allegiance = R::ALLEGIANCE_ENEMY;
    auto other = std::make_shared<Character>(Character::kNoGround);
    other->code = "SonGoku";
    other->allegiance = R::ALLEGIANCE_FRIEND;
    other->health = 500;
    other->level = 5;
    // The list in braces needs a single element type, so the Hero pointer is cast to its base
    // first.
    for (const auto& who : {std::static_pointer_cast<Character>(enemy), other}) {
        auto page = drawPage(who);
        for (int row : {1, 2, 3}) EXPECT_EQ(page->valueText(row), "") << row;
        EXPECT_EQ(page->valueText(0), "5");
    }
}

TEST_F(RoleInfoAttributeTest, LabelsNameAndRaceFollowTheHero) {
    auto hero = plainHero();
    auto page = drawPage(hero);
    // The lambda captures the page variable by reference, so after the variable is given a new
    // page it searches that one. A label is found by its place, not its name: row 2, for instance,
    // is at x 296 and y 182 + 38 x 2 = 258. With no child there the result is empty and the
    // comparison fails.
    auto labelAt = [&](int row) -> std::string {
        for (int i = 0; i < page->container->numChildren(); ++i) {
            auto child = page->container->getChildAt(i);
            if (child->x() == RoleInfoAttribute::iconX && child->y() == RoleInfoAttribute::iconY + 38 * row)
                return child->name();
        }
        return "";
    };
    const std::vector<std::string> labels{"tx_dengji", "tx_shengming", "tx_gongji", "tx_shanghaididang",
                                          "tx_lingdaoli", "tx_minjie"};
    for (int row = 0; row < 6; ++row) EXPECT_EQ(labelAt(row), labels[static_cast<size_t>(row)]) << row;
    EXPECT_TRUE(testing_support::showsText(*page->container, "孙悟空"));
    EXPECT_TRUE(testing_support::showsText(*page->container, LangManager::lang("race_god")));
    EXPECT_TRUE(page->container->getChildByName("icon_xian"));
    EXPECT_TRUE(testing_support::showsText(*page->container, "齐天大圣，神通广大，一条金箍棒打遍天下。"));
    // This lookup goes through the page and yields a game object, which is why it can be cast to a
    // button; the lookups on the container yield display objects.
    auto race = page->getChildByName("race");
    ASSERT_TRUE(race);
    EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(race)->bgImage);
    EXPECT_EQ(std::dynamic_pointer_cast<UIButton>(race)->bgImage->name(), "race");

    // A healer's damage row is its heal.
    auto doctor = plainHero();
    doctor->charType = std::string(R::CAREER_DOCTOR);
    doctor->race = "monster";
    // The page is built again after each change to the hero, because label and race icon are
    // chosen while drawing.
    page = drawPage(doctor);
    EXPECT_EQ(labelAt(2), "tx_jiaxue");
    EXPECT_TRUE(page->container->getChildByName("icon_yao"));
    EXPECT_TRUE(testing_support::showsText(*page->container, LangManager::lang("race_monster")));
    // Any other race is shown as human.
    doctor->race = "beastkind";
    page = drawPage(doctor);
    EXPECT_TRUE(page->container->getChildByName("icon_ling"));
    EXPECT_TRUE(testing_support::showsText(*page->container, LangManager::lang("race_human")));
}

// The box takes its quality from level_type, so 4 gives quality 4. A code with no picture still
// yields a box with a portrait object, only of width 0, so callers need no null check for it.
TEST_F(RoleInfoAttributeTest, ThePortraitComesFromEitherBigAtlas) {
    Character first, second, none;
    first.code = "SonGoku";
    first.level_type = 4;
    second.code = "BlackBear";
    second.level_type = 9;
    none.code = "NoSuchHero";
    auto box = RoleInfoAttribute::bigPortrait(first);
    EXPECT_EQ(box->boxType(), ParticleBox::TYPE_BIG);
    EXPECT_EQ(box->quality(), 4);
    EXPECT_FLOAT_EQ(box->portrait()->width(), 176);
    EXPECT_EQ(box->portrait()->name(), "SonGoku");
    EXPECT_GT(RoleInfoAttribute::bigPortrait(second)->portrait()->width(), 0);
    EXPECT_FLOAT_EQ(RoleInfoAttribute::bigPortrait(none)->portrait()->width(), 0);
}

TEST_F(RoleInfoAttributeTest, TheFirstSkillGlowsAndAGlowingSkillStaysAsItIs) {
    auto hero = plainHero();
    auto page = drawPage(hero);
    // There is one icon for each skill text, and the same index is used for both, which is what
    // lets a chosen icon find its text.
    ASSERT_EQ(page->skillImgArr.size(), hero->skillDesc.size());
    ASSERT_GE(page->skillImgArr.size(), 2u);
    for (size_t i = 0; i < page->skillImgArr.size(); ++i) {
        const auto& icon = page->skillImgArr[i];
        EXPECT_TRUE(icon->touchable());
        EXPECT_FLOAT_EQ(icon->y(), RoleInfoAttribute::kSkillY);
        // The icons stand in one row, a fixed step apart. This holds up to eight skills; a longer
        // list starts higher and wraps.
        EXPECT_FLOAT_EQ(icon->x(), RoleInfoAttribute::kSkillX + RoleInfoAttribute::kSkillStep * static_cast<float>(i));
    }
    EXPECT_EQ(page->glowingSkill(), 0);
    // The page owns one glow filter and hands it to the chosen icon, so comparing pointers is
    // enough to tell which icon is lit.
    EXPECT_EQ(page->skillImgArr[0]->filter(), page->glow);
    // Choosing the lit icon again must not switch it off.
    page->setGolw(0);
    EXPECT_EQ(page->skillImgArr[0]->filter(), page->glow);
    // Indexes past the end or below zero are ignored by both the glow and the text, so the first
    // skill stays chosen.
    page->setGolw(99);
    page->showSkillDesc(99);
    page->showSkillDesc(-1);
    EXPECT_EQ(page->glowingSkill(), 0);
    EXPECT_EQ(page->skillDesc->text(), hero->skillDesc[0]);

    // No skills: no icons, no text.
    auto plain = std::make_shared<Hero>();
    plain->code = "SonGoku";
    page = drawPage(plain);
    EXPECT_TRUE(page->skillImgArr.empty());
    EXPECT_FALSE(page->skillDesc);
    EXPECT_EQ(page->glowingSkill(), -1);
}

TEST_F(RoleInfoAttributeTest, ThePageDrawsTenMillisecondsAfterJoiningTheStage) {
    // The page is added by hand here, because the helper that shows pages also lets time pass and
    // would hide the moment between joining and drawing.
    auto page = std::make_shared<RoleInfoAttribute>(plainHero());
    home()->container->addChild(page->container);
    pages_.push_back(page);
    EXPECT_TRUE(RoleInfoAttribute::layoutInfo);
    EXPECT_FALSE(page->isDrawn());
    frames(1);
    EXPECT_TRUE(page->isDrawn());

    // Gone before its time: nothing is drawn, and nothing fails.
    auto early = std::make_shared<RoleInfoAttribute>(plainHero());
    home()->container->addChild(early->container);
    early->dispose();
    // Once the test lets go of its own pointer, only something like the pending draw timer could
    // still hold the page. The weak pointer being empty after the draw time shows that disposal
    // released it.
    std::weak_ptr<RoleInfoAttribute> gone = early;
    early.reset();
    frames(2);
    EXPECT_FALSE(gone.lock());
}

// The monster card of the handbooks is a kind of this page: it keeps these fields and replaces the
// four overridable steps.
TEST_F(RoleInfoAttributeTest, TheMonsterCardsStepsAndFieldsHoldTheirValues) {
    // Records the order in which the steps run. The base starts only onAdded; this override calls
    // layout, which calls gethero and then addHeroInfo, so replacing a step also means calling the
    // ones after it.
    class MonsterCard : public RoleInfoAttribute {
    public:
        using RoleInfoAttribute::RoleInfoAttribute;
        std::vector<std::string> steps;
        void onAdded() override {
            steps.push_back("onAdded");
            // The override does not call the base onAdded, so it has to fetch the page layout
            // itself.
            layoutInfo = PageLayout::gamePageLayout(R::PAGE_ROLEINFOATTRIBUTE);
            layout();
        }
        void layout() override {
            steps.push_back("layout");
            gethero();
            addHeroInfo();
        }
        void gethero() override { steps.push_back("gethero"); }
        void addHeroInfo() override { steps.push_back("addHeroInfo"); }
    };
    auto hero = plainHero();
    // This page is never put on a stage, so the checks see the values set at construction. The
    // glow exists already, while picture, skill text and icons are still empty.
    RoleInfoAttribute base(hero);
    EXPECT_EQ(base.picBgX, 379);
    EXPECT_EQ(base.picBgY, 172);
    EXPECT_EQ(base.textWidth, 203);
    EXPECT_EQ(base.textHight, 38);
    EXPECT_EQ(base.place, 0);
    EXPECT_EQ(RoleInfoAttribute::iconX, 296);
    EXPECT_EQ(RoleInfoAttribute::iconY, 182);
    EXPECT_FALSE(base.pic);
    EXPECT_FALSE(base.skillDesc);
    EXPECT_TRUE(base.skillImgArr.empty());
    ASSERT_TRUE(base.glow);
    EXPECT_EQ(base.glow->colour(), 0xFFFF00u);
    EXPECT_EQ(base.currentHero, hero);
    EXPECT_EQ(base.bgNum, 5);

    auto card = std::make_shared<MonsterCard>(hero);
    // Set before the card joins the stage, because onAdded runs inside addChild: the steps are
    // checked right after it without a frame passing.
    card->bgNum = 4;
    home()->container->addChild(card->container);
    EXPECT_EQ(card->steps, (std::vector<std::string>{"onAdded", "layout", "gethero", "addHeroInfo"}));
    EXPECT_TRUE(RoleInfoAttribute::layoutInfo);
    // Time passes the point at which the base page would draw. The count staying at four shows
    // that no delayed drawing runs beside the override.
    frames(2);
    EXPECT_EQ(card->steps.size(), 4u);
    card->dispose();
}

// The page is opened through the window status and not built by the test, so no hero is handed to
// it. Labels and race button are still drawn, while the values stay empty and no skill icon is
// made.
TEST_F(RoleInfoAttributeTest, WithoutAHeroThePageDrawsItsFrameOnly) {
    MainData::setWStatus(R::WINDOW_STATUS_ROLEINFOATTRIBUTE);
    // The frames cover both the opening of the window and the page's own drawing delay.
    frames(3);
    auto page = std::dynamic_pointer_cast<RoleInfoAttribute>(home()->currentWindow);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isDrawn());
    EXPECT_FALSE(page->currentHero);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(page->valueText(row), "");
    EXPECT_TRUE(page->skillImgArr.empty());
    EXPECT_TRUE(page->container->getChildByName("tx_dengji"));
    EXPECT_TRUE(page->getChildByName("race"));
}
