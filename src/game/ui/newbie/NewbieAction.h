#pragma once
#include <memory>

class NewbieBase;

// The tutorial dispatcher: the game root updates it on every frame, after the current screen. A step
// asked for through MainData::newbieType is shown on the current screen, then the request is cleared
// whether or not it was shown. After a skip button only the scripted battle (step 8) is still shown,
// until the next sign-in; a step raised while an overlay stands on the screen is dropped, since the
// screen refuses a second node named "newbiScreen". It is not part of the display tree.
class NewbieAction {
public:
    virtual ~NewbieAction() = default;
    virtual int update();

protected:
    // Shows the tutorial step of that type on the current screen.
    virtual void showStep(int type);
    // A new overlay of the step's class; null for a step that has none.
    virtual std::shared_ptr<NewbieBase> createStep(int type);
};
