#pragma once

// One row of the player-level table.
struct LevelModel {
    int level = 0;
    // The experience total that completes this level.
    int exp = 0;
    // Base capacities at this level.
    int hero = 0;
    int prisoner = 0;
    int friend_ = 0;  // `friend` (a C++ keyword)
    int backpack = 0;  // the table's `equip` column
    int leadership = 0;
    // Energy granted on reaching this level.
    int energy = 0;
};
