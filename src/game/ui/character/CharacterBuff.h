#pragma once
#include <memory>
#include <string>

#include "engine/Json.h"

// A unit's passive skill values. Every unit holds its own copy of its prototype's.
class CharacterBuff {
public:
    double buff_damageSpreader = 0;
    double buff_victoryGlow = 0;
    // Extra damage against a target below half health, as a fraction.
    double buff_bloodLust = 0;
    double buff_healthRecovery = 0;
    std::string buff_nextToCharacter;
    double buff_nextToDamage = 0;
    // The hero code this unit helps, and the damage it adds to that neighbour (negative: takes off).
    std::string buff_helpedCharacterType;
    double buff_helpDamage = 0;
    std::string buff_helpedArmorType;
    double buff_helpedArmor = 0;
    double buff_sacrificeDamage = 0;
    // Turns of hypnosis the unit's skill fire inflicts.
    int buff_hypnotize = 0;
    bool buff_ultimateSacrifice = false;
    bool buff_martyr = false;
    // Turns the unit's skill fire holds a target.
    int buff_freezer = 0;
    std::string freeze_type;
    double buff_outNumbered = 0;
    double buff_armorVsMelee = 0;
    double buff_armorVsRanged = 0;
    double buff_armorVsProjectile = 0;
    // Dodge chance.
    double buff_miss = 0;

    std::shared_ptr<CharacterBuff> clone() const;

    // The passive skill columns of a table row; the values no table carries stay 0.
    static std::shared_ptr<CharacterBuff> fromRow(const engine::Json& row);
};
