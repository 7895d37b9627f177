#include "ui/UIButton.h"

#include "data/MainData.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "ui/Misc.h"

UIButton::UIButton() : clickSound(R::MP3_CLICK) {}

int UIButton::update() {
    if (name.empty()) return 0;
    // A button whose display was released (its window went in this frame) never fires into it.
    if (clickHandler && !isReleased() && MainData::touch &&
        MainData::touchPhase == engine::touchPhaseName(engine::TouchPhase::Ended)) {
        auto target = MainData::touch->targetObject();
        if (target && target->name() == name) {
            MainData::touchPhase = "";
            if (!clickSound.empty()) Misc::playSound(clickSound);
            // The handler may close the window that owns this button, or replace the handler itself.
            auto keep = weak_from_this().lock();
            auto handler = clickHandler;
            handler();
            if (isReleased()) return 0;
        }
    }
    return GameObject::update();
}
