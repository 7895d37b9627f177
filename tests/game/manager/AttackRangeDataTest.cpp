/*
 * Checks the shipped attack range table against the hero codes in R and the hero table. The first
 * getAttackRange call fills both the returned rows and the static map keyed by code, so the tests
 * can compare the two views. A row carries six quality records, each with its cell offsets and
 * number of shots.
 */
#include "manager/AttackRangeData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Xml.h"
#include "manager/DataAssets.h"
#include "manager/R.h"

namespace {

using Offsets = std::vector<Cell>;

// The table lives in static members, so it is dropped on both sides of a test; the check that
// nothing is loaded yet depends on it.
class AttackRangeDataTest : public ::testing::Test {
protected:
    void SetUp() override { AttackRangeData::reset(); }
    void TearDown() override { AttackRangeData::reset(); }
};

}  // namespace

TEST_F(AttackRangeDataTest, EveryHeroHasSixQualitiesWithRangeAndShots) {
    EXPECT_FALSE(AttackRangeData::attackRange);
    const auto& rows = AttackRangeData::getAttackRange();
    ASSERT_TRUE(AttackRangeData::attackRange);
    EXPECT_EQ(rows.size(), 40u);

    std::set<std::string_view> known;
    for (const auto& a : R::codeNames()) known.insert(a.name);
    for (const auto& row : rows) {
        EXPECT_TRUE(known.count(row->code)) << row->code;
        // Compares pointers: the map must hold the same row object as the list, not an equal copy.
        EXPECT_EQ(AttackRangeData::attackRange->at(row->code), row);
        // Fatal, because the loop below indexes records 0 to 5.
        ASSERT_EQ(row->heroLevelUpDatas.size(), 6u) << row->code;
        for (const auto& q : row->heroLevelUpDatas) {
            ASSERT_TRUE(q.attacks_range) << row->code;
            EXPECT_FALSE(q.attacks_range->empty()) << row->code;
            EXPECT_GE(q.num_shots, 1) << row->code;
        }
        // A better quality never reaches fewer cells.
        for (size_t i = 1; i < 6; ++i)
            EXPECT_GE(row->heroLevelUpDatas[i].attacks_range->size(), row->heroLevelUpDatas[i - 1].attacks_range->size())
                << row->code;
    }

    // An archer; a golden hero takes the sixth record.
    const auto houyi = AttackRangeData::attackRange->at("HouYi");
    EXPECT_EQ(houyi->heroLevelUpDatas[5].num_shots, 3);
    // Vector equality also fixes the order of the offsets, here from the farthest cell to the
    // nearest.
    EXPECT_EQ(*houyi->heroLevelUpDatas[0].attacks_range, (Offsets{{0, 4}, {0, 3}, {0, 2}}));

    // Every hero of the hero table can be given its range.
    const engine::XmlDocument heroes = DataAssets::xml(DataAssets::HeroXml);
    for (const pugi::xml_node& row : heroes.root().children()) {
        const std::string code = engine::xmlChildText(row, "code");
        if (!code.empty()) {
            EXPECT_TRUE(AttackRangeData::attackRange->count(code)) << code;
        }
    }
}
