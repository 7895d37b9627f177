#pragma once

// The tutorial reactor: the game root updates it on every frame, after the current screen. A tutorial
// step asked for through MainData::newbieType is shown on the current screen, then the request is
// cleared. It is not part of the display tree.
class NewbieAction {
public:
    virtual ~NewbieAction() = default;
    virtual int update();

protected:
    // Shows the tutorial step of that type on the current screen.
    virtual void showStep(int type);
};
