/*
 * Gives a Character the flags and allegiance of an enemy, draws its health bars at fixed offsets
 * and answers a double tap with its details. A derived unit can pass its own ground to the second
 * constructor, which does the whole setup.
 */
#include "ui/character/monsters/Monster.h"

#include "data/MainData.h"
#include "manager/R.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/equipment/ShowMonsterInfo.h"

namespace {
constexpr float kBarLeft = -39;
constexpr float kBarTop = 34;
}  // namespace

Monster::Monster() : Monster(kMonsterGround) {}

Monster::Monster(const Ground& ground) : Character(ground) {
    // canmove and canMove are two separate fields that differ only in case.
    canmove = false;
    canMove = true;
    canTouch = true;
    characterType = std::string(R::ALLEGIANCE_MONSTER);
    allegiance = R::ALLEGIANCE_ENEMY;
}

void Monster::showHealth() {
    drawHealthBars(R::CHARACTER_HEALTHMETERRED, R::CHARACTER_HEALTHMETERGREEN, R::ATLAS_HERO, kBarLeft, kBarTop);
}

void Monster::onDoubleClickHandler() {
    if (MainData::gStatus == R::STATE_SCREEN_PVP || BattleState::isOver) return;
    // The lock gives null unless a shared_ptr owns the monster; the tap then does nothing.
    auto self = std::static_pointer_cast<Character>(weak_from_this().lock());
    if (!self) return;
    // A function set in BattleState takes precedence over the default window.
    if (BattleState::showMonsterInfo)
        BattleState::showMonsterInfo(self);
    else
        ShowMonsterInfo::show(self);
}
