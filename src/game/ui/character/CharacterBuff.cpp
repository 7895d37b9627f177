/*
 * Reads a table row into a new set of buff values, and duplicates such a set for another holder.
 */
#include "ui/character/CharacterBuff.h"

#include "utils/TableRows.h"

// The fields are plain numbers, flags and strings, so the member-wise copy shares nothing with its
// source; a pointer field added later would be shared by both.
std::shared_ptr<CharacterBuff> CharacterBuff::clone() const { return std::make_shared<CharacterBuff>(*this); }

std::shared_ptr<CharacterBuff> CharacterBuff::fromRow(const engine::Json& row) {
    using T = TableRows;
    // Starts from the in-class defaults, so freeze_type, buff_outNumbered and the buff_armorVs
    // fields, which nothing below assigns, stay empty or 0.
    auto b = std::make_shared<CharacterBuff>();
    b->buff_damageSpreader = T::real(row, "buff_damageSpreader");
    b->buff_victoryGlow = T::real(row, "buff_victoryGlow");
    b->buff_bloodLust = T::real(row, "buff_bloodLust");
    b->buff_healthRecovery = T::real(row, "buff_healthRecovery");
    b->buff_nextToCharacter = T::text(row, "buff_nextToCharacter");
    b->buff_nextToDamage = T::real(row, "buff_nextToDamage");
    b->buff_helpedCharacterType = T::text(row, "buff_helpedCharacterType");
    b->buff_helpDamage = T::real(row, "buff_helpDamage");
    b->buff_helpedArmorType = T::text(row, "buff_helpedArmorType");
    b->buff_helpedArmor = T::real(row, "buff_helpedArmor");
    b->buff_sacrificeDamage = T::real(row, "buff_sacrificeDamage");
    b->buff_hypnotize = T::integer(row, "buff_hypnotize");
    b->buff_ultimateSacrifice = T::flag(row, "buff_ultimateSacrifice");
    b->buff_martyr = T::flag(row, "buff_martyr");
    b->buff_freezer = T::integer(row, "buff_freezer");
    b->buff_miss = T::real(row, "buff_miss");
    return b;
}
