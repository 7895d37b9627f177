#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utils/Cell.h"

class Character;

// The outcome of one hit of one unit on one target.
struct FireModel {
    // The unit that receives the hit.
    std::shared_ptr<Character> character;
    // Health the target loses: 0 is a miss ("MISS"), 1 the fixed hit on a barrier (no number); for a
    // healer's shot the healer's damage.
    double damage = 0;
    // Where the target is moved after the hit.
    std::optional<Cell> pushBackPos;
    // 1 when the hit kills the target.
    int die = 0;
    // Further hits this hit passes on, applied after it and after its push back.
    std::vector<std::shared_ptr<FireModel>> deliverDamager;
    // An attack kind has already sent this replayed result on its way.
    bool hasAttack = false;
    // What the target drops when this hit kills it: "gold", "health", "money", "soul", an item code,
    // "e_m_" + equipment code, "r_m_"/"h_m_" + hero code, or a monster code (a captive).
    std::optional<std::string> asset;
    int assetNum = 0;
    // The target dodged: it flashes and loses nothing.
    bool dodge = false;
    // The hit hypnotises the target.
    bool HYP = false;
};
