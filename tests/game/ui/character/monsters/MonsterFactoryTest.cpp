/*
 * Checks that the monster factory turns a map symbol or a unit's code into a newly built unit, and
 * gives null for anything it does not know. The cases run on the game's own character table,
 * loaded afresh each time, so a change to that table can change the results here.
 */
#include "ui/character/monsters/MonsterFactory.h"

#include <gtest/gtest.h>

#include "data/CharacterBaseData.h"
#include "data/UserData.h"
#include "utils/ResetRegistry.h"

namespace {

class MonsterFactoryTest : public ::testing::Test {
protected:
    // The game's own monster table.
    void SetUp() override {
        // The reset comes first; after the load it could wipe the table just read.
        ResetRegistry::fresh();
        CharacterBaseData::initCharacter();
        UserData::currentGridRow = -2;
    }
    void TearDown() override { ResetRegistry::fresh(); }

    // Turns a null unit into "(none)", so known and unknown symbols can share one table of
    // expected texts.
    static std::string codeOf(std::string_view symbol) {
        auto unit = MonsterFactory::getInstance().create(symbol);
        return unit ? unit->code : "(none)";
    }
};

// Case matters ("A" and "a" differ), two symbols may name one unit, and a symbol may be a
// multi-byte character. "AB" is refused although "A" is known: the whole text must match.
TEST_F(MonsterFactoryTest, SymbolsGiveTheirUnits) {
    const std::pair<const char*, const char*> cases[] = {
        {"A", "BlackBear"}, {"a", "SkeletonArchers"}, {"W", "Wolf"},       {"H", "Fox"},
        {"六", "Peento2"},  {"Peento2", "Peento2"},   {"三", "Peento1"},   {"Peento1", "Peento1"},
        {"0", "Seashell"},  {"8", "Oogway"},          {"┬", "Mushrooms"},  {"孙", "SonGoku"},
        {"空", "SonGoku"},  {"龙", "WhiteDragon"},     {"红", "SpiderRed_b"}, {"K", "(none)"},
        {"L", "(none)"},    {"P", "(none)"},          {".", "(none)"},     {" ", "(none)"},
        {"", "(none)"},     {"AB", "(none)"},
    };
    for (const auto& [symbol, code] : cases) EXPECT_EQ(codeOf(symbol), code) << "symbol " << symbol;
    // Guards the size of the symbol table; adding or removing an entry means changing this number
    // too.
    EXPECT_EQ(MonsterFactory::getInstance().types.size(), 170);
}

// Two symbols for the same unit must still give separate objects with separate buffs, so an effect
// on one cannot reach the other.
TEST_F(MonsterFactoryTest, EachCallBuildsANewUnitFromItsRow) {
    auto a = MonsterFactory::getInstance().create("孙");
    auto b = MonsterFactory::getInstance().create("空");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->buff, b->buff);
    EXPECT_EQ(a->charType, "boss");
    EXPECT_EQ(a->characterType, "monster") << "the boss SonGoku, never the hero";
    EXPECT_EQ(a->allegiance, -1);
    EXPECT_EQ(a->name, "SonGoku");
    // One less than the currentGridRow of -2 chosen in the set-up.
    EXPECT_EQ(a->locY(), -3);
    auto rock = MonsterFactory::getInstance().create("n");
    EXPECT_EQ(rock->charType, "barrier");
}

}  // namespace
