#pragma once
#include <string>

// An equipment fragment: a row of the fragment table, or a kind the player owns.
class EquipMaterialModel {
public:
    int id = 0;
    // The equipment code.
    std::string code;
    // Gold to compose the item.
    int cost = 0;
    // Fragments owned.
    int count = 1;
    // Fragments needed.
    int total = 1;
    int level_type = 0;
    int equip_type = 0;
};
