#pragma once
#include <string>
#include <utility>
#include <vector>

// A row of the attack-range table. The record of a hero kind holds `id`, `code` and six records, one
// per quality from white to golden; each of those holds the cells in range and the shots per attack.
struct AttackRangeModel {
    int id = 0;
    std::string code;
    std::vector<AttackRangeModel> heroLevelUpDatas;

    // (dx, dy) from the hero's cell, y growing toward the front.
    std::vector<std::pair<int, int>> attacks_range;
    int num_shots = 0;
};
