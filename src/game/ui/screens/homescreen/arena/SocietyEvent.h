#pragma once
#include <memory>

#include "ui/screens/homescreen/BaseWindow.h"

class SocietyEventScroll;

// The society league's event log (window state 66), one of the four society tabs: what happened to
// the player in the league, newest first.
class SocietyEvent : public BaseWindow {
public:
    std::shared_ptr<SocietyEventScroll> list;

protected:
    void onAddedToStage() override;
};
