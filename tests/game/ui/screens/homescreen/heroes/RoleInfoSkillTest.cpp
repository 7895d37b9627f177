/*
 * Opens the attack-range page and compares its shot count and red squares with the range table, or
 * with the hero's own cells where the table has no row for it. A click on one of the six quality
 * pictures goes through bgClick, which moves the glow, the count and the drawn squares together.
 * The fixture's helpers read that state back, so each case checks the picture and the range as a
 * pair.
 */
#include "ui/screens/homescreen/heroes/RoleInfoSkill.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/QuadBatch.h"
#include "manager/AttackRangeData.h"
#include "manager/R.h"
#include "support/RoleInfoPageEnv.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/ParticleBox.h"
#include "ui/character/heroes/Hero.h"

namespace {

class RoleInfoSkillTest : public testing_support::RoleInfoPageEnv<RoleInfoSkill> {
protected:
    // The quality here counts from 0, as in the page's selection, while the picture boxes count
    // from 1. Both lookups use at(), so an unknown code or quality throws.
    static const AttackRangeModel& tableEntry(const std::string& code, int quality) {
        return AttackRangeData::attackRange->at(code)->heroLevelUpDatas.at(static_cast<size_t>(quality));
    }
    // Returns every lit picture and not just the first, so a glow left behind on the old choice
    // makes the comparison fail.
    static std::vector<int> glowing(const RoleInfoSkill& page) {
        std::vector<int> out;
        for (size_t i = 0; i < page.heroImgArr.size(); ++i)
            if (page.heroImgArr[i]->frame()->filter()) out.push_back(static_cast<int>(i));
        return out;
    }
    // The red squares drawn now: one quad per cell, from the top-left corner of the board's centre.
    static void expectSquares(const RoleInfoSkill& page, const std::vector<Cell>& cells) {
        ASSERT_TRUE(page.rangeSprite());
        // A single child shows that the squares of the previous choice were taken away before new
        // ones were added.
        ASSERT_EQ(page.rangeSprite()->numChildren(), 1);
        auto chart = std::dynamic_pointer_cast<engine::QuadBatch>(page.rangeSprite()->getChildAt(0));
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->numQuads(), static_cast<int>(cells.size()));
        // The chart's origin is the corner of the centre cell, 4 x 70 = 280 pixels from the
        // board's own corner on both axes.
        EXPECT_FLOAT_EQ(chart->x(), RoleInfoSkill::kBoardX + 4 * 70);
        EXPECT_FLOAT_EQ(chart->y(), RoleInfoSkill::kBoardY + 4 * 70);
        EXPECT_FALSE(chart->touchable());
        EXPECT_EQ(page.shownCells(), cells);
    }
};

}  // namespace

// The selection starts at index 0 for heroes of quality 1, 4 and 6 alike, so the range shown first
// need not be that of the hero's own quality.
TEST_F(RoleInfoSkillTest, ThePageOpensOnWhiteWhateverTheHerosQuality) {
    for (int quality : {1, 4, 6}) {
        SCOPED_TRACE(quality);
        auto hero = rosterHero("Avalokitesvara", 7, quality);
        ASSERT_TRUE(hero);
        auto page = drawPage(hero);
        ASSERT_TRUE(page->rangeRow);
        ASSERT_EQ(page->heroImgArr.size(), 6u);
        EXPECT_EQ(page->selectedQuality(), 0);
        EXPECT_EQ(glowing(*page), std::vector<int>{0});
        const auto& white = tableEntry("Avalokitesvara", 0);
        EXPECT_EQ(page->shotText()->text(), std::to_string(white.num_shots));
        expectSquares(*page, *white.attacks_range);
    }
}

TEST_F(RoleInfoSkillTest, AQualityPictureShowsThatQualitysRangeAndCount) {
    auto hero = rosterHero("Avalokitesvara", 7, 2);
    auto page = drawPage(hero);
    for (int i = 0; i < 6; ++i) {
        auto& box = *page->heroImgArr[static_cast<size_t>(i)];
        EXPECT_EQ(box.quality(), i + 1);
        EXPECT_EQ(box.portrait()->name(), "heroImg" + std::to_string(i));
        EXPECT_EQ(box.frame()->name(), "heroImg" + std::to_string(i));
        EXPECT_TRUE(box.frame()->touchable());
    }
    // The order starts away from 0, which is already chosen at opening, and never repeats an
    // index, so each click is a real change.
    for (int i : {5, 3, 4, 0}) {
        SCOPED_TRACE(i);
        page->bgClick(i);
        EXPECT_EQ(page->selectedQuality(), i);
        EXPECT_EQ(glowing(*page), std::vector<int>{i});
        const auto& entry = tableEntry("Avalokitesvara", i);
        EXPECT_EQ(page->shotText()->text(), std::to_string(entry.num_shots));
        expectSquares(*page, *entry.attacks_range);
    }
    // The quality already chosen, or none of the six: nothing changes.
    const auto drawn = page->rangeSprite();
    page->bgClick(0);
    page->bgClick(6);
    page->bgClick(-1);
    EXPECT_EQ(page->rangeSprite(), drawn);
    EXPECT_EQ(page->selectedQuality(), 0);
}

// With no table row the glow still follows the click, but count and squares stay the hero's own
// for each quality.
TEST_F(RoleInfoSkillTest, AHeroTheTableLacksKeepsItsOwnRange) {
    auto hero = std::make_shared<Hero>();
    hero->code = "NoSuchHero";
    hero->num_shots = 3;
    const std::vector<Cell> own{{0, 1}, {0, 2}, {1, 1}, {-1, -1}};
    hero->attackPos = std::make_shared<const Character::Cells>(own);
    auto page = drawPage(hero);
    EXPECT_FALSE(page->rangeRow);
    EXPECT_EQ(page->shotText()->text(), "3");
    expectSquares(*page, own);
    page->bgClick(2);
    EXPECT_EQ(glowing(*page), std::vector<int>{2});
    EXPECT_EQ(page->shotText()->text(), "3");
    expectSquares(*page, own);
}

// Cells count upwards while screen y grows downwards. For {2, 3} the square is at x (4 + 2) x 70 =
// 420 and y (4 - 3) x 70 = 70 from the board's corner.
TEST_F(RoleInfoSkillTest, AHerosCellsLandRightAndUpFromItsCell) {
    auto hero = std::make_shared<Hero>();
    hero->code = "NoSuchHero";
    hero->attackPos = std::make_shared<const Character::Cells>(std::vector<Cell>{{2, 3}});
    auto page = drawPage(hero);
    auto chart = std::dynamic_pointer_cast<engine::QuadBatch>(page->rangeSprite()->getChildAt(0));
    ASSERT_TRUE(chart);
    // Measured in the container's coordinates, so the result can be set against the board
    // constants directly.
    const auto bounds = chart->getBounds(page->container.get());
    EXPECT_FLOAT_EQ(bounds.x, RoleInfoSkill::kBoardX + (4 + 2) * 70);
    EXPECT_FLOAT_EQ(bounds.y, RoleInfoSkill::kBoardY + (4 - 3) * 70);
    EXPECT_FLOAT_EQ(bounds.width, 70);
}
