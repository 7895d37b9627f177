/*
 * Drives a guide step as a small state machine that moves on in update. The first touch on a
 * target takes it from 1 through 0 to 2, and the window status leaving and regaining the equipment
 * window takes it to 3 and 4. Each of these later states sets hole, text and pointer together
 * through point.
 */
#include "ui/newbie/NewbieEquip.h"

#include "data/MainData.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "ui/newbie/Arrow.h"
#include "ui/screens/homescreen/heroes/HeroEquip.h"

namespace {
constexpr engine::Rect kHeroHead{52, 290, 192, 192};
constexpr engine::Rect kFirstRow{34, 235, 552, 96};
constexpr engine::Rect kQuickDress{13, 719, 182, 60};
}  // namespace

void NewbieEquip::init() {
    canClickRect = false;
    rendType = TYPE_REND;
    maskAlpha = 0.001f;
    state = 1;
    addExplain("guide_equip", 552, 80, 40, 380);
    show();
}

void NewbieEquip::point(const engine::Rect& hole, const char* key, float panelHeight, float panelY) {
    // The earlier box and arrow are removed by name first, so repeated calls do not pile them up.
    removeNamed("newbie_explainBox");
    removeNamed(R::NEWBIE_ARROW);
    clearRegister();
    registerClickRect(hole);
    resetClickRect();
    addExplain(key, 552, panelHeight, 40, panelY);
    addPointer(hole.x, hole.width, hole.y);
}

int NewbieEquip::update() {
    if (!die && MainData::touch && MainData::touchPhase == engine::touchPhaseName(engine::TouchPhase::Began)) {
        auto target = MainData::touch->targetObject();
        if (target && target->name() == HeroEquip::kQuickDress) {
            die = true;
        } else if (target && state == 1) {
            // State 0 matches no branch below, so further touches cannot schedule a second call
            // while this one is pending.
            state = 0;
            maskAlpha = 0.5f;
            MainData::setWStatus(R::WINDOW_STATUS_HEROEQUIP);
            later(kSettle, [this] {
                state = 2;
                point(kHeroHead, "guide_equip_select_hero", 80, 380);
            });
        }
    }
    if (!die) {
        if (state == 2 && MainData::wStatus() != R::WINDOW_STATUS_HEROEQUIP) {
            state = 3;
            point(kFirstRow, "guide_equip_click_hero", 160, 400);
        } else if (state == 3 && MainData::wStatus() == R::WINDOW_STATUS_HEROEQUIP) {
            state = 4;
            point(kQuickDress, "guide_equip_click_dress", 160, 400);
        }
    }
    return NewbieBase::update();
}
