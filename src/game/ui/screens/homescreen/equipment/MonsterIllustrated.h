#pragma once
#include <memory>
#include <vector>

#include "manager/PageLayout.h"
#include "ui/screens/homescreen/equipment/IllustratedWindow.h"

// The monsters tab of the handbook (window state 49): every fighting monster and boss of the monster table, five to a row and nine rows a page, each opening its monster card.
class Character;

class MonsterIllustrated : public IllustratedWindow {
public:
    static inline std::shared_ptr<const PageLayout::Page> layoutInfo;

    // The monster table's records whose type is none of "", "barrier" and "resource", in table order;
    // built on the first visit, kept for the process.
    static inline std::vector<std::shared_ptr<Character>> bossArr;
    static inline bool bossArrBuilt = false;
    static void setBossArr();

    MonsterIllustrated();

protected:
    void onAddedToStage() override;
};
