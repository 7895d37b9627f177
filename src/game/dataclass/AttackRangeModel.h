#pragma once
#include <memory>
#include <string>
#include <vector>

#include "utils/Cell.h"

// A row of the attack-range table. The record of a hero kind holds `id`, `code` and six records, one
// per quality from white to golden; each of those holds the cells in range and the shots per attack.
struct AttackRangeModel {
    int id = 0;
    std::string code;
    std::vector<AttackRangeModel> heroLevelUpDatas;

    // (dx, dy) from the hero's cell, y growing toward the front. Every hero of the code and quality
    // takes this list itself as its attack cells, so they share its order.
    std::shared_ptr<std::vector<Cell>> attacks_range = std::make_shared<std::vector<Cell>>();
    int num_shots = 0;
};
