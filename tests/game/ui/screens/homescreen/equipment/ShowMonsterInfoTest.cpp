/*
 * Checks the card that shows one monster: an attribute page, an attack chart and a move chart,
 * which swipes bring up in a ring. A test builds a monster with unit, shows it with open, then
 * swipes and reads currentPanel, attributePage and rangePage. The pages are replaced as the panel
 * changes, so pointers to them are fetched again after a swipe. Only one card can be open at a
 * time, so the loops close theirs before the next case. Some tests take monsters from the loaded
 * game data instead and need that data to hold a boss and at least one record.
 */
#include "ui/screens/homescreen/equipment/ShowMonsterInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/MainData.h"
#include "engine/Quad.h"
#include "engine/QuadBatch.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/HeroCardTestEnv.h"
#include "ui/character/CharacterBuff.h"
#include "ui/character/monsters/Monster.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/equipment/IllustratedMosterInfo.h"
#include "ui/screens/homescreen/equipment/IllustratedScroll.h"
#include "ui/screens/homescreen/equipment/MonsterAttackRange.h"
#include "ui/screens/homescreen/equipment/MonsterMovesRange.h"
#include "utils/LangManager.h"

namespace {

// Nine rows of nine unlit squares, the size of the board. Tests copy it and light single rows.
const std::vector<std::string> kNine(9, ".........");

// Runs the rows through the game's own setRange, so the tests use cells in the same form as parsed
// patterns. The result is shared and const because that is how a character holds attackPos and
// movePos.
std::shared_ptr<const Character::Cells> cells(const std::vector<std::string>& rows) {
    std::vector<Cell> out;
    CharacterBaseData::setRange(rows, out);
    return std::make_shared<const Character::Cells>(std::move(out));
}

// Supplies a monster with known values and a reader for the charts; the home screen, frames and
// swipes come from the environment beneath.
class ShowMonsterInfoTest : public testing_support::HeroCardTestEnv {
protected:
    // Each call makes a fresh monster, so a test may change its fields without touching another.
    // With no argument no buff is set, and the monster has no skills.
    static std::shared_ptr<Monster> unit(int skills = 0) {
        auto m = std::make_shared<Monster>();
        m->code = "Ghost";
        m->cname = "小鬼";
        m->race = "monster";
        m->charType = std::string(R::CAREER_MELEE);
        m->health = m->healthMax = 300;
        m->damage = 40;
        m->base_armor = 0.25;
        m->description = "山中的小鬼";
        m->buff = std::make_shared<CharacterBuff>();
        auto& b = *m->buff;
        // In getSkill's order, as many as asked.
        double* values[] = {&b.buff_bloodLust,    &b.buff_miss,        &b.buff_healthRecovery,
                            &b.buff_nextToDamage, &b.buff_helpDamage,  &b.buff_helpedArmor,
                            &b.buff_outNumbered,  &b.buff_armorVsMelee, &b.buff_armorVsRanged};
        // A buff above zero counts as one skill, so unit(3) sets the first three entries of the
        // table and getSkill returns three names. The bound of 9 is the length of the table.
        for (int i = 0; i < skills && i < 9; ++i) *values[i] = 0.1;
        std::vector<std::string> attack = kNine;
        // Only the first row is lit, in columns 3, 4 and 5, so a chart drawn upside down or
        // shifted sideways gives other corners.
        attack[0] = "...XXX...";
        m->attackPos = cells(attack);
        m->movePos = cells({"....X....", "....X...."});
        return m;
    }
    // Returns null when show refuses. The three frames run before anyone reads the pages, which
    // the tests do straight after this call.
    std::shared_ptr<ShowMonsterInfo> open(const std::shared_ptr<Character>& u) {
        auto card = ShowMonsterInfo::show(u);
        frames(3);
        return card;
    }
    // The top-left corners of a chart's lit squares.
    // The chart draws one red square for each of them.
    static std::vector<std::pair<float, float>> lit(const MonsterAttackRange& chart) {
        std::vector<std::pair<float, float>> out;
        for (const auto& p : chart.litSquares()) out.emplace_back(p.x, p.y);
        const auto& sprite = chart.rangeSprite();
        EXPECT_TRUE(sprite);
        int quads = 0;
        // EXPECT_TRUE does not end the function, so the loop tests sprite again before using it.
        // Children that are not quad batches are passed over.
        for (int i = 0; sprite && i < sprite->numChildren(); ++i)
            if (auto batch = std::dynamic_pointer_cast<engine::QuadBatch>(sprite->getChildAt(i))) {
                quads += batch->numQuads();
                EXPECT_FLOAT_EQ(batch->x(), MonsterAttackRange::kCentreX);
                EXPECT_FLOAT_EQ(batch->y(), MonsterAttackRange::kCentreY);
            }
        // Ties the two sources together: the corners come from litSquares, while the quads are
        // what is really drawn. A square computed but not drawn, or drawn twice, breaks the
        // equality.
        EXPECT_EQ(quads, static_cast<int>(out.size()));
        return out;
    }
};

}  // namespace

TEST_F(ShowMonsterInfoTest, TheAttributePageShowsTheUnitsValues) {
    struct Case {
        int health, max, damage;
        double armor;
        std::string healthText, armorText;
    };
    // The armour text is worked out from whole points of damage. For 40 and 0.25 it is 10 / 40, or
    // 25%; for 7 and 0.33 the 2.31 drops to 2, and 2 / 7 rounds to 29% instead of 33%. With a
    // damage of 0 there is nothing to divide by, and the text is 0%.
    const Case cases[] = {
        {300, 300, 40, 0.25, "300/300", "25%"},
        {120, 300, 40, 0.25, "120/300", "25%"},  // a wounded battle monster
        {300, 300, 0, 0.5, "300/300", "0%"},     // no damage: no defence
        {300, 300, 7, 0.33, "300/300", "29%"},   // floor(2.31) / 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.healthText + " " + c.armorText);
        auto m = unit(1);
        m->health = c.health;
        m->healthMax = c.max;
        m->damage = c.damage;
        m->base_armor = c.armor;
        auto card = open(m);
        ASSERT_TRUE(card && card->attributePage);
        const auto& page = *card->attributePage;
        EXPECT_EQ(page.name, "illustratedMoster");
        // Row 0 reads the \"nothing\" text although this unit has a skill; skills appear as icons,
        // not in this row.
        EXPECT_EQ(page.valueText(0), LangManager::lang("nothing"));
        EXPECT_EQ(page.valueText(1), c.healthText);
        EXPECT_EQ(page.valueText(2), std::to_string(c.damage));
        EXPECT_EQ(page.valueText(3), c.armorText);
        EXPECT_EQ(page.nameText()->text(), "小鬼");
        EXPECT_EQ(page.raceText()->text(), LangManager::lang("race_monster"));
        EXPECT_EQ(page.descriptionText()->text(), "山中的小鬼");
        // The next show would return null while this card is up, so it is closed and given two
        // frames to leave.
        card->onCloseClick();
        frames(2);
    }
    // Any other race shows the human text.
    auto m = unit();
    m->race = "ghost";
    auto card = open(m);
    EXPECT_EQ(card->attributePage->raceText()->text(), LangManager::lang("race_human"));
    // A unit without skills gets neither icons nor a description field, so skillDesc is null here
    // and must be tested before use.
    EXPECT_TRUE(card->attributePage->skillImgArr.empty());
    EXPECT_FALSE(card->attributePage->skillDesc);
}

TEST_F(ShowMonsterInfoTest, TheSkillRowsAndTheirLayout) {
    struct Case {
        int skills;
        float top;
    };
    const float base = IllustratedMosterInfo::kSkillY;
    // Eight icons fill one row. The ninth starts a second, and the whole block moves up by 25 to
    // make room: icon 8 then stands in column 0 at base - 25 + 56, which is base + 31.
    const Case cases[] = {{1, base}, {8, base}, {9, base - 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skills);
        auto m = unit(c.skills);
        auto card = open(m);
        const auto& icons = card->attributePage->skillImgArr;
        ASSERT_EQ(icons.size(), static_cast<size_t>(c.skills));
        const auto names = m->getSkill();
        for (size_t i = 0; i < icons.size(); ++i) {
            // The name carries the index and then the skill's name. A press reads the index back
            // out of it, so its form matters beyond this check.
            EXPECT_EQ(icons[i]->name(), "skill" + std::to_string(i) + names[i]);
            const float column = static_cast<float>(i % 8), row = static_cast<float>(i / 8);
            EXPECT_FLOAT_EQ(icons[i]->x(), IllustratedMosterInfo::kSkillX + column * (52 + 8));
            EXPECT_FLOAT_EQ(icons[i]->y(), c.top + row * (52 + 4));
        }
        // The first skill glows, its text under the icons.
        EXPECT_EQ(icons[0]->filter(), card->attributePage->glow);
        ASSERT_TRUE(card->attributePage->skillDesc);
        EXPECT_EQ(card->attributePage->skillDesc->text(), m->skillDesc[0]);
        // The last icon is in the lowest row, so clearing it clears them all, with one row or with
        // two.
        EXPECT_GT(card->attributePage->skillDesc->y(), icons.back()->y() + icons.back()->height());
        card->onCloseClick();
        frames(2);
    }
}

// Selection comes on touch down; the glow moves, a second press on the glowing icon changes
// nothing; an index of two digits is read whole.
TEST_F(ShowMonsterInfoTest, ASkillIsSelectedOnTouchDown) {
    auto m = unit(3);
    auto card = open(m);
    auto& page = *card->attributePage;
    // Only a press, with no release yet: the checks below would fail if selection waited for the
    // finger to lift.
    stage().press(testing_support::TestStage::centreOf(*page.skillImgArr[2]));
    EXPECT_EQ(page.prevIndex, 2);
    EXPECT_EQ(page.skillImgArr[2]->filter(), page.glow);
    EXPECT_FALSE(page.skillImgArr[0]->filter());
    EXPECT_EQ(page.skillDesc->text(), m->skillDesc[2]);
    stage().release(testing_support::TestStage::centreOf(*page.skillImgArr[2]));
    // Selecting the skill that already glows must not switch its glow off.
    page.set_Golw(2);
    EXPECT_EQ(page.skillImgArr[2]->filter(), page.glow);
    // Index 12 is read as 12, and there is no such skill: nothing moves.
    page.skillImgArr[1]->setName("skill12嗜血");
    stage().press(testing_support::TestStage::centreOf(*page.skillImgArr[1]));
    // Had only the first digit been read, the index would be 1, which this unit does have, and
    // prevIndex would have changed to 1. Staying at 2 shows that both digits were used.
    EXPECT_EQ(page.prevIndex, 2);
    stage().release(testing_support::TestStage::centreOf(*page.skillImgArr[1]));
}

// A 9-row pattern whose first row is "...XXX..." lights the three middle squares of the bottom row;
// the move pattern of two rows counts as nine.
TEST_F(ShowMonsterInfoTest, TheChartsLightTheirPatternsFacingDown) {
    auto card = open(unit());
    // A swipe to the left goes one panel on: 0 is the attributes, 1 the attack chart, 2 the move
    // chart.
    swipe(-60);
    ASSERT_EQ(card->currentPanel, 1);
    ASSERT_TRUE(card->rangePage);
    // Both charts are held in rangePage, and the move chart is a subclass of the attack chart. The
    // cast is what tells them apart.
    EXPECT_FALSE(std::dynamic_pointer_cast<MonsterMovesRange>(card->rangePage));
    using P = std::vector<std::pair<float, float>>;
    // A corner lies at x = 7 + 70 * column, so columns 3, 4 and 5 give 217, 287 and 357. Row 0
    // lands on the bottom row of the board, at 95 + 8 * 70 = 655.
    EXPECT_EQ(lit(*card->rangePage), (P{{217, 655}, {287, 655}, {357, 655}}));
    EXPECT_FLOAT_EQ(card->rangePage->ground()->x(), 274);
    EXPECT_FLOAT_EQ(card->rangePage->ground()->y(), 362);
    EXPECT_TRUE(card->rangePage->container->getChildByName(std::string(R::UI_MONSTER_ATTACKRANGE)));
    swipe(-60);
    ASSERT_EQ(card->currentPanel, 2);
    ASSERT_TRUE(std::dynamic_pointer_cast<MonsterMovesRange>(card->rangePage));
    // Row 0 is again at 655 and row 1 one square higher, at 585. Centring on the two rows alone
    // would have put them around the middle of the board.
    EXPECT_EQ(lit(*card->rangePage), (P{{287, 655}, {287, 585}}));
    EXPECT_TRUE(card->rangePage->container->getChildByName(std::string(R::UI_MONSTER_MOVESRANGE)));
}

TEST_F(ShowMonsterInfoTest, ABossChartLightsTheWholeBoardAndItsMovesUnchanged) {
    std::shared_ptr<Character> boss;
    // There is no break, so with several bosses in the data the last one is taken. Null entries
    // are skipped.
    for (const auto& m : CharacterBaseData::monstersArray)
        if (m && m->charType == R::RACE_BOSS) boss = m;
    ASSERT_TRUE(boss);
    // The pattern in the data has 99 cells, but the chart must draw 81, the nine by nine squares
    // of the board.
    ASSERT_EQ(boss->attackPos->size(), 99u);
    EXPECT_EQ(MonsterAttackRange::attackPoints(*boss).size(), 81u);
    auto card = open(boss);
    swipe(-60);
    auto squares = lit(*card->rangePage);
    ASSERT_EQ(squares.size(), 81u);
    // Corners run from 7 to 567 across and from 95 to 655 down, eight steps of 70 each way. A
    // square outside these would stand off the board.
    for (const auto& [x, y] : squares) {
        EXPECT_GE(x, 7);
        EXPECT_LE(x, 7 + 8 * 70);
        EXPECT_GE(y, 95);
        EXPECT_LE(y, 95 + 8 * 70);
    }
    swipe(-60);
    // The move pattern is drawn cell for cell, so the expected count comes from the data itself; a
    // boss with no move pattern lights nothing.
    EXPECT_EQ(lit(*card->rangePage).size(), boss->movePos ? boss->movePos->size() : 0u);
}

// A move pattern of eleven rows reaches past the board's top and bottom; an empty one lights nothing.
TEST_F(ShowMonsterInfoTest, TallAndEmptyPatterns) {
    auto m = unit();
    std::vector<std::string> tall(11, ".........");
    tall[0] = "....X....";
    tall[10] = "....X....";
    m->movePos = cells(tall);
    // An empty pattern, not a null pointer: the chart page still exists, and lit finds no squares
    // on it.
    m->attackPos = cells({});
    auto card = open(m);
    swipe(-60);
    EXPECT_TRUE(lit(*card->rangePage).empty());
    swipe(-60);
    using P = std::vector<std::pair<float, float>>;
    // With eleven rows the middle row is 5, and it sits at 375. Row 0 is five squares lower, at
    // 725, and row 10 five higher, at 25, both outside the board's 95 to 655.
    EXPECT_EQ(lit(*card->rangePage), (P{{287, 375 + 70 * 5}, {287, 375 - 70 * 5}}));
}

// Right from the attributes shows the move chart; left from it the attributes again, rebuilt with the
// first skill glowing.
TEST_F(ShowMonsterInfoTest, SwipesGoRoundAndRebuildTheAttributePage) {
    auto card = open(unit(3));
    // Holding the old page keeps it alive, so the new page cannot be given the same address and
    // the EXPECT_NE below is sound.
    auto first = card->attributePage;
    // Moves the glow away from the first skill. Without this, prevIndex would be 0 at the end even
    // if the old page had been kept.
    first->set_Golw(2);
    swipe(60);
    EXPECT_EQ(card->currentPanel, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<MonsterMovesRange>(card->rangePage));
    swipe(-60);
    EXPECT_EQ(card->currentPanel, 0);
    ASSERT_TRUE(card->attributePage);
    EXPECT_NE(card->attributePage, first);
    EXPECT_EQ(card->attributePage->prevIndex, 0);
    EXPECT_EQ(card->attributePage->skillImgArr[0]->filter(), card->attributePage->glow);
}

TEST_F(ShowMonsterInfoTest, OneCardAtATimeAndTheCloseButtonEndsIt) {
    auto card = open(unit());
    ASSERT_TRUE(card);
    // Refused because a card is already showing; the result is null and the open card stays.
    EXPECT_FALSE(ShowMonsterInfo::show(unit()));
    EXPECT_FALSE(ShowMonsterInfo::show(nullptr));
    ASSERT_TRUE(touch(std::string(R::UI_TX_CLOSE)));
    frames(2);
    EXPECT_TRUE(card->isClosed());
    EXPECT_FALSE(home()->getChildByName(ShowMonsterInfo::kName));
    EXPECT_FALSE(MainData::isPause);
    // Closing has released the name under home, so a new card is accepted.
    EXPECT_TRUE(ShowMonsterInfo::show(unit()));
}

// Made without a unit, the attribute page shows the record of the code last tapped in the handbook.
TEST_F(ShowMonsterInfoTest, APageWithoutAUnitTakesTheLastTappedCode) {
    ASSERT_FALSE(CharacterBaseData::monstersArray.empty());
    const auto& record = CharacterBaseData::monstersArray.front();
    // selectCode is static and is the page's only hint of which record to show, so it is set
    // before the page is made.
    IllustratedScroll::selectCode = record->code;
    auto page = std::make_shared<IllustratedMosterInfo>();
    // No card owns this page, so the test puts its container on the screen and must itself take it
    // off and dispose of the page at the end.
    home()->container->addChild(page->container);
    frames(1);
    EXPECT_EQ(page->currentHero, record);
    EXPECT_EQ(page->nameText()->text(), record->cname);
    page->container->removeFromParent();
    page->dispose();
}

TEST_F(ShowMonsterInfoTest, ScreenshotsOfTheThreePages) {
    // Used when the data has no melee monster with skills; the loop prefers a real record for the
    // pictures.
    std::shared_ptr<Character> shown = unit(9);
    for (const auto& r : CharacterBaseData::monstersArray)
        if (r && r->charType == R::CAREER_MELEE && !r->getSkill().empty()) {
            shown = r;
            break;
        }
    open(shown);
    seconds(0.5);
    screenshot("monster_card_attributes.png");
    swipe(-60);
    screenshot("monster_card_attack_range.png");
    swipe(-60);
    screenshot("monster_card_move_range.png");
}

// A monster's double tap opens its own card, not on the replay screen of a fight the server resolved.
TEST_F(ShowMonsterInfoTest, AMonstersDoubleTapOpensItsCard) {
    auto m = unit(1);
    m->health = 90;
    const int before = MainData::gStatus;
    // The replay state makes the handler do nothing. gStatus is global, so the old value is put
    // back before the second tap, which must open the card.
    MainData::gStatus = R::STATE_SCREEN_PVP;
    m->onDoubleClickHandler();
    EXPECT_FALSE(home()->getChildByName(ShowMonsterInfo::kName));
    MainData::gStatus = before;
    m->onDoubleClickHandler();
    frames(3);
    auto card = std::dynamic_pointer_cast<ShowMonsterInfo>(home()->getChildByName(ShowMonsterInfo::kName));
    ASSERT_TRUE(card);
    // The card shows the tapped monster itself and not the record of its code, which is why its
    // current health of 90 appears below.
    EXPECT_EQ(card->character, m);
    EXPECT_EQ(card->attributePage->valueText(1), "90/300");
}
