#pragma once

// The equipment effects summed over the pieces one hero wears.
struct EquipBuffModel {
    int health = 0;
    int damage = 0;
    double armor = 0;
    int num_shots = 0;
    double reduceArmor = 0;
    double healthRecovery = 0;
    double exp = 0;
    int pushBack = 0;
    double reduceDamage = 0;
    double healthHelp = 0;
    double miss = 0;
    double break_barrier = 0;
    int freezer = 0;
    int fix = 0;
};
