/*
 * Builds a half-transparent text panel with a guide figure beside it, and reports through shown()
 * the area the two cover, in the container's own coordinates.
 */
#include "ui/newbie/ExplainBox.h"

#include <algorithm>

#include "engine/Quad.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/newbie/NewbieText.h"

namespace {
constexpr float kLineHeight = 28;
constexpr int kFontSize = 22;
constexpr float kInset = 10;
constexpr float kGuideOverhang = 50;
// The guide picture's figure fills its bottom 110 points.
constexpr float kGuideFigure = 110;
}  // namespace

ExplainBox::ExplainBox(const std::string& text, const engine::Rect& box, int direction)
    : text(text), direction(direction) {
    name = "newbie_explainBox";
    container->setTouchable(false);
    const float bw = box.width, bh = box.height;
    guide = creatImage(R::NEWBIE_GIRLE, R::ATLAS_NEWBI, false);
    const float gh = guide ? guide->height() : 0;
    // Lines up the panel's bottom with the guide's: a guide 200 high and a box 154 high put the
    // panel at y = 46. A taller box gives a negative y.
    const float top = gh - bh;
    panel = engine::Quad::create(bw, bh, 0x000000);
    panel->setAlpha(0.5f);
    panel->setPosition(0, top);
    container->addChild(panel);
    if (guide) {
        if (direction == DIRECTION_RIGHT) {
            // The mirrored picture extends leftward from its x, so this leaves its right side 50
            // points beyond the panel.
            guide->setScaleX(-1);
            guide->setX(bw + kGuideOverhang);
        }
        container->addChild(guide);
    }
    int index = 0;
    for (const auto& line : NewbieText::lines(text)) {
        auto field = engine::TextField::create(bw, kLineHeight, line, "Verdana", kFontSize, 0xFFFFFF);
        field->setHAlign(engine::HAlign::Left);
        field->setVAlign(engine::VAlign::Top);
        field->setPosition(kInset, top + kInset + kLineHeight * static_cast<float>(index++));
        container->addChild(field);
        lines.push_back(field);
    }
}

engine::Rect ExplainBox::shown() const {
    engine::Rect area{panel->x(), panel->y(), panel->width(), panel->height()};
    if (!guide) return area;
    const auto g = guide->getBounds(container.get());
    // A picture 200 high at y = 0 counts from y = 90. The max keeps one shorter than the figure
    // height from counting above its own top.
    const float figureTop = std::max(g.y, g.y + g.height - kGuideFigure);
    const float left = std::min(area.x, g.x), top = std::min(area.y, figureTop);
    const float right = std::max(area.x + area.width, g.x + g.width);
    const float bottom = std::max(area.y + area.height, g.y + g.height);
    return {left, top, right - left, bottom - top};
}
