#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dataclass/AttackRangeModel.h"

// The attack-range table: per hero kind and quality, the cells in range and the shots per attack.
// Read from its embedded file on first use and kept for the process.
class AttackRangeData {
public:
    AttackRangeData() = delete;

    // Records by hero code; absent until the table is loaded.
    static inline std::optional<std::map<std::string, std::shared_ptr<AttackRangeModel>>> attackRange;

    // Every record in file order.
    static const std::vector<std::shared_ptr<AttackRangeModel>>& getAttackRange();

    // The offsets of a range pattern: nine lines of nine cells, lines split at a line break (with or
    // without its carriage return). An "X" at cell c of line r is (c - 4, 4 - r): the hero stands at
    // the centre and y grows toward the first line. Cells beyond the ninth line or column are ignored.
    static std::vector<std::pair<int, int>> rangeOffsets(std::string_view pattern);

    static void reset();

private:
    static void load();
    static inline std::vector<std::shared_ptr<AttackRangeModel>> rows_;
};
