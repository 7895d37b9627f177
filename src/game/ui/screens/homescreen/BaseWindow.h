#pragma once
#include "engine/Event.h"
#include "ui/screens/GameScreen.h"

// The base of the windows the home screen shows, one at a time, by the window state. A window is
// built anew each time its state is entered and draws itself when its container joins the stage; the
// home screen keeps it as its child "window", so its update runs every frame. A window leaves by
// writing another window state.
class BaseWindow : public GameScreen {
public:
    BaseWindow();
    ~BaseWindow() override;

    using GameObject::setY;
    // Puts the container at the screen's vertical offset.
    virtual void setY();
    // Sent only to a window that a failed switch left in the slot being filled.
    virtual void exit() {}

protected:
    // The container has joined the stage: the window draws itself here.
    virtual void onAddedToStage() {}

private:
    engine::ListenerId addedListener_ = 0;
};
