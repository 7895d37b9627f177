/*
 * Turns the shared touch state into tap, double-tap and drag hooks, one call per update. The
 * touch's target is matched by name, then its phase picks the branch, and the double-tap countdown
 * runs last whether or not the touch matched.
 */
#include "ui/PolledTouchHandler.h"

#include "data/MainData.h"
#include "engine/DisplayObject.h"
#include "engine/TouchEvent.h"

namespace {
constexpr std::string_view kBaseBackground = "baseBackground";
}  // namespace

void PolledTouchHandler::pollTouch(std::string_view nodeName, bool open) {
    const auto target = MainData::touch ? MainData::touch->targetObject() : nullptr;
    const bool onNode = open && !MainData::isPlaying && !MainData::touchPhase.empty() && target &&
                        !(skipsBaseBackground && target->name() == kBaseBackground) && target->name() == nodeName;
    if (onNode) {
        const std::string phase = MainData::touchPhase;
        if (phase == engine::touchPhaseName(engine::TouchPhase::Ended)) {
            // A tap sets clickNum to 30 and the end of the same update makes it 29. A second tap
            // up to 29 updates later still finds it above 0 and counts as double; one update more
            // and it is single. The first tap has by then already run onClickHandler.
            if (clickNum > 0) {
                doubleClick = true;
            } else {
                clickNum = kDoubleTapWindow;
                click = true;
            }
            if (click) {
                click = false;
                onClickHandler();
            }
            if (doubleClick) {
                doubleClick = false;
                onDoubleClickHandler();
                clickNum = 0;
            }
            // The flag is not cleared here, so stopDrag runs at each touch end on the node until
            // something else clears it.
            if (hasDrag) stopDrag();
        } else if (phase == engine::touchPhaseName(engine::TouchPhase::Moved)) {
            if (canDrag) {
                hasDrag = true;
                followTouch();
            }
        } else if (phase == engine::touchPhaseName(engine::TouchPhase::Began)) {
            onBeginClick();
        }
    }
    if (clickNum > 0) --clickNum;
}
