/*
 * Pins the numbers of the equipment types and the two-way mapping between a type and its place in
 * a slot list. Types and positions both count from 1, which leaves 0 free to mean "none".
 */
#include "utils/EquipType.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

TEST(EquipType, SlotNumbers) {
    EXPECT_EQ(EquipType::WEAPON, 1);
    EXPECT_EQ(EquipType::ROBE, 2);
    EXPECT_EQ(EquipType::SHOE, 3);
    EXPECT_EQ(EquipType::SHIELD, 4);
    EXPECT_EQ(EquipType::HAT, 5);
    EXPECT_EQ(EquipType::TREASURE, 6);
}

// Lists of a hero's slots go weapon, shield, treasure, hat, robe, shoe.
TEST(EquipType, SlotOrderOfListsAndItsInverse) {
    const std::array<int, 6> order = {1, 4, 6, 5, 2, 3};
    EXPECT_EQ(EquipType::SLOT_ORDER, order);
    // Index 0 is only filler. Type 5, the hat, gives position 4, and order[3] is 5 again.
    const int positionOf[] = {0, 1, 5, 6, 2, 4, 3};  // by type 1 to 6
    for (int position = 1; position <= 6; ++position) {
        EXPECT_EQ(EquipType::typeAtPosition(position), order[position - 1]) << position;
    }
    for (int type = 1; type <= 6; ++type) {
        EXPECT_EQ(EquipType::positionOfType(type), positionOf[type]) << type;
        EXPECT_EQ(EquipType::typeAtPosition(EquipType::positionOfType(type)), type);
    }
    for (int bad : {0, 7, 8, -1}) {
        EXPECT_EQ(EquipType::typeAtPosition(bad), 0) << bad;
        EXPECT_EQ(EquipType::positionOfType(bad), 0) << bad;
    }
}

TEST(EquipType, WeaponAndHatOnlyGiveSixFieldsWithFiveCommas) {
    std::array<std::string, 6> fields;
    // Positions count from 1 and the array from 0, hence the subtraction: the hat's position 4
    // lands in fields[3].
    fields[EquipType::positionOfType(EquipType::WEAPON) - 1] = "Bar";
    fields[EquipType::positionOfType(EquipType::HAT) - 1] = "Crown";
    std::string ids;
    for (size_t i = 0; i < fields.size(); ++i) ids += (i ? "," : "") + fields[i];
    EXPECT_EQ(ids, "Bar,,,Crown,,");
}
