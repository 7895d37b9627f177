/*
 * Checks the figures Misc derives for a hero: armour as a percentage, leadership and growth
 * records looked up by quality, attack range chosen by code and quality, and the worn pieces
 * listed in slot order. The lookups read static tables in SystemData and UserData, which outlive a
 * single test, so the fixture resets the registry on both sides of a test. The quality test relies
 * on this: it first asks with the tables absent, then fills them and asks again.
 */
#include <gtest/gtest.h>

#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "utils/ResetRegistry.h"

namespace {

class MiscHeroStatsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }
};

TEST_F(MiscHeroStatsTest, ArmourAsAWholePercentage) {
    // Armour times damage is floored before the division, so small hits lose precision. A damage
    // of 0 yields 0 instead of a division by zero.
    const std::tuple<double, int, int> cases[] = {
        {0.25, 30, 23},  // floor(7.5) = 7, 7 / 30 x 100 = 23.3
        {0.06, 100, 6}, {0.1, 0, 0}, {0.0, 50, 0},
        {0.125, 8, 13},  // floor(1) / 8 x 100 = 12.5: halves go up
    };
    for (const auto& [armor, damage, expected] : cases)
        EXPECT_EQ(Misc::reckonHeroArmor(armor, damage), expected) << armor << " " << damage;
}

TEST_F(MiscHeroStatsTest, LeadershipAndGrowthByQuality) {
    EXPECT_EQ(Misc::setLeaderShip(3), 0) << "no settings yet";
    EXPECT_EQ(Misc::getHeroLevelTypeProp(3), nullptr) << "no growth table yet";
    SystemData::systemDataModel = std::make_shared<SystemDataModel>();
    // The rows mix text and numbers on purpose. A quality matches in either form, so the textual
    // "3" wins over the later 3, while a leadership must be a numeric whole number: "8" and 2.5
    // read as 0, and 7.0 reads as 7.
    SystemData::systemDataModel->hero_level_type =
        engine::Json::parse(R"([{"level_type":"3","leadership":6},{"level_type":3,"leadership":9},{"level_type":4,"leadership":"8"},
                                {"level_type":5,"leadership":2.5},{"level_type":6,"leadership":7.0}])");
    EXPECT_EQ(Misc::setLeaderShip(3), 6) << "the first row of the quality";
    EXPECT_EQ(Misc::setLeaderShip(4), 0) << "a leadership that is not a number";
    EXPECT_EQ(Misc::setLeaderShip(5), 0) << "a leadership that is not a whole number";
    EXPECT_EQ(Misc::setLeaderShip(6), 7);
    EXPECT_EQ(Misc::setLeaderShip(2), 0);

    UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
    auto q2 = std::make_shared<HeroLevelTypeProperty>();
    q2->LevelMax = 20;
    UserData::heroLevelTypeProperty->put(2, q2);
    EXPECT_EQ(Misc::getHeroLevelTypeProp(2), q2);
    EXPECT_EQ(Misc::getHeroLevelTypeProp(6), nullptr);
}

TEST_F(MiscHeroStatsTest, AttackRangeByCodeAndQuality) {
    Hero hero;
    hero.code = "Avalokitesvara";
    hero.level_type = 4;
    Misc::getAttackRangeData(hero);
    EXPECT_EQ(hero.num_shots, 2);
    EXPECT_EQ(hero.attackPos->size(), 12u) << "the purple ring of the table";

    Hero stranger;
    stranger.code = "Nobody";
    stranger.num_shots = 3;
    // Keeps the pointer, so that the last check shows an unknown code leaves the same range object
    // in place and not merely an equal one.
    const auto before = stranger.attackPos;
    Misc::getAttackRangeData(stranger);
    EXPECT_EQ(stranger.num_shots, 3);
    EXPECT_EQ(stranger.attackPos, before);
}

TEST_F(MiscHeroStatsTest, SlotListInItsOwnOrder) {
    Hero hero;
    // The shoe is set before the weapon to show that the order of assignment does not matter: the
    // weapon lands at 0, the shoe at 5, and the empty slots between stay null.
    hero.equipShoe = std::make_shared<EquipModel>();
    hero.equipWeapon = std::make_shared<EquipModel>();
    Misc::setHeroEquipArr(hero);
    EXPECT_EQ(hero.equipArr[0], hero.equipWeapon);
    EXPECT_EQ(hero.equipArr[5], hero.equipShoe);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(hero.equipArr[static_cast<size_t>(i)], nullptr);
}

}  // namespace
