#pragma once
#include <functional>
#include <optional>
#include <string>

class Character;

// The battle's drops: what a kill by the player's side leaves behind.
class Drop {
public:
    Drop() = delete;

    // A drop: what drops (a pickup kind or an item code) and how much.
    struct DropInfo {
        std::string asset;
        int assetNum = 0;
        // The killed unit's code, for a "soul" drop.
        std::string code;
    };

    // Rolls the drop of a kill by the attacker; nothing when there is none. The mission's drop rows
    // are not read yet: the drop is what standIn answers, and nothing while it is unset.
    static std::optional<DropInfo> getDropInfo(const Character& attacker, const Character& target);

    // A new battle's drop state; the drop rows keep none yet.
    static void clear() {}

    // Answers for getDropInfo until the drop rows are read (tests put a double here).
    static inline std::function<std::optional<DropInfo>(const Character&, const Character&)> standIn;
};
