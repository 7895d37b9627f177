#include "manager/UserLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "manager/DataAssets.h"

namespace fs = std::filesystem;

namespace {

class UserLevelTest : public ::testing::Test {
protected:
    void SetUp() override { UserLevel::reset(); }
    void TearDown() override {
        DataAssets::setAssetDir(savedDir);
        UserLevel::reset();
        std::error_code ec;
        if (!tempDir.empty()) fs::remove_all(tempDir, ec);
    }
    // Points the asset folder at a player-level file of our own.
    void useTable(const std::string& xml) {
        std::string tmpl = (fs::path(::testing::TempDir()) / "userlevel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        tempDir = tmpl;
        fs::create_directories(tempDir / "data");
        std::ofstream(tempDir / DataAssets::UserLevelXml) << xml;
        DataAssets::setAssetDir(tempDir.string());
    }
    std::string savedDir = DataAssets::assetDir();
    fs::path tempDir;
};

}  // namespace

TEST_F(UserLevelTest, EmbeddedTableLooksUpLevelsWithTheHighRowsFolded) {
    EXPECT_EQ(UserLevel::playLevelMax, 0);  // nothing read yet

    const auto one = UserLevel::getLevelInfo(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(UserLevel::playLevelMax, 120);
    // A new player's record starts at the capacities of level 1.
    EXPECT_EQ(one->hero, 30);
    EXPECT_EQ(one->prisoner, 50);
    EXPECT_EQ(one->friend_, 20);
    EXPECT_EQ(one->backpack, 50);
    EXPECT_EQ(one->leadership, 20);

    ASSERT_TRUE(UserLevel::getLevelInfo(130));
    EXPECT_EQ(UserLevel::getLevelInfo(130)->level, 120);
    EXPECT_EQ(UserLevel::getLevelInfo(122), UserLevel::getLevelInfo(120));
    EXPECT_FALSE(UserLevel::getLevelInfo(121));  // 121 is its own level, and the table ends at 120
    EXPECT_FALSE(UserLevel::getLevelInfo(0));
    EXPECT_FALSE(UserLevel::getLevelInfo(-3));

    // Experience rises and capacities never shrink from one level to the next.
    for (int l = 2; l <= 120; ++l) {
        const auto prev = UserLevel::getLevelInfo(l - 1), cur = UserLevel::getLevelInfo(l);
        ASSERT_TRUE(prev && cur) << l;
        EXPECT_GT(cur->exp, prev->exp) << l;
        EXPECT_GE(cur->hero, prev->hero) << l;
        EXPECT_GE(cur->prisoner, prev->prisoner) << l;
        EXPECT_GE(cur->friend_, prev->friend_) << l;
        EXPECT_GE(cur->backpack, prev->backpack) << l;
        EXPECT_GE(cur->leadership, prev->leadership) << l;
        EXPECT_GT(cur->energy, 0) << l;
    }
}

TEST_F(UserLevelTest, ColumnsAreWholeNumbersAndMissingOnesReadZero) {
    useTable(R"(<RECORDS>
  <RECORD><level>1</level><exp>100.9</exp><hero>30</hero><prisoner>50</prisoner><friend>20</friend>
    <energy>120</energy><equip>21</equip><leadership>20</leadership></RECORD>
  <RECORD><level>2</level><exp>abc</exp></RECORD>
  <RECORD><level>2</level><exp>300</exp><hero>31</hero></RECORD>
</RECORDS>)");
    const auto one = UserLevel::getLevelInfo(1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->exp, 100);
    EXPECT_EQ(one->backpack, 21);  // from the `equip` column
    EXPECT_EQ(one->energy, 120);
    // The later row of a level wins; the row count still counts both.
    const auto two = UserLevel::getLevelInfo(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->exp, 300);
    EXPECT_EQ(two->backpack, 0);
    EXPECT_EQ(UserLevel::playLevelMax, 3);
}

TEST_F(UserLevelTest, MissingTableGivesNoRows) {
    useTable("not xml at all <");
    EXPECT_FALSE(UserLevel::getLevelInfo(1));
    EXPECT_EQ(UserLevel::playLevelMax, 0);
}
