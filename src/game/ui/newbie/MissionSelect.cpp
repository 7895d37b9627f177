/*
 * Opens one hole over the first row; its tap stores the first chapter's first mission in UserData
 * before redirecting, since the redirect itself is given only the window status.
 */
#include "ui/newbie/MissionSelect.h"

#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "ui/Misc.h"

void MissionSelect::init() {
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole({34, 235, 581, 154}, [self] {
        if (auto step = std::static_pointer_cast<MissionSelect>(self.lock())) step->tap();
    });
}

void MissionSelect::layout() {
    addExplain("guide_mission", 552, 160, 40, 400);
    addPointer(34, 552, 235);
}

void MissionSelect::tap() {
    die = true;
    const auto& chapters = UserData::userMission;
    const auto chapter = chapters.empty() ? nullptr : chapters.front();
    // A missing chapter or mission still ends the step, as die is already set, but nothing is
    // selected and no window opens.
    if (!chapter || !chapter->chidrens || chapter->chidrens->empty() || !chapter->chidrens->front()) return;
    const auto mission = chapter->chidrens->front();
    UserData::missionName = chapter->title;
    UserData::currentMission = mission;
    UserData::currentMissionID = mission->id;
    mission->name = UserData::missionName;
    Misc::redirect(R::WINDOW_STATUS_WARREADY);
}
