/*
 * Separates what a new sign-in drops from what only a full reset drops. The test gives the
 * player's static data values that differ from their defaults, runs the relogin handlers of
 * ResetRegistry and checks both groups, then calls UserData::reset() and finds defaults among the
 * kept values too. The order matters, as the full reset would hide what the sign-in keeps.
 */
#include "data/UserData.h"

#include <gtest/gtest.h>

#include "utils/ResetRegistry.h"

TEST(UserDataTest, ANewSignInClearsTheListsButKeepsTablesSelectionsAndSwitches) {
    UserData::reset();
    UserData::userInfo.setFriendship(300);
    UserData::userInfo.setGold(900);
    UserData::isCheckBattle = true;
    UserData::selectUpgradeHeroId = 12;
    UserData::currentSelect_HeroId = 4;
    UserData::heroDatas.emplace();
    UserData::pubUnlockData = std::vector<std::string>{"HouYi"};
    UserData::userTask = engine::Json::object();
    UserData::myStoveData.emplace();
    UserData::ChallengeListDataGolden.emplace();
    UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
    UserData::pathMissionData = engine::Json::object();
    UserData::maxMissionID = 9;
    // Music is on by default, so off is the value that shows whether the switch survives.
    UserData::bgMusic = false;

    ResetRegistry::relogin();

    // Within userInfo the sign-in clears friendship but leaves gold alone.
    EXPECT_EQ(UserData::userInfo.friendship(), 0);
    EXPECT_EQ(UserData::userInfo.gold(), 900);
    EXPECT_FALSE(UserData::isCheckBattle);
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
    EXPECT_FALSE(UserData::heroDatas);
    EXPECT_FALSE(UserData::pubUnlockData);
    EXPECT_FALSE(UserData::userTask);
    EXPECT_FALSE(UserData::myStoveData);
    EXPECT_FALSE(UserData::ChallengeListDataGolden);
    // Kept until the next sign-in overwrites them.
    EXPECT_TRUE(UserData::heroLevelTypeProperty);
    EXPECT_TRUE(UserData::pathMissionData);
    EXPECT_EQ(UserData::currentSelect_HeroId, 4);
    EXPECT_EQ(UserData::maxMissionID, 9);
    EXPECT_FALSE(UserData::bgMusic);

    UserData::reset();
    EXPECT_EQ(UserData::userInfo.gold(), 0);
    EXPECT_FALSE(UserData::heroLevelTypeProperty);
    EXPECT_EQ(UserData::currentSelectType, 1);
    EXPECT_TRUE(UserData::bgMusic);
}
