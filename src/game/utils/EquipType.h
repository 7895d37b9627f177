#pragma once

#include <array>

// Slot types of equipment (the equip_type column). Evolution items use 7 and 8, which no slot takes.
// The numbers, not the order of declaration, identify the slots.
struct EquipType {
    EquipType() = delete;

    static constexpr int SHIELD = 4;
    static constexpr int WEAPON = 1;
    static constexpr int ROBE = 2;
    static constexpr int SHOE = 3;
    static constexpr int HAT = 5;
    static constexpr int TREASURE = 6;

    // Wherever a hero's six slots are listed (the ids of the hero-equip request, a hero's equipment
    // codes, the slot row from left to right) they come in this order; the server relies on it.
    static constexpr std::array<int, 6> SLOT_ORDER = {WEAPON, SHIELD, TREASURE, HAT, ROBE, SHOE};

    // Slot type at list position 1 to 6; 0 for any other position.
    static int typeAtPosition(int position);
    // List position (1 to 6) of a slot type; 0 for a type no slot takes.
    static int positionOfType(int type);
};
