#pragma once
#include <memory>

#include "data/ShopData.h"
#include "manager/PageLayout.h"

#include "ui/screens/homescreen/shop/DrawResultWindow.h"

// The result of a draw paid with money (56): the money draw window's and the tavern's summon
// list's. Its one button leads back to the summon window.
class AwardLifeStoneEffect : public DrawResultWindow {
public:
    static inline ShopData::Prizes prizes;
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // Keeps the prizes and opens the window.
    static void show(const ShopData::Prizes& list);

    AwardLifeStoneEffect();

protected:
    void onAddedToStage() override;
};
