#pragma once
#include <memory>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/BaseWindow.h"

class BuyHeroScroll;

// The tavern's buy tab (window 14): the title line, the tabs to the rent list and the summon window,
// the back button to the hub, and the sale list. It shows the bottom menu.
class BuyHero : public BaseWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;
    std::shared_ptr<BuyHeroScroll> list;

protected:
    void onAddedToStage() override;
};
