#pragma once
#include <map>
#include <memory>

#include "dataclass/LevelModel.h"

// The player-level table, read from its embedded file on first use and kept for the process.
class UserLevel {
public:
    UserLevel() = delete;

    // Rows by level (a later row of the same level replaces an earlier one).
    static inline std::map<int, std::shared_ptr<LevelModel>> levelInfo;
    // The number of rows, which is the highest player level; 0 until the table is loaded.
    static inline int playLevelMax = 0;

    // The row of a level, or null. Levels of 122 and more read the row of 120.
    static std::shared_ptr<LevelModel> getLevelInfo(int level);

    // Forgets the table (tests).
    static void reset();

private:
    static void load();
    static inline bool loaded_ = false;
};
