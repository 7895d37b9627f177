#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/GlowFilter.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "ui/screens/homescreen/furnaces/FurnaceSlipRing.h"
#include "ui/screens/homescreen/SlipModel.h"
#include "ui/screens/homescreen/furnaces/SlitherHeadModel.h"

class FriendModel;

// The friend carousel of the friends' stoves window: six recycled head boxes in a clipped row over a
// transparent touch band named "FurnaceSlip", with two arrows once there are six friends or more. A
// drag moves the row (it glides on after the release), and a release of a touch that did not glide
// is a tap whose result, a friend index or -1, goes to the choice callback. The ring's arithmetic
// is FurnaceSlipRing's; this node draws it after every step.
class FurnaceSlip : public SlipModel {
public:
    using Friends = std::vector<std::shared_ptr<FriendModel>>;
    using Choice = std::function<void(int index)>;

    static constexpr std::string_view kName = "FurnaceSlip";
    static constexpr std::uint32_t kGlowColour = 0xFFFF00;

    static std::shared_ptr<FurnaceSlip> create(const Friends& friends, Choice choice);

    FurnaceSlip();

    const FurnaceSlipRing& ring() const { return ring_; }
    const std::shared_ptr<SlitherHeadModel>& head(int slot) const { return heads_[static_cast<size_t>(slot)]; }
    const std::shared_ptr<engine::Image>& leftArrow() const { return left_; }
    const std::shared_ptr<engine::Image>& rightArrow() const { return right_; }
    // The slot whose box glows, -1 for none.
    int glowingSlot() const;

    int update() override;

protected:
    void onBeginClick() override;
    void followTouch() override;
    void stopDrag() override;

private:
    void build(const Friends& friends);
    void showFriend(int slot);
    void follow(const FurnaceSlipRing::Changes& changes);

    Friends friends_;
    Choice choice_;
    FurnaceSlipRing ring_{0};
    std::array<std::shared_ptr<SlitherHeadModel>, FurnaceSlipRing::COUNT> heads_;
    std::shared_ptr<engine::Sprite> row_;
    std::shared_ptr<engine::Quad> band_;
    std::shared_ptr<engine::Image> left_;
    std::shared_ptr<engine::Image> right_;
    std::shared_ptr<engine::GlowFilter> glow_;
};
