/*
 * Translates between slot types and one-based list positions by looking in SLOT_ORDER, so type 4
 * (SHIELD) is at position 2.
 */
#include "utils/EquipType.h"

int EquipType::typeAtPosition(int position) {
    if (position < 1 || position > static_cast<int>(SLOT_ORDER.size())) return 0;
    return SLOT_ORDER[static_cast<std::size_t>(position - 1)];
}

int EquipType::positionOfType(int type) {
    for (std::size_t i = 0; i < SLOT_ORDER.size(); ++i) {
        if (SLOT_ORDER[i] == type) return static_cast<int>(i) + 1;
    }
    return 0;
}
