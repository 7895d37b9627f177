#pragma once
#include "ui/GameObject.h"
#include "utils/Cell.h"

// The base of everything placed on the battle grid: its cell and the grid geometry that places it.
// Units keep their last cell while they are not on a battle screen.
class BattleObject : public GameObject {
public:
    BattleObject();

    // May move this turn.
    bool canMove = true;
    bool canTouch = false;
    // A drag is under way.
    bool hasDrag = false;
    // The cell: column x and absolute row y.
    Cell loc;
    bool canDrag = false;
    // Draw order among units: 1 while moving or shooting, -1 for a dead hero.
    int z = 0;
    bool click = false;
    bool doubleClick = false;
    // Frames left for a double click.
    int clickNum = 0;
    int killNum = 0;
    // The previous cell.
    Cell old_loc;
    // What places the object on its cell.
    void (BattleObject::*setTruePositionFun)() = &BattleObject::battleSetTruePosition;

    int locX() const { return loc.x; }
    int locY() const { return loc.y; }
    // Setting a column or row places the object on that cell at once.
    virtual void setLocX(int column);
    virtual void setLocY(int row);

    void setTruePosition();
    // Team formation: x = column × 95 + 33, y = (9 − row) × 96 + 36.
    void formationSetTruePosition();
    // Battle: x = column × 95 + 33, y = (9 − (row − the current grid row)) × 96.
    void battleSetTruePosition();
};
