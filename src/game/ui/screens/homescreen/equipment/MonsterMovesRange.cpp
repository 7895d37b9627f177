/*
 * Feeds the inherited chart drawing with movePos, without the boss trimming; a missing unit or
 * pattern gives no cells and so no lit squares.
 */
#include "ui/screens/homescreen/equipment/MonsterMovesRange.h"

#include "manager/R.h"
#include "ui/character/Character.h"

std::vector<Cell> MonsterMovesRange::points() const {
    return currentHero && currentHero->movePos ? *currentHero->movePos : std::vector<Cell>{};
}

std::string_view MonsterMovesRange::pageName() const { return R::PAGE_MONSTERMOVESRANGE; }
std::string_view MonsterMovesRange::titleName() const { return R::UI_MONSTER_MOVESRANGE; }
