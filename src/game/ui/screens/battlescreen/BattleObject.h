#pragma once
#include <memory>
#include <string_view>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "ui/CentredObject.h"
#include "ui/PolledTouchHandler.h"
#include "utils/Cell.h"

// The base of everything placed on the battle grid or a formation grid: its cell and the grid
// geometry that places it, a walk to a cell, a centring holder on which pictures, child nodes,
// scaling and turning pivot about the middle of the cell, and a polled tap, double-tap and drag
// handler whose hooks the kinds override. Units keep their last cell while they are not on a
// battle screen.
//
// The touch handler (PolledTouchHandler) runs in update, once a frame, on the frame's polled touch.
// Besides its own gates it stays shut while the mission battle screen shows a finished battle; the
// kinds name their touchable pictures after the object.
class BattleObject : public CentredObject, public PolledTouchHandler {
public:
    BattleObject();

    // May move this turn.
    bool canMove = true;
    bool canTouch = false;
    // The cell: column x and absolute row y.
    Cell loc;
    // The centring holder at the middle of the object's 96 x 96 cell box; made by the first picture
    // drawn (or the first child, scale or turn).
    using CentredObject::handleCenter;
    // Draw order among units: 1 while moving or shooting, -1 for a dead hero.
    int z = 0;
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

    // Walks to the cell over the seconds (one linear tween of x, and of y, each only for a column or
    // row of 0 or more; the row's place is taken with the current grid row of the call). The cell is
    // stored at once, whatever its values; z is 1 until the walk ends. Returns the seconds.
    virtual double move(int column, int row, double seconds = 0.45);
    // The end of a drag: dropped outside the drag zone (x 33 to 513, y 480 to 768) the object walks
    // back to its cell; inside it stays where it was dropped.
    virtual void resetPosition();
    // Centres the object under the finger (its first measured size).
    void followTouch() override;

    void onBeginClick() override {}
    void onClickHandler() override {}
    void onDoubleClickHandler() override {}

    // Hangs the child's container on the holder, centred on it; null for a name already held.
    Children* addChild(const std::shared_ptr<GameObject>& child) override;
    // Takes the child off the holder and forgets it, without releasing it (it may be hung elsewhere).
    Children* removeChild(const std::shared_ptr<GameObject>& child) override;

    // The touch handler, then the children's update.
    int update() override;

protected:
    // Plays the drop sound, ends the drag and applies resetPosition.
    void stopDrag() override;
};
