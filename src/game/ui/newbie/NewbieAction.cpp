#include "ui/newbie/NewbieAction.h"

#include "data/MainData.h"

int NewbieAction::update() {
    if (MainData::newbieType > 0) {
        showStep(MainData::newbieType);
        MainData::newbieType = 0;
    }
    return 1;
}

void NewbieAction::showStep(int) {}
