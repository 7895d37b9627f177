#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// The achievement page (window state 24): pictures only, a button to the newbie tasks, a page bar
// whose button does nothing, and the back button. It holds no list and no data.
class Achievement : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

protected:
    void onAddedToStage() override;
};
