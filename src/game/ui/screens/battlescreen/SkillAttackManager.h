#pragma once
#include <memory>

#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

class Character;

// The cooldowns of skill shots in a battle resolved on the device, one entry per unit name. The
// battle screen empties the table when it is built; the release of the input lock ticks it once a
// step (a refused Advance and the releases that open a battle included).
class SkillAttackManager {
public:
    SkillAttackManager() = delete;

    struct Entry {
        std::weak_ptr<Character> c;
        // Ticks left; the entry goes at the tick that finds it at 1.
        int t = 0;
    };

    static inline HashMap<std::shared_ptr<Entry>> skills;

    // Starts, or starts again, the unit's cooldown: turns + 1 ticks, so a skill shot registered
    // with SKILL_TIME in one step is refused in the five steps that follow.
    static void regsiterSkill(const std::shared_ptr<Character>& unit, int turns);
    // The unit has no cooldown running.
    static bool getIsSkillFire(const Character& unit);
    // One tick: an entry at 1 is removed, any other loses 1.
    static void refSkill();
    static void clear();
};

inline const bool kSkillAttackManagerReset = ResetRegistry::atFresh("SkillAttackManager", &SkillAttackManager::clear);
