#pragma once
#include <memory>

#include "ui/screens/homescreen/BaseWindow.h"

class SocietySlaveScroll;

// The masters and slaves of the society league (window state 69), one of the four society tabs:
// the player's master and slaves, fighting the master and freeing idle slaves.
class SocietySlave : public BaseWindow {
public:
    std::shared_ptr<SocietySlaveScroll> list;

protected:
    void onAddedToStage() override;
};
