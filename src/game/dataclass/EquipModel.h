#pragma once
#include <memory>
#include <string>

#include "engine/Json.h"

// A record of the equipment table.
class EquipModel {
public:
    int id = 0;
    std::string code;
    std::string name;
    std::string cname;
    // Slot: an EquipType id.
    int equip_type = 0;
    // Quality 1 (white) to 6 (golden).
    int level_type = 0;
    // The item of the next quality that strengthening this one yields; empty at the end of a chain.
    std::string target_code;
    // Success chance per extra piece used in strengthening.
    double p = 0;
    int cost = 0;
    int sale = 0;
    int leadership = 0;
    // Bonuses: below 1 a fraction of the wearer's own value, otherwise an amount.
    double health = 0;
    double damage = 0;
    double armor = 0;
    int num_shots = 0;
    double exp = 0;
    int pushback = 0;
    int fix = 0;
    double reduceArmor = 0;
    double reduceDamage = 0;
    double healthHelp = 0;
    double healthRecovery = 0;
    double miss = 0;
    double break_barrier = 0;
    int freezer = 0;
    std::string desc;
    std::string way;
    // Position in the chain order; SYSTEMEQUIP_MAX for an item outside every chain.
    double index = 1000;

    // A record from a table row (embedded or server form).
    static std::shared_ptr<EquipModel> fromRow(const engine::Json& row);
};
