// The level-up arithmetic over the embedded hero level table: the level of an experience total, the
// default feed, the pool's place, the cap cut, the grouped request, the one-level step, the gains,
// the cost and the two bars.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/PrisonerData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/SystemDataModel.h"
#include "support/UiTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/UpGradeRules.h"

namespace {

using Rows = UpGradeRules::Rows;

// Builds one warehouse row. For the pool, code "exp", the count equals the experience it holds, so
// trimming the pool shows up in its count; for other codes the row is a single unit, count 1,
// worth exp.
UpGradeRules::Row row(int id, const char* code, int exp) {
    return PrisonerData::createUserWarehouse(id, code, std::string(code) == "exp" ? exp : 1, exp);
}

// The fixture supplies the two global inputs the arithmetic reads besides the hero: the gold rate
// and the cap and growth factor per level type. Both live in statics, so a test that changes them
// changes every later call in its own body.
class UpGradeRulesTest : public testing_support::UiTestEnv {
protected:
    // Puts the rate and the three level types in place before each test, so a cap lowered inside
    // one test is back at its starting value for the next.
    void SetUp() override {
        UiTestEnv::SetUp();
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        SystemData::systemDataModel->upgrade_per_gold = 1.5;
        setCap(1, 30, 1.5);
        setCap(2, 40, 1.1);
        setCap(6, 100, 2);
    }
    static void setCap(int levelType, int levelMax, double property) {
        if (!UserData::heroLevelTypeProperty)
            UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
        auto prop = std::make_shared<HeroLevelTypeProperty>();
        prop->LevelType = levelType;
        prop->LevelMax = levelMax;
        prop->Property = property;
        UserData::heroLevelTypeProperty->put(levelType, prop);
    }
    // The growth figures 10 and 3 are what the expected gains are worked from: one level at factor
    // 1.5 gives 15 health, and 4.5 damage cut to 4.
    static std::shared_ptr<Hero> make(int level, int exp, int levelType = 1) {
        auto h = std::make_shared<Hero>();
        h->id = 7;
        h->level = level;
        h->exp = exp;
        h->level_type = levelType;
        h->level_up_health = 10;
        h->level_up_damage = 3;
        return h;
    }
    // Returns a reference that outlives the call, because the static vector holds a shared_ptr to
    // each hero. Growth of the vector moves the pointers, not the heroes, so earlier references
    // stay valid.
    static const Hero& hero(int level, int exp, int levelType = 1) {
        static std::vector<std::shared_ptr<Hero>> kept;
        kept.push_back(make(level, exp, levelType));
        return *kept.back();
    }
};

}  // namespace

TEST_F(UpGradeRulesTest, TheLevelOfATotalCountsAThresholdAsTheNextLevel) {
    // White: 61 leaves level 1, 126 leaves level 2.
    struct Case {
        int level;
        long long total;
        int expected;
    };
    // Totals sit on both sides of each threshold. At level 1 a total that does not leave the level
    // gives 0, while a level 3 hero with 100, below the 126 where level 3 starts, still gives 3. A
    // total beyond the table gives its last level, 100.
    const Case cases[] = {
        {1, 0, 0},      {1, 60, 0},     {1, 61, 2},    {1, 100, 2}, {1, 125, 2},
        {1, 126, 3},    {3, 100, 3},    {3, 195, 4},   {2, 130, 3}, {1, 100000000, 100},
    };
    // The hero's own experience stays 0 here, since the level is worked out from the total passed
    // in.
    for (const Case& c : cases) EXPECT_EQ(UpGradeRules::getHerLevel(hero(c.level, 0), c.total), c.expected) << c.total;
    // Another quality reads its own column: green leaves level 1 at 76.
    EXPECT_EQ(UpGradeRules::getHerLevel(hero(1, 0, 2), 70), 0);
    // A total of 70 would already be level 2 in the white column, so the pair 70 and 76 fails if
    // the wrong column is read.
    EXPECT_EQ(UpGradeRules::getHerLevel(hero(1, 0, 2), 76), 2);
}

TEST_F(UpGradeRulesTest, AWhiteHeroFedAPoolOf100) {
    const Hero& h = hero(1, 0);
    const Rows list = {row(1, "exp", 100), row(2, "sapodilla", 1500)};
    // The selection must be a named variable: getPrisoner takes it by reference and cuts it down
    // to what is really fed.
    std::vector<int> selection = UpGradeRules::defaultSelectPrisoner(list);
    EXPECT_EQ(selection, (std::vector<int>{1, 2}));
    const auto feed = UpGradeRules::getPrisoner(h, selection, list);
    ASSERT_EQ(feed.fed.size(), 1u);
    EXPECT_EQ(selection, std::vector<int>{1}) << "the pool feeds alone";
    EXPECT_EQ(feed.exp, 100);
    EXPECT_EQ(feed.upgradeLevel, 2);
    const auto request = UpGradeRules::group(feed.fed);
    EXPECT_EQ(request.ids, "exp:100");
    EXPECT_EQ(request.exp, 100);
    // The part of the request that comes from the pool, equal here to the whole experience; a
    // request made of units alone gives 0.
    EXPECT_EQ(request.cutExpCount, 100);
    // 100 experience at 1.5 gold each.
    EXPECT_EQ(UpGradeRules::payMoney(request.exp), 150);
    const auto gains = UpGradeRules::gains(h, feed.upgradeLevel);
    EXPECT_EQ(gains.health, 15);
    EXPECT_EQ(gains.damage, 4);
}

TEST_F(UpGradeRulesTest, TheDefaultFeedIsThePoolThenSapodillaAndPeentoUnitsSixAtMost) {
    const Rows list = {row(1, "exp", 10),      row(2, "sapodilla", 1500), row(3, "peento1", 500),
                       row(4, "peento2", 1000), row(5, "peento2", 1000),   row(6, "peento3", 1500),
                       row(7, "peento3", 1500), row(8, "phoenix1", 1000)};
    // The pool counts as one of the six. Row 7 falls to the limit, and row 8 is left out because
    // phoenix is not picked by default.
    EXPECT_EQ(UpGradeRules::defaultSelectPrisoner(list), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    const Rows phoenixOnly = {row(1, "phoenix1", 1000), row(2, "phoenix3", 3000)};
    EXPECT_TRUE(UpGradeRules::defaultSelectPrisoner(phoenixOnly).empty());
    EXPECT_TRUE(UpGradeRules::defaultSelectPrisoner({}).empty());
}

TEST_F(UpGradeRulesTest, APickedPoolLeadsAndFeedsAloneWhileTheSlotsKeepEveryPick) {
    const Hero& h = hero(1, 0);
    const Rows list = {row(1, "exp", 40), row(2, "sapodilla", 1500), row(3, "sapodilla", 1500),
                       row(4, "sapodilla", 1500)};
    // The pool is picked second and 99 matches no row, which tests both the move of the pool to
    // the front and the handling of an unknown id.
    std::vector<int> selection = {2, 1, 3, 4, 99};
    const auto feed = UpGradeRules::getPrisoner(h, selection, list);
    ASSERT_EQ(feed.fed.size(), 1u);
    EXPECT_EQ(feed.fed.front()->code, "exp");
    // Id 99 stays because the walk drops rows it did not feed, and an id without a row is not
    // among them.
    EXPECT_EQ(selection, (std::vector<int>{1, 99})) << "the units after the pool leave the selection";
    ASSERT_EQ(feed.picked.size(), 4u) << "an id with no row is skipped";
    EXPECT_EQ(feed.picked[0]->id, 2);
    EXPECT_EQ(UpGradeRules::shownExp(h, feed), 40) << "the gain shown is the pool's";
    // The list's own rows are never changed.
    EXPECT_EQ(list[0]->exp, 40);

    // A pool of 0 does not stop the walk.
    const Rows empty = {row(1, "exp", 0), row(2, "peento1", 500)};
    // With nothing in the pool the walk goes on to the peento unit, so both rows count as fed.
    std::vector<int> both = {1, 2};
    EXPECT_EQ(UpGradeRules::getPrisoner(h, both, empty).fed.size(), 2u);
}

TEST_F(UpGradeRulesTest, TheCapCutStopsAtTheUnitThatReachesTheCapAndTrimsAPool) {
    // A white cap that the third sapodilla (4500 experience) reaches and the second does not.
    int cap = 2;
    while (UpGradeRules::threshold(hero(1, 0), cap - 1) <= 3000) ++cap;
    // The loop stops at the first cap whose last step, the threshold of cap - 1, lies above 3000,
    // the worth of two sapodillas. Deriving it keeps the test free of a fixed table level.
    setCap(1, cap, 1.5);
    const Hero& h = hero(1, 0);
    // Guards the other side: three units, 4500, must reach the cap, or the expected cut at the
    // third would not hold.
    ASSERT_LE(UpGradeRules::capExp(h), 4500);
    Rows list;
    for (int id = 1; id <= 6; ++id) list.push_back(row(id, "sapodilla", 1500));
    std::vector<int> selection = UpGradeRules::defaultSelectPrisoner(list);
    const auto feed = UpGradeRules::getPrisoner(h, selection, list);
    EXPECT_EQ(selection, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(UpGradeRules::group(feed.fed).ids, "sapodilla:3") << "no unit is split";
    EXPECT_EQ(feed.exp, 4500);
    EXPECT_GE(feed.upgradeLevel, cap);
    // The fed units are worth 4500, but what the hero takes ends at the cap.
    EXPECT_EQ(UpGradeRules::takeExp(h, feed.fed), UpGradeRules::capExp(h));
    // Six picks of 1500. They come from feed.picked, which keeps its rows although the selection
    // has shrunk to three.
    EXPECT_EQ(UpGradeRules::shownExp(h, feed), 9000) << "units fed by hand show every pick";
    EXPECT_EQ(UpGradeRules::gains(h, feed.upgradeLevel).health, static_cast<int>(10 * (cap - 1) * 1.5))
        << "gains stop at the cap";

    // A pool larger than the cap needs is trimmed in both lists.
    setCap(1, 3, 1.5);
    const Hero& low = hero(1, 20);
    const Rows pool = {row(1, "exp", 100000), row(2, "peento1", 500)};
    // The pool is picked second, so it leads the fed list but stays at index 1 of the picked list.
    std::vector<int> picks = {2, 1};
    const auto trimmed = UpGradeRules::getPrisoner(low, picks, pool);
    ASSERT_EQ(trimmed.fed.size(), 1u);
    // Cap 3 starts at a total of 126 and the hero already has 20, so 106 of the 100000 is used.
    EXPECT_EQ(trimmed.fed.front()->count, 126 - 20);
    EXPECT_EQ(trimmed.picked[1]->count, 126 - 20);
    EXPECT_EQ(trimmed.upgradeLevel, 3);
    EXPECT_EQ(picks, std::vector<int>{1});
    EXPECT_EQ(UpGradeRules::group(trimmed.fed).ids, "exp:106");

    // At the cap nothing is fed and the selection empties.
    std::vector<int> atCap = {1, 2};
    // The white cap is still 3 from above, so a level 3 hero is already there.
    EXPECT_TRUE(UpGradeRules::getPrisoner(hero(3, 126), atCap, pool).fed.empty());
    EXPECT_TRUE(atCap.empty());
}

TEST_F(UpGradeRulesTest, TheRequestGroupsByCodeInTheOrderOfFirstOccurrence) {
    const Rows fed = {row(1, "sapodilla", 1500), row(2, "peento1", 500), row(3, "sapodilla", 1500),
                      row(4, "phoenix2", 2000)};
    const auto request = UpGradeRules::group(fed);
    EXPECT_EQ(request.ids, "sapodilla:2,peento1:1,phoenix2:1");
    // Two sapodillas at 1500, one peento1 at 500 and one phoenix2 at 2000.
    EXPECT_EQ(request.exp, 5500);
    EXPECT_EQ(request.cutExpCount, 0);
    EXPECT_EQ(UpGradeRules::group({}).ids, "");
}

TEST_F(UpGradeRulesTest, TheOneLevelStepReachesTheNextLevelOrFeedsTheWholePool) {
    const Hero& h = hero(1, 30);
    // Level 1 ends at 61 and the hero has 30, so 31 of the 100 is taken and the rest stays in the
    // pool.
    const auto reached = UpGradeRules::upgradeOne(h, 100);
    EXPECT_EQ(reached.amount, 31);
    EXPECT_EQ(reached.upgradeLevel, 2);
    EXPECT_EQ(reached.isOne, 1);
    EXPECT_EQ(reached.gains.health, 15);
    EXPECT_EQ(reached.gains.damage, 4);
    // A pool of exactly the missing amount counts as reaching the level.
    const auto exact = UpGradeRules::upgradeOne(h, 31);
    EXPECT_EQ(exact.isOne, 1);
    EXPECT_EQ(exact.amount, 31);
    // 30 + 20 = 50 stays under 61, so the whole pool goes in, isOne is 0 and there are no gains.
    const auto shortOf = UpGradeRules::upgradeOne(h, 20);
    EXPECT_EQ(shortOf.amount, 20);
    EXPECT_EQ(shortOf.upgradeLevel, 1) << "the level sent is the hero's own";
    EXPECT_EQ(shortOf.isOne, 0);
    EXPECT_EQ(shortOf.gains.health, 0);
    EXPECT_EQ(shortOf.gains.damage, 0);
}

TEST_F(UpGradeRulesTest, TheBarsShowTheProgressThroughTheCurrentLevel) {
    constexpr int W = 356;
    struct Case {
        int level;
        int exp;
        long long total;
        int width;
    };
    // The third column is the total after feeding, not the amount fed. Level 2 runs from 61 to
    // 126, so a total of 100 fills 39 of 65 parts. A negative total is held at 0.
    const Case cases[] = {
        {1, 30, 30, W * 30 / 61},  // just under half
        {1, 0, 0, 0},
        {1, 30, 30 + 100, W},      // the level rises: full
        {2, 61, 61, 0},
        {2, 100, 100, W * 39 / 65},
        {1, 30, -5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(UpGradeRules::barWidth(hero(c.level, c.exp), c.total, W), c.width) << c.total;
    // 356 * 30 / 61 is 175.08, cut to whole pixels; the literal checks the formula used in the
    // table above.
    EXPECT_EQ(UpGradeRules::barWidth(hero(1, 30), 30, W), 175);
}

TEST_F(UpGradeRulesTest, WhoMustEvolveAndWhoIsAtTheCap) {
    // Level 30 is the white cap set in SetUp, so evolving is due exactly on reaching it.
    EXPECT_TRUE(UpGradeRules::mustEvolve(hero(30, 0, 1)));
    EXPECT_FALSE(UpGradeRules::mustEvolve(hero(29, 0, 1)));
    EXPECT_FALSE(UpGradeRules::mustEvolve(hero(100, 0, 6))) << "a golden hero has nowhere to evolve";
    EXPECT_TRUE(UpGradeRules::atCap(hero(100, 0, 6)));
    // 7 * 1.5 = 10.5, and the fraction is dropped.
    EXPECT_EQ(UpGradeRules::payMoney(7), 10);
    // Without the system data there is no rate, and the cost comes out as 0 instead of a crash.
    // This goes last because the earlier cost check needs the model.
    SystemData::systemDataModel.reset();
    EXPECT_EQ(UpGradeRules::payMoney(100), 0);
}
