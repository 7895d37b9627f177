#pragma once
#include <string>

#include "ui/screens/homescreen/BaseWindow.h"

// What a window state shows while its window class is not written: nothing but a back button to the
// hub, inside the home frame.
class UnbuiltWindow : public BaseWindow {
public:
    UnbuiltWindow(int state, std::string className);

    // The state it stands in for and the class that will be built there.
    const int state;
    const std::string className;

protected:
    void onAddedToStage() override;
};
