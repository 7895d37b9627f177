/*
 * Checks the table of hero experience by level and quality: it is filled on first use, looked up
 * by level, and rises along each row and from one row to the next. The table is static, so the
 * fixture resets it around each test, and the first check depends on that.
 */
#include "manager/UserLevelInfo.h"

#include <gtest/gtest.h>

namespace {

class UserLevelInfoTest : public ::testing::Test {
protected:
    void SetUp() override { UserLevelInfo::reset(); }
    void TearDown() override { UserLevelInfo::reset(); }
};

}  // namespace

TEST_F(UserLevelInfoTest, EmbeddedHeroLevelsRiseForEveryQuality) {
    EXPECT_FALSE(UserLevelInfo::missions);
    const auto& rows = UserLevelInfo::getUserLevelInfo();
    ASSERT_TRUE(UserLevelInfo::missions);
    ASSERT_EQ(rows.size(), 100u);

    // A white hero reaches level 2 at 61 and level 3 at 126.
    const auto one = UserLevelInfo::getCurrentLevel(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->white, 61);
    EXPECT_EQ(UserLevelInfo::getCurrentLevel(2)->white, 126);
    // Levels run from 1 to 100; a level outside them gives an empty result.
    EXPECT_FALSE(UserLevelInfo::getCurrentLevel(0));
    EXPECT_FALSE(UserLevelInfo::getCurrentLevel(101));

    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = *rows[i];
        // Row 0 holds level 1, so the rows are in order without gaps.
        EXPECT_EQ(r.level, static_cast<int>(i) + 1);
        // Better qualities need more experience for the same level.
        EXPECT_LT(r.white, r.green) << r.level;
        EXPECT_LT(r.green, r.blue) << r.level;
        EXPECT_LT(r.blue, r.purple) << r.level;
        EXPECT_LT(r.purple, r.orange) << r.level;
        EXPECT_LT(r.orange, r.golden) << r.level;
        if (i > 0) {
            const auto& p = *rows[i - 1];
            EXPECT_GT(r.white, p.white);
            EXPECT_GT(r.golden, p.golden);
        }
    }
}
