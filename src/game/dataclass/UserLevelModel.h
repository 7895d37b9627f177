#pragma once

// One row of the hero-level table: for a hero of each quality, the experience total that completes
// this level.
struct UserLevelModel {
    int level = 0;
    int white = 0;
    int green = 0;
    int blue = 0;
    int purple = 0;
    int orange = 0;
    int golden = 0;
};
