#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "dataclass/UserLevelModel.h"

// The hero-level table, read from its embedded file on first use and kept for the process.
class UserLevelInfo {
public:
    UserLevelInfo() = delete;

    // Rows by hero level; absent until the table is loaded.
    static inline std::optional<std::map<int, std::shared_ptr<UserLevelModel>>> missions;

    // Every row in file order.
    static const std::vector<std::shared_ptr<UserLevelModel>>& getUserLevelInfo();
    // The row of a hero level, or null.
    static std::shared_ptr<UserLevelModel> getCurrentLevel(int level);

    static void reset();

private:
    static void load();
    static inline std::vector<std::shared_ptr<UserLevelModel>> rows_;
};
