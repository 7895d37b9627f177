#include "ui/newbie/MissionEntryway.h"

#include "data/MainData.h"
#include "manager/R.h"

void MissionEntryway::init() {
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole({88, 477, 120, 160}, [self] {
        if (auto step = std::static_pointer_cast<MissionEntryway>(self.lock())) step->tap();
    });
}

void MissionEntryway::layout() {
    // Above the mission entry: lower, the panel would cover the entry it points at.
    addExplain("guide_welcome", 552, 120, 40, 180);
    addPointer(88, 120, 476);
}

void MissionEntryway::tap() {
    die = true;
    MainData::setWStatus(R::WINDOW_STATUS_MISSION);
}
