#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "ui/GameObject.h"

namespace engine {
class Quad;
class TextField;
}  // namespace engine

// The explanation panel of a step: a half-dark panel of the rectangle's size whose bottom is level
// with the guide picture "妹纸" beside it (at its right end, mirrored, for DIRECTION_RIGHT), and the
// text in lines split at "&n". Takes no touches.
class ExplainBox : public GameObject {
public:
    static constexpr int DIRECTION_LEFT = 1;
    static constexpr int DIRECTION_RIGHT = 3;

    // Only the rectangle's width and height are used; the caller places the node.
    ExplainBox(const std::string& text, const engine::Rect& box, int direction);

    // What shows, in the node's own space: the panel and the guide's figure (the picture is clear
    // above its figure).
    engine::Rect shown() const;

    std::string text;
    int direction;
    std::shared_ptr<engine::Image> guide;
    std::shared_ptr<engine::Quad> panel;
    std::vector<std::shared_ptr<engine::TextField>> lines;
};
