#pragma once
#include <memory>

#include "ui/screens/homescreen/BaseWindow.h"

class SelectSocietyTeamScroll;

// The PvP team picker (window state 70): the title, the back button and the list in which the
// player chooses up to six members for the team its caller handed over. It serves whichever window
// opened it (the state before it) and returns there, writing the team only on confirmation.
class SelectSocietyTeam : public BaseWindow {
public:
    std::shared_ptr<SelectSocietyTeamScroll> list;

    // Back to the window that opened the picker.
    void goBack();

protected:
    void onAddedToStage() override;

private:
    int caller_ = 0;
};
