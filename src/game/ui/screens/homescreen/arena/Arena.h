#pragma once
#include "ui/screens/homescreen/BaseWindow.h"

// The arena tab window of states 2 and 33, a mock-up no control of the game opens: its title, the
// activity arena tab (34), the put-arena button (35) and back to the hub.
class Arena : public BaseWindow {
protected:
    void onAddedToStage() override;
};
