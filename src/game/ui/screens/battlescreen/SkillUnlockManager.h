#pragma once
#include <memory>
#include <string_view>

#include "utils/HashMap.h"
#include "utils/ResetRegistry.h"

class Character;

// The holds and hypnoses of a battle resolved on the device, one entry per unit name with a count
// for each kind. The battle screen empties the table when it is built; the release of the input
// lock ticks it once a step, after the cooldowns. The effects (markers, the hypnosis flag) are the
// units' own: the table only calls unlockSkill when a count runs out.
//
// A lock of n turns registered during step k holds through steps k + 1 to k + n and is released at
// the close of step k + n; one of 0 turns ends at the close of step k.
class SkillUnlockManager {
public:
    SkillUnlockManager() = delete;

    struct Entry {
        std::weak_ptr<Character> c;
        // Ticks left of the hold and of the hypnosis; a kind is released at the tick that finds it
        // at 1, and the entry goes when both are below 1.
        int hold = 0;
        int hyp = 0;
    };

    static inline HashMap<std::shared_ptr<Entry>> lockCharacters;

    // Starts a hold (SKILL_TYPE_HOLD) or a hypnosis on the target; a new lock of a kind replaces
    // that kind's count. With a locker, the turns are the locker's equipment freezer when above 0,
    // else its buff_freezer, for either kind. The target's lockTime (hold) or HYPTime (hypnosis) is
    // set to the turns and its change recorded.
    static void regsiterLock(const std::shared_ptr<Character>& target, int turns, int kind,
                             const std::shared_ptr<Character>& locker = nullptr);
    // One tick: counts at 1 release their kind, counts above 0 lose 1, spent entries go, and every
    // listed unit's lockTime and HYPTime lose 1 when above 0.
    static void logic();
    // Releases at once the running hold and hypnosis of the unit of that name; its entry stays and
    // counts on, its later releases doing nothing more.
    static void unLockSkill(std::string_view name);
    static void clear();
};

inline const bool kSkillUnlockManagerReset = ResetRegistry::atFresh("SkillUnlockManager", &SkillUnlockManager::clear);
