#pragma once
#include <string>

// A cell of a mission layout that holds a unit.
struct MonsterPointModel {
    // Column 0 to 5.
    int x = 0;
    // Row counted from the bottom of the layout (0 = its last row).
    int y = 0;
    // The map symbol.
    std::string type;
};
