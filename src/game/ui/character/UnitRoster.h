#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "ui/character/UnitRow.h"

class Character;
class Hero;
class Monster;

// The 206 unit kinds of the game as UnitRow rows: 40 heroes, and 57 monsters, 13 barriers and 96
// bosses of the monster package. A hero code and a monster code of the same spelling are two rows
// (the hero `Fox` and the monster `Fox`). The factories keep their maps from codes and symbols to
// codes and build units here.
//
// Making a unit runs, in order: its class's constructor (ground, defaults), the picture name, the
// row of its table, the drawing, then bind: the sounds the row sets, its hold marker, the plain
// sprite and the attack kind with its shooter, sprite class and settings. A kind name that the
// registry does not hold is left unbound: the unit then fires its plain sprite if it has one, else nothing.
// Making a unit touches no battle layer, so missions may build units outside a battle.
class UnitRoster {
public:
    UnitRoster() = delete;

    static const std::vector<UnitRow>& rows();
    // The row of a hero code, or of a monster, barrier or boss code; null when there is none.
    static const UnitRow* hero(std::string_view code);
    static const UnitRow* monster(std::string_view code);

    // A new unit of the row's class; makeHero takes hero rows, makeMonster the others. The battle
    // mode (R::BATTLE_LOCAL or R::BATTLE_NET) picks the binding of a row that binds by mode.
    static std::shared_ptr<Hero> makeHero(const UnitRow& row);
    static std::shared_ptr<Monster> makeMonster(const UnitRow& row, int battleMode = kBuildMode);
    // Gives a drawn unit the row's sounds, marker, sprite and kind.
    static void bind(const std::shared_ptr<Character>& unit, const UnitRow& row, int battleMode = kBuildMode);

    static const int kBuildMode;
};
