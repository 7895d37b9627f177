#pragma once
#include "engine/Geometry.h"

namespace engine {

// The rectangle the stage occupies in a device screen of w x h pixels: the whole stage shows without
// distortion, centred, with bars on the two sides that are too long. Sizes are cut to whole pixels;
// the offset may be half a pixel. An exact stage-shaped screen is filled.
Rect letterbox(int screenWidth, int screenHeight, int stageWidth = 640, int stageHeight = 960);

// The one stage-to-window transform, used both for drawing and for mapping input back to the stage.
class StageTransform {
public:
    StageTransform() = default;
    StageTransform(const Rect& view, int stageWidth, int stageHeight);
    const Rect& view() const { return view_; }
    const Matrix& stageToWindow() const { return toWindow_; }
    Point windowToStage(Point windowPixel) const { return toStage_.transform(windowPixel); }
    Point stageToWindowPoint(Point stagePoint) const { return toWindow_.transform(stagePoint); }

private:
    Rect view_{0, 0, 640, 960};
    Matrix toWindow_;
    Matrix toStage_;
};

}  // namespace engine
