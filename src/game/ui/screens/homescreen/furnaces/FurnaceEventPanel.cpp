/*
 * Draws a stove's events as lines of text in a clipped strip and scrolls that strip by changing
 * the y of content_. A drag runs through onBeginClick, followTouch and stopDrag, which leave their
 * result in lastMove_, speed_ and inertia_. onSlither then carries the motion on step by step and
 * brings the strip back to a resting offset. Offset 0 shows the first line at the top, and the
 * lower limit is kHeight - height_, so height_ has to be renewed by build whenever the lines
 * change.
 */
#include "ui/screens/homescreen/furnaces/FurnaceEventPanel.h"

#include <algorithm>
#include <cmath>

#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/FurnaceEventModel.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"
#include "ui/Misc.h"

namespace {

constexpr float kGravityStep = 0.3f, kGravityMax = 12;
constexpr float kTopPull = FurnaceEventPanel::kHeight - 20;
constexpr float kFlick = 4, kMaxSpeed = 26;
constexpr float kFriction = 0.99f, kSettleRate = 0.3f, kSettleEnd = 0.2f;

}  // namespace

FurnaceEventPanel::FurnaceEventPanel() { name = std::string(kName); }

std::shared_ptr<FurnaceEventPanel> FurnaceEventPanel::create(const Events& events) {
    auto panel = std::make_shared<FurnaceEventPanel>();
    panel->background_ = engine::Quad::create(kWidth, kHeight, 0x000000);
    panel->background_->setAlpha(0);
    panel->background_->setTouchable(true);
    panel->background_->setName(std::string(kName));
    panel->container->addChild(panel->background_);
    panel->clip_ = engine::Sprite::create();
    panel->clip_->setClipRect(engine::Rect{0, 0, kWidth, kHeight});
    // The clip and its lines take no touches, so a touch on the text falls through to background_,
    // the node that carries the name.
    panel->clip_->setTouchable(false);
    panel->container->addChild(panel->clip_);
    panel->content_ = engine::Sprite::create();
    panel->clip_->addChild(panel->content_);
    panel->build(events);
    return panel;
}

// The scroll offset is kept. If the new list is shorter and the offset lies past its end,
// onSlither settles it back.
void FurnaceEventPanel::changeInfo(const Events& events) {
    content_->removeChildren(0, -1, true);
    build(events);
}

void FurnaceEventPanel::build(const Events& events) {
    int i = 0;
    for (const auto& event : events) {
        // Null events are skipped without using up a row, because i counts drawn lines and not
        // list positions.
        if (!event) continue;
        Misc::creatText(content_, lineText(*event), 0, i * kLineStep, 15, 0xD8CF54, kLineWidth, kLineHeight);
        ++i;
    }
    // The last line adds its own height and not a full step: 10 events give 9 * 39 + 33 = 384, so
    // the lowest resting offset is 303 - 384 = -81.
    height_ = i == 0 ? 0 : (i - 1) * kLineStep + kLineHeight;
}

// The user's own id is tested first, so it decides the text whatever the event kind is. An unknown
// kind gives an empty text, which still takes a row in build.
std::string FurnaceEventPanel::lineText(const FurnaceEventModel& e) {
    if (e.user_id == UserData::userInfo.id) return e.time + " 自已给自己注火";
    if (e.event == "add_fire") return e.time + " " + e.name + " 帮您注了一次火";
    if (e.event == "steal") return e.time + " " + e.name + "盗取了" + std::to_string(e.value) + "个丹药";
    return "";
}

float FurnaceEventPanel::contentY() const { return content_ ? content_->y() : 0; }

void FurnaceEventPanel::setContentY(float y) {
    if (content_) content_->setY(y);
}

void FurnaceEventPanel::onBeginClick() {
    speed_ = 0;
    inertia_ = false;
    settle_ = false;
    // Cleared so that a tap without movement is not taken for a flick left over from the drag
    // before.
    lastMove_ = 0;
}

void FurnaceEventPanel::followTouch() {
    const auto& touch = MainData::touch;
    if (!touch) return;
    const float d = touch->globalY - touch->previousGlobalY;
    lastMove_ = d;
    const float bottom = kHeight - height_;
    float y = contentY();
    if (y > 0) {
        // Past either end the pull against the finger grows by 0.3 a call up to about 12, so the
        // strip follows less and less. The top can be dragged down to 283 at most, which keeps 20
        // of the strip in view.
        if (gravity_ < kGravityMax) gravity_ += kGravityStep;
        y = std::min(y + d - gravity_, kTopPull);
    } else if (y < bottom) {
        if (gravity_ < kGravityMax) gravity_ += kGravityStep;
        y = std::max(y + d + gravity_, -height_);
    } else {
        y += d;
    }
    setContentY(y);
}

void FurnaceEventPanel::stopDrag() {
    // Only the last step counts as a flick. A step of 40 starts inertia at the cap of 26, and
    // onSlither takes the direction from the sign of lastMove_.
    if (std::fabs(lastMove_) > kFlick) {
        inertia_ = true;
        speed_ = std::min(std::fabs(lastMove_), kMaxSpeed);
    }
}

void FurnaceEventPanel::onSlither() {
    if (!content_) return;
    const float bottom = kHeight - height_;
    float y = contentY();
    if (inertia_) {
        speed_ *= kFriction;
        y += lastMove_ > 0 ? speed_ : -speed_;
        if (y >= 0 || y < bottom) inertia_ = false;
    }
    if (!settle_) {
        if (y > 0) {
            settle_ = true;
            target_ = 0;
            gravity_ = 0;
        } else if (y < bottom) {
            settle_ = true;
            // A list that fits the window has a positive bottom, so it rests at 0 instead.
            target_ = height_ <= kHeight ? 0 : bottom;
        }
    }
    if (settle_) {
        // Each call covers 30% of the distance left: 100 becomes 70, then 49. Such steps never
        // land exactly, hence the snap to target_ within 0.2.
        y += (target_ - y) * kSettleRate;
        if ((target_ == 0 && y < kSettleEnd) || (target_ == bottom && target_ != 0 && y > bottom - kSettleEnd)) {
            y = target_;
            settle_ = false;
        }
    }
    setContentY(y);
}
