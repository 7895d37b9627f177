/*
 * Shows a one-cell hint at the pickup whose place and kind the statics hold, so both must be set
 * before init runs. The same kind picks the counter raised and the text shown.
 */
#include "ui/newbie/Drop.h"

#include "data/MainData.h"
#include "engine/TouchEvent.h"
#include "ui/DropConst.h"

namespace newbie {

namespace {
constexpr float kCell = 96;
}

void Drop::reset() {
    canAddToStage = false;
    addHealthNum = 0;
    addMoneyNum = 0;
    arrowPos = {};
    dorpcont.clear();
}

void Drop::init() {
    if (dorpcont == DropConst::HEALTH) ++addHealthNum;
    else if (dorpcont == DropConst::MONEY) ++addMoneyNum;
    rendType = TYPE_REND;
    maskAlpha = 0.5f;
    registerClickRect({arrowPos.x, arrowPos.y, kCell, kCell});
    show();
}

void Drop::layout() {
    const engine::Rect cell{arrowPos.x, arrowPos.y, kCell, kCell};
    if (dorpcont == DropConst::HEALTH) {
        addExplainClearOf(cell, "guide_drop_bottle", 552, 110, 40, 380);
    } else if (dorpcont == DropConst::MONEY) {
        addExplainClearOf(cell, "guide_drop_money", 552, 110, 40, 380);
    } else {
        // An unknown kind ends the hint here with neither counter raised.
        die = true;
        return;
    }
    addPointerAt(arrowPos.x, arrowPos.y);
}

int Drop::update() {
    // Only a new press counts; a finger already held down when the hint appears does not end it.
    if (!die && MainData::touch && MainData::touchPhase == engine::touchPhaseName(engine::TouchPhase::Began)) {
        auto target = MainData::touch->targetObject();
        if (target && target->name() == kName) die = true;
    }
    return NewbieBase::update();
}

}  // namespace newbie
