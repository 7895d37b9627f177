#include "ui/screens/homescreen/SlipModel.h"

// Dragging is on and every touch end reports its drag end: nothing in this family turns either off.
SlipModel::SlipModel() : PolledTouchHandler(true, true, true) {}

int SlipModel::update() {
    pollTouch(name);
    onSlither();
    return GameObject::update();
}
