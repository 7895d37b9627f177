#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class SummonScroll;

// The tavern's summon tab (window 84): the tabs to the buy and rent lists and the back button, each
// switching at once, and the list of three draws. It leaves the bottom menu as it finds it.
class Summon : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    std::shared_ptr<SummonScroll> list;

protected:
    void onAddedToStage() override;
};
