#pragma once
#include <memory>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"

// The others tab of the handbook (window state 50): the resources, then the barriers and creatures without a type, five to a row, each opening its creature card.
class Character;

class OtherIllustrated : public IllustratedWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The monster table's "resource" records, then its "" and "barrier" records, each in table order;
    // built on the first visit, kept for the process.
    static inline std::vector<std::shared_ptr<Character>> smallMonsterArr;
    static inline bool smallMonsterArrBuilt = false;
    static void setSmallMonsterArr();

    OtherIllustrated();

protected:
    void onAddedToStage() override;
};
