#pragma once

// What the server settings fix for one hero quality.
struct HeroLevelTypeProperty {
    int LevelType = 0;     // the quality, 1 (white) to 6 (golden)
    double Property = 0;   // growth factor of health and damage per level
    int Leadership = 0;    // leadership a hero of this quality costs
    int Gold = 0;          // gold that evolving a hero of this quality costs
    int LevelMax = 0;      // level cap; a hero at the cap below golden can evolve
};
