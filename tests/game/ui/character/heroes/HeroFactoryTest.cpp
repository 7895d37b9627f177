/*
 * Checks how HeroFactory turns character data into Hero objects, from a typed table prototype and
 * from a loose JSON row, and how Hero::clone copies a finished hero. The fixture fills shared
 * static tables (heroes, monsters, quality settings, level caps) and a grid row, and the expected
 * numbers follow from those rows. Because that state is global, it is reset before and after each
 * test. The later tests lean on gaps and mixed value types put into the fixture on purpose, so a
 * change to its rows can alter results far from where it is made.
 */
#include "ui/character/heroes/HeroFactory.h"

#include <gtest/gtest.h>

#include <set>

#include "data/CharacterBaseData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "manager/R.h"
#include "support/TableFixtures.h"
#include "utils/ResetRegistry.h"
#include "utils/Rnd.h"

namespace {

using testing_support::tableRow;

// Nine rows of nine characters, with X on the four cells next to the centre. The attackPos
// expected for Pigsy below has three cells in one row, so it cannot be read from this map.
const char* kPlus = ".........\r\n.........\r\n.........\r\n....X....\r\n...X.X...\r\n....X....\r\n.........\r\n.........\r\n.........";

class HeroFactoryTest : public ::testing::Test {
protected:
    // The reset has to come first: the tables and settings installed after it are what every test
    // reads.
    void SetUp() override {
        ResetRegistry::fresh();
        testing_support::installHeroTable({
            tableRow({{"id", "3"}, {"code", "Pigsy"}, {"cname", "猪八戒"}, {"health_base", "600"}, {"damage_base", "120"},
                      {"armor", "0.08"}, {"level_up_damage", "8.4"}, {"level_up_health", "48"}, {"cost", "5000"},
                      {"leadership", "4"}, {"moves", kPlus}, {"buff_healthRecovery", "0.1"}, {"type", "melee"},
                      {"race", "god"}, {"desc", "天蓬元帅"}}),
            tableRow({{"id", "18"}, {"code", "Fox"}, {"cname", "九尾狐"}, {"health_base", "640"}}),
        });
        // Fox stands in both tables, here with 300 health, so a lookup that ignored the side would
        // give the monster and be noticed.
        testing_support::installMonsterTable({tableRow({{"code", "Fox"}, {"health", "300"}, {"short", "H"}})});
        // A new hero waits one row below the grid, so with -2 here the tests expect row -3.
        UserData::currentGridRow = -2;
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        // Numbers and texts are mixed on purpose: quality "1" is a text that must still match,
        // while the leadership "12" of quality 6 is a text that must count as 0. Quality 3 has no
        // entry.
        SystemData::systemDataModel->hero_level_type = engine::Json::parse(
            R"([{"level_type":"1","leadership":3},{"level_type":5,"leadership":9},{"level_type":6,"leadership":"12"}])");
        UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
        // Each pair is a quality and its highest level. Quality 3 is left out, which the evolution
        // test uses as its case without a growth record.
        for (auto [q, max] : {std::pair{1, 10}, {5, 50}, {6, 60}}) {
            auto p = std::make_shared<HeroLevelTypeProperty>();
            p->LevelType = q;
            p->LevelMax = max;
            UserData::heroLevelTypeProperty->put(q, p);
        }
    }
    void TearDown() override { ResetRegistry::fresh(); }

    // The allegiance picks the hero table, which matters for a code such as Fox that both tables
    // hold.
    static std::shared_ptr<Character> prototype(const char* code) {
        return CharacterBaseData::getCharacterData(code, R::ALLEGIANCE_HERO);
    }
};

// An unknown code has to give a null pointer, not a plain Hero; the empty text and the "undefined"
// marker count as unknown too.
TEST_F(HeroFactoryTest, FortyHeroCodesAndNothingElse) {
    const HeroFactory& f = HeroFactory::getInstance();
    EXPECT_EQ(f.types.size(), 40);
    for (const char* code : {"SonGoku", "YellowRobeBlame", "Gnome", "StarWolf", "Fox"})
        EXPECT_TRUE(f.types.containsKey(code)) << code;
    for (const char* code : {"Snake", "WhiteDragon", "", "undefined"}) EXPECT_FALSE(f.create(tableRow({{"code", code}}))) << code;
}

TEST_F(HeroFactoryTest, APrototypeBecomesALevelOneHeroOnColumnZeroBelowTheGrid) {
    auto p = prototype("Pigsy");
    auto hero = HeroFactory::getInstance().create(*p);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name, "Pigsy");
    EXPECT_EQ(hero->code, "Pigsy");
    EXPECT_EQ(hero->locX(), 0);
    // One row below currentGridRow: -2 - 1 = -3.
    EXPECT_EQ(hero->locY(), -3);
    EXPECT_EQ(hero->level, 1);
    // At level 1 the base value of 600 stands as it is; the 48 health of growth is not added yet.
    EXPECT_EQ(hero->health, 600);
    EXPECT_EQ(hero->healthMax, 600);
    EXPECT_EQ(hero->healthTotal, 600);
    EXPECT_EQ(hero->damage, 120);
    EXPECT_EQ(hero->damageTotal, 120);
    // 8.4 in the row is cut to 8.
    EXPECT_EQ(hero->level_up_damage, 8) << "growth values lose their fraction";
    EXPECT_EQ(hero->level_up_health, 48);
    EXPECT_DOUBLE_EQ(hero->oldArmor, 0.08);
    // The total is a percentage: 0.08 in the row becomes 8, while oldArmor keeps the fraction.
    EXPECT_EQ(hero->armorTotal, 8);
    EXPECT_EQ(hero->leadership, 3) << "the quality's leadership of the server settings, not the row's";
    EXPECT_EQ(hero->race, "god");
    EXPECT_EQ(hero->type, "melee");
    EXPECT_EQ(hero->isEvolution, 0);
    // The constructor's table read stays for what create does not copy.
    EXPECT_EQ(hero->description, "天蓬元帅");
    EXPECT_TRUE(hero->canmove);
    ASSERT_TRUE(hero->buff);
    EXPECT_DOUBLE_EQ(hero->buff->buff_healthRecovery, 0.1);
    // The values are equal but the object is the hero's own, so changing one hero's buffs leaves
    // the shared prototype alone.
    EXPECT_NE(hero->buff, p->buff);
    // Pigsy's range comes from the attack-range table by quality.
    EXPECT_EQ(*hero->attackPos, (Character::Cells{{-1, 1}, {0, 1}, {1, 1}}));
    EXPECT_EQ(hero->num_shots, 1);
    EXPECT_EQ(hero->equipWeapon, nullptr);
}

// Without a name the hero is called after its code and cell, and a missing cell counts as 0, 0,
// hence Fox0_0.
TEST_F(HeroFactoryTest, APlainRowWithoutACellIsTheHeroNamedByCodeAndCell) {
    auto hero = HeroFactory::getInstance().create(tableRow({{"code", "Fox"}, {"health", "700"}, {"level", 3}}));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name, "Fox0_0");
    EXPECT_EQ(hero->characterType, "hero") << "the hero Fox, never the monster";
    EXPECT_EQ(hero->allegiance, 1);
    EXPECT_EQ(hero->health, 700);
    EXPECT_EQ(hero->level, 3);
    EXPECT_EQ(hero->cname, "undefined") << "a missing text keeps the marker readers test for";

    // The row's column is kept but its line is not: y is 2 here, yet the hero starts at -3, below
    // the grid.
    auto placed = HeroFactory::getInstance().create(
        tableRow({{"code", "Fox"}, {"name", "Fox4_2"}, {"loc", tableRow({{"x", 4}, {"y", 2}})}}));
    EXPECT_EQ(placed->name, "Fox4_2");
    EXPECT_EQ(placed->locX(), 4);
    EXPECT_EQ(placed->locY(), -3);
}

TEST_F(HeroFactoryTest, RowValueConversions) {
    struct Case {
        engine::Json level;
        int expected;
    };
    // A level below 1 or none at all becomes 1, a numeric text is parsed, and 7.9 is cut to 7, not
    // rounded to 8.
    for (const Case& c : {Case{0, 1}, Case{-4, 1}, Case{engine::Json(), 1}, Case{"7", 7}, Case{7.9, 7}}) {
        engine::Json row = tableRow({{"code", "Pigsy"}});
        // The null case leaves the key out of the row, so it tests a missing level and not a
        // stored null.
        if (!c.level.is_null()) row["level"] = c.level;
        EXPECT_EQ(HeroFactory::getInstance().create(row)->level, c.expected) << c.level;
    }
    // The armour of 0.3 is given together with a damage of 0, so the total of 0 below comes from
    // the damage and not from missing armour.
    auto hero = HeroFactory::getInstance().create(
        tableRow({{"code", "Pigsy"}, {"level_up_damage", 2.5}, {"damage", 0}, {"base_armor", 0.3}, {"pushback", "1"}}));
    EXPECT_EQ(hero->level_up_damage, 2);
    EXPECT_EQ(hero->armorTotal, 0) << "no damage, no armour percentage";
    EXPECT_TRUE(hero->pushback);
    auto bare = HeroFactory::getInstance().create(tableRow({{"code", "Pigsy"}}));
    EXPECT_EQ(bare->base_armor, 0) << "a missing armour reads as none";
}

TEST_F(HeroFactoryTest, AHeroAtTheLevelCapBelowGoldenMustEvolve) {
    auto create = [](int quality, int level) {
        return HeroFactory::getInstance().create(tableRow({{"code", "Pigsy"}, {"level_type", quality}, {"level", level}}));
    };
    // Evolution needs a level at the cap: 50 of 50 sets the mark, 49 does not.
    EXPECT_EQ(create(5, 50)->isEvolution, 1);
    EXPECT_EQ(create(5, 49)->isEvolution, 0);
    EXPECT_EQ(create(6, 60)->isEvolution, 0) << "golden is the top";
    EXPECT_EQ(create(3, 1)->isEvolution, 0) << "no growth record for the quality";
    EXPECT_EQ(create(5, 50)->leadership, 9);
    EXPECT_EQ(create(6, 60)->leadership, 0) << "a leadership that is not a number counts as 0";
}

TEST_F(HeroFactoryTest, EveryCodeComesUpAtRandom) {
    // The fixed seed makes the draws repeatable. 2000 draws over 40 codes give about 50 each, so a
    // code that is absent from the set is one that cannot be drawn.
    Rnd::seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(HeroFactory::getInstance().getRandomCode());
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_TRUE(seen.count("YellowRobeBlame"));
}

TEST_F(HeroFactoryTest, ACloneIsANewHeroOfTheSameClassSharingItsEquipment) {
    auto hero = HeroFactory::getInstance().create(*prototype("Pigsy"));
    hero->level_type = 3;
    hero->level = 20;
    hero->u_id = "501";
    hero->health = 1500;
    hero->healthMax = 1800;
    hero->use_count = -1;
    hero->exp = 777;
    hero->isBuyHero = 1;
    hero->hasSelect = 1;
    hero->setLocX(2);
    hero->setLocY(4);
    // Changed on the source only, after creation, to show below that the clone reads its buffs
    // from the table.
    hero->buff->buff_freezer = 5;
    hero->equipShield = std::make_shared<EquipModel>();

    std::shared_ptr<Hero> copy = hero->clone();
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, hero);
    EXPECT_EQ(copy->code, "Pigsy");
    EXPECT_EQ(copy->level_type, 3);
    EXPECT_EQ(copy->level, 20);
    EXPECT_EQ(copy->u_id, "501");
    EXPECT_EQ(copy->health, 1500);
    // The clone's maximum is the source's current health, 1500, not its maximum of 1800.
    EXPECT_EQ(copy->healthMax, 1500);
    EXPECT_EQ(copy->locX(), 2);
    EXPECT_EQ(copy->locY(), 4);
    // The equipment pointers are shared, not copied, so a change to the shield shows on both
    // heroes. The array holds the shield at index 1 as well.
    EXPECT_EQ(copy->equipShield, hero->equipShield);
    EXPECT_EQ(copy->equipArr[1], hero->equipShield);
    EXPECT_EQ(copy->equipBuff, hero->equipBuff);
    EXPECT_EQ(copy->movePos, hero->movePos);
    EXPECT_EQ(copy->buff->buff_freezer, 0) << "its own passive skills, read from the table";
    // Use count, experience and the bought and selected marks belong to the one hero and start
    // again at 0.
    EXPECT_EQ(copy->use_count, 0);
    EXPECT_EQ(copy->exp, 0);
    EXPECT_EQ(copy->isBuyHero, 0);
    EXPECT_EQ(copy->hasSelect, 0);
    EXPECT_EQ(copy->health_base, 600);
}

// "Nobody" has no class in the factory, so the clone falls back to a plain Hero. With no table row
// to read, health_base must come from the source, and the maximum again becomes the current health
// of 300.
TEST_F(HeroFactoryTest, AHeroOfNoClassClonesAsAPlainHero) {
    Hero stray;
    stray.code = "Nobody";
    stray.level_type = 2;
    stray.health = 300;
    stray.healthMax = 400;
    stray.health_base = 250;
    auto copy = stray.clone();
    EXPECT_EQ(copy->code, "Nobody");
    EXPECT_EQ(copy->level_type, 2);
    EXPECT_EQ(copy->healthMax, 300);
    EXPECT_EQ(copy->health_base, 250);
}

}  // namespace
