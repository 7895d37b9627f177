/*
 * Draws single hero rows outside any list and checks what ends up in them: texts, colours, places
 * and the names a touch would report. hero() makes a hero with fixed figures, row() wraps it in a
 * ListRecord and calls TestRow::drawSelf(), which runs the shared drawing and the tick, and the
 * tests then read the finished row. The pictures come from atlases that SetUp() installs with
 * known names and sizes, so coordinates that follow from a picture's size hold only for those. A
 * prototype for SonGoku is registered as well, because a hero without its own name takes it from
 * there.
 */
#include "ui/screens/homescreen/drawItem/CharacterBaseListItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/HeroData.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "support/UiTestEnv.h"
#include "ui/Misc.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"

namespace {

// A hero whose skills are given outright.
class SkilledHero : public Hero {
public:
    std::vector<std::string> skills;
    std::vector<std::string> getSkill() override { return skills; }
};

// The smallest complete row: the common drawing plus the tick, whose image is kept because the
// tests need to ask it for visibility and place.
class TestRow : public CharacterBaseListItem {
public:
    void drawSelf(const ListRecord& data, const std::vector<int>* recordSelects) override {
        if (const auto* h = data.as<std::shared_ptr<Hero>>()) drawCommon(*h);
        tick = drawSelectBox(recordSelects);
    }
    std::shared_ptr<engine::Image> tick;
};

class CharacterBaseListItemTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        installAtlas("ui_1", {{"btn_infobox", 572, 124}, {"bg_charactername", 90, 24}});
        installAtlas("ui_2", {{"bg_headbase", 92, 92},       {"bg_headbigwhite", 178, 178}, {"bg_headbiggreen", 178, 178},
                              {"bg_headbigblue", 178, 178},  {"bg_headbigpurple", 178, 178},
                              {"bg_headbigorange", 178, 178}, {"bg_headbiggold", 178, 178},
                              {"头像等级图标LV", 22, 18},     {"名字黑底框", 210, 30},
                              {"种族底图", 48, 48},           {"icon_human_s", 40, 40},
                              {"icon_god_s", 40, 40},         {"生命属性图标", 26, 26},
                              {"攻击属性图标", 26, 26},       {"bg_checkbox", 36, 36},
                              {"mp_select", 36, 36}});
        installAtlas("HeroAtlasTexture", {{"SonGoku", 60, 60}, {"嗜血", 36, 36}, {"医疗", 36, 36}, {"闪避", 36, 36},
                                          {"击退", 36, 36}, {"暴怒", 36, 36}, {"反奸", 36, 36}, {"定身术", 36, 36}});
        auto proto = std::make_shared<Hero>();
        proto->code = "SonGoku";
        proto->cname = "孙悟空";
        HeroData::pubHeros.put("SonGoku", proto);
    }

    static std::shared_ptr<SkilledHero> hero(int id, int quality = 3) {
        auto h = std::make_shared<SkilledHero>();
        h->id = id;
        h->code = "SonGoku";
        h->cname = "";  // the name comes from the prototype
        h->level = 12;
        h->level_type = quality;
        h->race = "human";
        h->health = 340;
        h->damage = 57;
        return h;
    }
    // The parameter is a Hero pointer, and that matters: std::any matches the exact stored type,
    // so a SkilledHero pointer put in directly would not be found by drawSelf() and no hero would
    // be drawn. The picks are passed by address and live only for this call, so a row must use
    // them while drawing and not keep the pointer.
    static std::shared_ptr<TestRow> row(const std::shared_ptr<Hero>& h, const std::vector<int>& picks = {}) {
        auto r = std::make_shared<TestRow>();
        r->drawSelf({std::to_string(h->id), std::any(h)}, &picks);
        return r;
    }
};

}  // namespace

TEST_F(CharacterBaseListItemTest, ShowsAtMostTheFirstFiveSkillsInTheirOrder) {
    auto h = hero(4);
    h->skills = {"嗜血", "医疗", "闪避", "击退", "暴怒", "反奸", "定身术"};
    auto r = row(h);
    ASSERT_EQ(r->skillIcons().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r->skillIcons()[i]->name(), h->skills[i]);
        // Icons are 37 apart starting at 123, so the five stand at 123, 160, 197, 234 and 271.
        EXPECT_FLOAT_EQ(r->skillIcons()[i]->x(), 123 + static_cast<float>(i) * 37);
        EXPECT_FLOAT_EQ(r->skillIcons()[i]->y(), 80);
    }
    h->skills = {"医疗"};
    EXPECT_EQ(row(h)->skillIcons().size(), 1u);
    h->skills = {};
    EXPECT_TRUE(row(h)->skillIcons().empty());
}

// Green marks the figure the equipment raises, and only that one.
TEST_F(CharacterBaseListItemTest, AFigureIsGreenOnlyWhenTheEquipmentAddsToIt) {
    struct Case {
        int health, damage;
        std::uint32_t healthColour, damageColour;
    };
    // All four mixes of raised and unraised figures, then a case with bonuses below zero, which
    // must not turn green: what counts is a bonus above 0, not just a difference.
    const Case cases[] = {
        {0, 0, R::FONT_COLOR_YELLOWGREEN, R::FONT_COLOR_YELLOWGREEN},
        {0, 18, R::FONT_COLOR_YELLOWGREEN, R::FONT_COLOR_GREEN},
        {40, 0, R::FONT_COLOR_GREEN, R::FONT_COLOR_YELLOWGREEN},
        {40, 18, R::FONT_COLOR_GREEN, R::FONT_COLOR_GREEN},
        {-5, -1, R::FONT_COLOR_YELLOWGREEN, R::FONT_COLOR_YELLOWGREEN},
    };
    for (const auto& c : cases) {
        auto h = hero(1);
        h->equipBuff->health = c.health;
        h->equipBuff->damage = c.damage;
        auto r = row(h);
        SCOPED_TRACE(std::to_string(c.health) + "/" + std::to_string(c.damage));
        EXPECT_EQ(r->healthText()->colour(), c.healthColour);
        EXPECT_EQ(r->damageText()->colour(), c.damageColour);
        // The bonus changes the colour and not the number: with a health bonus of 40 the text is
        // still the hero's own 340.
        EXPECT_EQ(r->healthText()->text(), "340");
        EXPECT_EQ(r->damageText()->text(), "57");
        // Right of their icons, four points higher.
        EXPECT_FLOAT_EQ(r->healthText()->x(), 123 + 26);
        EXPECT_FLOAT_EQ(r->healthText()->y(), 51);
        EXPECT_FLOAT_EQ(r->damageText()->x(), 220 + 26);
    }
}

TEST_F(CharacterBaseListItemTest, FrameAndLevelColourFollowTheQuality) {
    const std::uint32_t colours[] = {R::FONT_COLOR_WHITE,  R::FONT_COLOR_GREEN,  R::FONT_COLOR_BLUE,
                                     R::FONT_COLOR_PURPLE, R::FONT_COLOR_ORANGE, R::FONT_COLOR_GOLDEN};
    for (int quality = 1; quality <= 6; ++quality) {
        auto r = row(hero(1, quality));
        // Qualities count from 1 and the tables from 0, so quality 1 uses entry 0 and quality 6
        // the last, entry 5.
        EXPECT_EQ(r->frameBox()->frame()->texture(), ParticleBox::textures[quality - 1]) << quality;
        EXPECT_EQ(r->levelText()->colour(), colours[quality - 1]) << quality;
        EXPECT_EQ(r->levelText()->text(), "12");
    }
    // Quality 9 has no entry of its own and falls back to the first frame and to white, instead of
    // reading past the end of the tables.
    auto odd = row(hero(1, 9));
    EXPECT_EQ(odd->frameBox()->frame()->texture(), ParticleBox::textures[0]);
    EXPECT_EQ(odd->levelText()->colour(), R::FONT_COLOR_WHITE);
}

TEST_F(CharacterBaseListItemTest, DrawsTheStandardRowInItsPlaces) {
    auto r = row(hero(31, 6));
    EXPECT_EQ(r->name, "bg_31");
    EXPECT_EQ(r->background()->name(), "bg_31");
    // Index 0 puts the background beneath everything else; higher up it would cover parts of the
    // row and take their touches.
    EXPECT_EQ(r->container->getChildIndex(r->background().get()), 0);
    EXPECT_FLOAT_EQ(r->frameBox()->x(), 21);
    EXPECT_FLOAT_EQ(r->frameBox()->y(), 18);
    EXPECT_EQ(r->frameBox()->quality(), 6);
    EXPECT_EQ(r->nameText()->text(), "孙悟空");
    EXPECT_FLOAT_EQ(r->nameText()->x(), 164);
    EXPECT_FLOAT_EQ(r->nameText()->y(), 17);
    EXPECT_FLOAT_EQ(r->nameText()->width(), 169);
    EXPECT_FLOAT_EQ(r->levelText()->x(), 21 + 36);
    EXPECT_FLOAT_EQ(r->levelText()->y(), 18 + 65);
    auto icon = r->container->getChildByName("icon_human_s");
    ASSERT_TRUE(icon);
    EXPECT_FLOAT_EQ(icon->x(), 126 + 4);
    EXPECT_FLOAT_EQ(icon->y(), 12 + 4);
    // A dragon gets the god icon; the atlases installed here hold no dragon picture.
    auto god = hero(32);
    god->race = "dragon";
    EXPECT_TRUE(row(god)->container->getChildByName("icon_god_s"));
}

// The three names a touch on the row can report.
TEST_F(CharacterBaseListItemTest, ATouchReportsTheHeadTheHeroCodeOnTheFrameOrTheBackground) {
    auto r = row(hero(8));
    auto& c = *r->container;
    auto nameAt = [&c](float x, float y) {
        auto* hit = c.hitTest({x, y});
        return hit ? hit->name() : std::string("(none)");
    };
    // The portrait (60 x 60) covers the middle of the frame at (21, 18); its border is the frame's.
    EXPECT_EQ(nameAt(21 + 46, 18 + 50), "head8");
    // The frame is 92 wide and the portrait 60, which leaves a border of 16: offsets 4 and 88 fall
    // outside the portrait's 16 to 76 and still inside the frame.
    EXPECT_EQ(nameAt(21 + 4, 18 + 4), "SonGoku");
    EXPECT_EQ(nameAt(21 + 88, 18 + 88), "SonGoku");
    EXPECT_EQ(nameAt(400, 20), "bg_8");
    EXPECT_EQ(nameAt(300, 110), "bg_8");
}

TEST_F(CharacterBaseListItemTest, TheTickShowsWhenTheIdIsPicked) {
    auto picked = row(hero(5), {3, 5});
    ASSERT_TRUE(picked->tick);
    EXPECT_EQ(picked->tick->name(), "enter");
    EXPECT_TRUE(picked->tick->visible());
    EXPECT_FLOAT_EQ(picked->tick->x(), 490);
    EXPECT_FLOAT_EQ(picked->tick->y(), 42);
    // An unpicked row still has its tick image, only hidden, so it can be asked for visibility.
    EXPECT_FALSE(row(hero(6), {3, 5})->tick->visible());
    EXPECT_FALSE(row(hero(5))->tick->visible());
}

TEST_F(CharacterBaseListItemTest, AHeroWithoutAPortraitLeavesAnEmptyFrame) {
    auto h = hero(2);
    h->code = "Nobody";
    auto r = row(h);
    // With no portrait in the atlas under this code the frame's name is empty instead of the hero
    // code, yet it keeps its 92 points of width, so the row's layout holds.
    EXPECT_EQ(r->frameBox()->frame()->name(), "");
    EXPECT_FLOAT_EQ(r->frameBox()->frame()->width(), 92);
    EXPECT_EQ(r->frameBox()->portrait()->name(), "head2");
    EXPECT_EQ(r->nameText()->text(), "");
}

TEST_F(CharacterBaseListItemTest, ADimmedBackgroundIsTheSameTouchTargetDrawnDarker) {
    auto plain = CharacterBaseListItem::makeBackground("4", false);
    auto dark = CharacterBaseListItem::makeBackground("4", true);
    EXPECT_EQ(dark->name(), "bg_4");
    EXPECT_TRUE(dark->touchable());
    EXPECT_FALSE(CharacterBaseListItem::isDimmed(*plain));
    EXPECT_TRUE(CharacterBaseListItem::isDimmed(*dark));
    // Every dimmed background shares one filter, so its darker copy is made once.
    EXPECT_EQ(dark->filter(), CharacterBaseListItem::makeBackground("5", true)->filter());
}
