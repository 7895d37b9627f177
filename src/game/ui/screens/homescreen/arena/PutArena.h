#pragma once
#include "ui/screens/homescreen/BaseWindow.h"

// The put-arena form of state 35, a mock-up only the other mock-ups open: the pictures of a creation
// form (pool, fee, hours, colour cards, plus and minus) without actions, and the two arena tabs (33,
// 34), its only buttons.
class PutArena : public BaseWindow {
protected:
    void onAddedToStage() override;
};
