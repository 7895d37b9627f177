#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "dataclass/FireModel.h"
#include "utils/Cell.h"

class Character;
class Hero;

// The outcome of one hit in a battle resolved on the device: its damage, a dodge, a push back one
// cell and a kill with its drop. Called at the moment of impact by the projectiles and the attack
// kinds, which then apply it; replayed fights bring their outcomes from the server.
//
// The damage is a whole number at every step: each step that changes it cuts its result toward
// zero. One hit is worked out at a time, in the working values and the neighbour lists below,
// which every hit reuses.
class Damage {
public:
    Damage() = delete;

    // Allies around an attacker that make it outnumbered.
    static constexpr int BUFF_BLOODLUST_VALUE = 3;
    // The share of the attacker's damage that race restraint adds or takes away.
    static constexpr double DAMAGE_RESTRAINT = 0.08;

    // The working damage and armour of the hit being worked out.
    static inline int damage = 0;
    static inline double armor = 0;

    // The outcome of one hit of the attacker on the target; never null, its character the target.
    // A doctor's hit carries its heal amount and nothing else.
    static std::shared_ptr<FireModel> calculateDamage(const std::shared_ptr<Character>& attacker,
                                                      const std::shared_ptr<Character>& target);

    // The eight neighbours of the cell: (x, y + 1), (x, y - 1), (x + 1, y - 1), (x + 1, y + 1),
    // (x - 1, y - 1), (x - 1, y + 1), (x + 1, y), (x - 1, y). The same list, refilled by each call.
    static const std::vector<Cell>& getRoundPoints(const Cell& cell);
    // The units of the unit's own side on its neighbour cells, once per cell: for an enemy the
    // monsters (a boss counts on each of its cells that is a neighbour), for the player's side the
    // living heroes. The same list, refilled by each call.
    static const std::vector<std::shared_ptr<Character>>& getRoundEnemys(const Character& unit);
    // The living heroes on the unit's neighbour cells, whichever its side. The same list, refilled
    // by each call.
    static const std::vector<std::shared_ptr<Hero>>& getRoundFriends(const Character& unit);

    // The cell the target is pushed to: an enemy one row up (away from the heroes), a hero one row
    // back, which must lie above the bottom row of the view. None when a living hero, a monster (a
    // boss's block counts) or a barrier stands there.
    static std::optional<Cell> getPushPoint(const Character& target);
};
