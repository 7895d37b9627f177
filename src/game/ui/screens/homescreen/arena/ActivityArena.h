#pragma once
#include "ui/screens/homescreen/BaseWindow.h"

// The activity arena tab window of state 34, a mock-up no control of the game opens: the arena tab
// (33), its own tab as a picture, the put-arena button (35) and back to the hub.
class ActivityArena : public BaseWindow {
protected:
    void onAddedToStage() override;
};
