#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

class Character;

// The battle's drops: what a kill by the player's side leaves behind, rolled from the drop rows of
// the mission being played, and the loot and experience counters of the battle in progress. The
// battle screen clears the counters at each battle start; the result records are built from them at
// the end.
//
// Limits kept as the rows expect them: a treasure piece is refused only once more than DROP_NUM
// pieces have dropped, so a battle drops eight at most; a barrier never gives treasure, money, soul
// or monster experience.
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

    // The bonus of an attacker whose race restrains the target's.
    static constexpr double RACE_BUFF = 0.1;

    // ---- The battle's counters
    static inline int activeDropAmount = 0;
    static inline int phoenix1 = 0;
    static inline int phoenix2 = 0;
    static inline int phoenix3 = 0;
    static inline int peento1 = 0;
    static inline int peento2 = 0;
    static inline int peento3 = 0;
    static inline int sapodilla = 0;
    // The battle's soul total: "soul" rows and monster experience.
    static inline int expAmount = 0;
    // Hero materials and equipment and evolution-item drops, [{"code"}]; equipment materials joined by ",".
    static inline engine::Json material = engine::Json::array();
    static inline std::string equip_material;
    static inline engine::Json drop = engine::Json::array();

    // Rolls the drop of a kill by the attacker; nothing when there is none.
    static std::optional<DropInfo> getDropInfo(const Character& attacker, const Character& target);
    // The roll of a kill against a key of 0 to 99 (getDropInfo draws it).
    static std::optional<DropInfo> rollWithKey(const Character& attacker, const Character& target, int key);
    // The row of a table that a key wins, -1 for none: ordinary tables cover each key up to a row's
    // bound from the previous row's, boss tables walk from row 1 and fall back to row 0.
    static int ordinaryRow(const engine::Json& rows, int key);
    static int bossRow(const engine::Json& rows, int key);

    // A new battle's counters.
    static void clear();
    static int getSoul() { return expAmount; }
    // The battle statistics the mission result carries (without hero_resume and step).
    static engine::Json makeStatistics();
    // The local result items of a won battle.
    static engine::Json dorpAmount();

    // Answers for getDropInfo when set (tests that want a fixed drop).
    static inline std::function<std::optional<DropInfo>(const Character&, const Character&)> standIn;

private:
    static std::optional<DropInfo> makeDrop(const engine::Json& row, const Character& attacker, const Character& target);
};
