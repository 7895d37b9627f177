#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "ui/screens/battlescreen/BattleObject.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

// A speech bubble on the battle field: a grid object that follows the node it belongs to every frame
// and is drawn in one of four orientations, so that it stays on the screen:
//
//   "left"      above the unit, extending to the right    (frame as drawn, its tail at the unit)
//   "right"     above the unit, extending to the left     (mirrored)
//   "topLeft"   below the unit, extending to the right    (flipped)
//   "topRight"  below the unit, extending to the left     (flipped and mirrored)
//
// The frame's tail stands 26 points beside the middle of the unit's cell; the text box sits inside
// the frame's body, 20 points in from its corner. Nothing in a bubble takes touches.
class Bubble : public BattleObject {
public:
    // The frame picture's size and where its tail meets the unit.
    static constexpr int kFrameWidth = 276;
    static constexpr int kFrameHeight = 203;
    static constexpr int kTail = 26;
    static constexpr int kTextHeight = 125;
    static constexpr int kTextInset = 20;

    explicit Bubble(const std::shared_ptr<GameObject>& target);

    const std::string& msg() const;
    void setMsg(const std::string& text);
    const std::string& direction() const { return direction_; }
    // One of the four names; any other leaves the bubble as it is.
    void setDirection(std::string_view direction);

    std::shared_ptr<GameObject> target() const { return target_.lock(); }
    const std::shared_ptr<engine::Image>& frame() const { return frame_; }
    const std::shared_ptr<engine::TextField>& text() const { return text_; }

    // Takes the node's place, then the grid object's update.
    int update() override;

private:
    std::weak_ptr<GameObject> target_;
    std::shared_ptr<engine::Image> frame_;
    std::shared_ptr<engine::TextField> text_;
    std::string direction_;
};
