#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class HireHeroScroll;

// The tavern's rent tab (window 15): the title line, the tabs to the summon window and the buy list,
// the back button to the hub, and, 20 ms after them, the rent list. It shows the bottom menu.
class HireHero : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    std::shared_ptr<HireHeroScroll> list;

protected:
    void onAddedToStage() override;
};
