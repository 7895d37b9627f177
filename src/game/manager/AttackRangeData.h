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

    static void reset();

private:
    static void load();
    static inline std::vector<std::shared_ptr<AttackRangeModel>> rows_;
};
