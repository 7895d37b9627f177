/*
 * Runs two taps through one handler. The first marks a row and moves hole and pointer down to the
 * next; the second marks that row, ends the step and names the one to follow.
 */
#include "ui/newbie/TeamSelect.h"

#include "data/MainData.h"
#include "engine/Image.h"
#include "manager/R.h"
#include "ui/newbie/Arrow.h"

void TeamSelect::init() {
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole(kFirstRow, [self] {
        if (auto step = std::static_pointer_cast<TeamSelect>(self.lock())) step->tap();
    });
}

void TeamSelect::layout() {
    addExplain("guide_team_select", 552, 80, 40, 440);
    pointer_ = addPointer(34, 552, 235);
}

void TeamSelect::mark(float x, float y) {
    auto tick = draw(R::UI_ICON_SELECTICON, R::ATLAS_UI_2, false);
    if (tick) tick->setPosition(x, y);
}

void TeamSelect::tap() {
    ++taps;
    if (taps == 1) {
        mark(524, 277);
        // The handler is copied before the clear, so that the same one can be registered again for
        // the second row.
        auto tapFn = clickFun;
        clearRegister();
        registerClickRect(kSecondRow);
        registerClickHandler(tapFn);
        resetClickRect();
        if (auto pointer = pointer_.lock()) {
            pointer->container->setY(365);
            container->addChild(pointer->container);  // back on top, above the mark
        }
        return;
    }
    mark(524, 412);
    die = true;
    MainData::newbieType = R::NEWBIE_TEAM_CONFIRM;
}
