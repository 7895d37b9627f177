/*
 * Fits a stage of sw x sh into a screen of w x h, then turns that rectangle into a matrix pair for
 * drawing and input.
 */
#include "engine/Letterbox.h"

namespace engine {

Rect letterbox(int w, int h, int sw, int sh) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return {0, 0, float(sw), float(sh)};
    // sw / sh < w / h: the screen is relatively wider than the stage.
    if (static_cast<long long>(sw) * h < static_cast<long long>(w) * sh) {
        // Screen 1920 x 1080, stage 640 x 960: the width is 1080 * 640 / 960 = 720, and x is (1920
        // - 720) / 2 = 600.
        long long vw = static_cast<long long>(h) * sw / sh;
        return {(w - static_cast<float>(vw)) / 2.0f, 0, static_cast<float>(vw), static_cast<float>(h)};
    }
    long long vh = static_cast<long long>(w) * sh / sw;
    return {0, (h - static_cast<float>(vh)) / 2.0f, static_cast<float>(w), static_cast<float>(vh)};
}

StageTransform::StageTransform(const Rect& view, int sw, int sh) : view_(view) {
    // A stage side of zero or less gets scale 1 instead of a division by zero.
    float sx = sw > 0 ? view.width / sw : 1, sy = sh > 0 ? view.height / sh : 1;
    toWindow_ = {sx, 0, 0, sy, view.x, view.y};
    toStage_ = toWindow_.inverted();
}

}  // namespace engine
