#pragma once

// A cell of the battle grid (column x, row y), or an offset between cells.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};
