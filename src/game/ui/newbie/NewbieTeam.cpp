/*
 * Opens the team window from a hole over one slot; the tap ends the step.
 */
#include "ui/newbie/NewbieTeam.h"

#include "data/MainData.h"
#include "manager/R.h"

void NewbieTeam::init() {
    // The handler holds only a weak pointer, so it does nothing once the step is gone.
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole({22, 305, 90, 90}, [self] {
        if (auto step = std::static_pointer_cast<NewbieTeam>(self.lock())) step->tap();
    });
}

void NewbieTeam::layout() {
    addExplain("guide_team_set", 552, 110, 40, 440);
    addPointer(22, 90, 305);
}

void NewbieTeam::tap() {
    die = true;
    if (MainData::wStatus() != R::WINDOW_STATUS_MYTEAM) MainData::setWStatus(R::WINDOW_STATUS_MYTEAM);
}
