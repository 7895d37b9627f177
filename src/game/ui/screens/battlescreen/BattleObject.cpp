#include "ui/screens/battlescreen/BattleObject.h"

#include "data/UserData.h"
#include "manager/R.h"

namespace {
// Columns are 95 points apart, one less than a cell's box.
constexpr int kColumnStep = 95;
}  // namespace

BattleObject::BattleObject() = default;

void BattleObject::setLocX(int column) {
    loc.x = column;
    setTruePosition();
}

void BattleObject::setLocY(int row) {
    loc.y = row;
    setTruePosition();
}

void BattleObject::setTruePosition() {
    if (setTruePositionFun) (this->*setTruePositionFun)();
}

void BattleObject::formationSetTruePosition() {
    setX(loc.x * kColumnStep + R::CHARACTER_EXCURSION);
    setY((9 - loc.y) * R::GRID_SIZE + R::GRID_PLUS_Y);
}

void BattleObject::battleSetTruePosition() {
    setX(loc.x * kColumnStep + R::CHARACTER_EXCURSION);
    setY((9 - (loc.y - UserData::currentGridRow)) * R::GRID_SIZE);
}
