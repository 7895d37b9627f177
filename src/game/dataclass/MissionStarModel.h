#pragma once

// Stars of one mission, or the battles fought on it today.
struct MissionStarModel {
    // The mission id.
    int level = 0;
    int count = 0;
};
