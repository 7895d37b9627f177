#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

// Window 8: the read-only camp. It shows the bottom menu and reads its page; it has no controls
// and no list (its rows, where they are drawn, carry no check box).
class PrisonersCamp : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

protected:
    void onAddedToStage() override;
};
