#pragma once
#include "ui/GameObject.h"
#include "ui/PolledTouchHandler.h"

// The base of the nodes that follow the polled touch through tap, double tap (a second release within
// 29 frames of the first) and drag, with one more hook that runs in every update, touch or no touch.
// The touch handler is PolledTouchHandler's; every hook is empty here. A touch on the home screen's
// backdrop ("baseBackground") is never the node's.
//
// The update, once per frame: the touch hooks, the double-tap countdown, onSlither, then the node's
// children.
class SlipModel : public GameObject, public PolledTouchHandler {
public:
    SlipModel();

    int update() override;

protected:
    virtual void onSlither() {}
};
