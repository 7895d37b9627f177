#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class PrisonersCampScroll;

// The captive camp (window 16): the warehouse tab, the tab to the evolution items, the back button
// (to the pre-battle window when the camp was opened from it, else to the hub) and the warehouse
// list with its sale bar.
class SaleCaptive : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    std::shared_ptr<PrisonersCampScroll> list;

protected:
    void onAddedToStage() override;
};
