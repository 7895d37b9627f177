/*
 * Puts a hole and a pointer over the first row; the tap ends the overlay, sets the select type to
 * 1 and leaves through Misc::redirect().
 */
#include "ui/newbie/MissionChapterSelect.h"

#include "data/UserData.h"
#include "manager/R.h"
#include "ui/Misc.h"

void MissionChapterSelect::init() {
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole({34, 235, 581, 154}, [self] {
        if (auto step = std::static_pointer_cast<MissionChapterSelect>(self.lock())) step->tap();
    });
}

void MissionChapterSelect::layout() {
    addExplain("guide_chapter", 552, 80, 40, 440);
    addPointer(34, 552, 235);
}

void MissionChapterSelect::tap() {
    die = true;
    UserData::currentSelectType = 1;
    Misc::redirect(R::WINDOW_STATUS_SELECTMISSIONLEVEL);
}
