/*
 * Draws the friend carousel and passes touches to its ring. Press, move and release go to ring_,
 * which alone decides positions, glide and choice; follow then copies its state to the boxes and
 * arrows. Between touches update keeps stepping the ring while it has speed. A redraw touches only
 * the slot the ring reports as recycled, so follow must see the result of each step.
 */
#include "ui/screens/homescreen/furnaces/FurnaceSlip.h"

#include "data/MainData.h"
#include "dataclass/FriendModel.h"
#include "engine/TouchEvent.h"
#include "manager/R.h"
#include "ui/Misc.h"

namespace {

constexpr float kBandWidth = 640, kBandHeight = 100;
constexpr float kClipX = 45, kClipY = -10, kClipWidth = 555, kClipHeight = 110;
constexpr float kLeftArrowX = 30, kRightArrowX = 613, kArrowY = 30;

}  // namespace

// A single glow filter serves whichever box is highlighted, and glowingSlot finds that box by its
// filter.
FurnaceSlip::FurnaceSlip() : glow_(std::make_shared<engine::GlowFilter>(kGlowColour, 5.0f, 5.0f)) {
    name = std::string(kName);
    container->setName(name);
}

std::shared_ptr<FurnaceSlip> FurnaceSlip::create(const Friends& friends, Choice choice) {
    auto slip = std::make_shared<FurnaceSlip>();
    slip->choice_ = std::move(choice);
    slip->build(friends);
    return slip;
}

void FurnaceSlip::build(const Friends& friends) {
    friends_ = friends;
    // The ring has to know the friend count before the arrows and slots below ask it.
    ring_ = FurnaceSlipRing(static_cast<int>(friends_.size()));
    if (ring_.hasArrows()) {
        left_ = Misc::getImage(R::UI_BG_XIAOJIANTOU, R::ATLAS_UI_1);
        left_->setScaleX(-1);
        left_->setPosition(kLeftArrowX, kArrowY);
        left_->setTouchable(false);
        container->addChild(left_);
        right_ = Misc::getImage(R::UI_BG_XIAOJIANTOU, R::ATLAS_UI_1);
        right_->setPosition(kRightArrowX, kArrowY);
        right_->setTouchable(false);
        container->addChild(right_);
    }
    band_ = engine::Quad::create(kBandWidth, kBandHeight, 0x000000);
    // Invisible yet touchable: the band takes the touches, while the arrows and the row let them
    // through.
    band_->setAlpha(0);
    band_->setTouchable(true);
    band_->setName(std::string(kName));
    container->addChild(band_);
    row_ = engine::Sprite::create();
    row_->setClipRect(engine::Rect{kClipX, kClipY, kClipWidth, kClipHeight});
    row_->setTouchable(false);
    container->addChild(row_);
    for (int slot = 0; slot < FurnaceSlipRing::COUNT; ++slot) {
        auto head = std::make_shared<SlitherHeadModel>();
        heads_[static_cast<size_t>(slot)] = head;
        row_->addChild(head->container);
        // Slot and friend index are still equal here. With three friends, slots 3 to 5 stay empty
        // boxes.
        if (slot < ring_.friendCount()) showFriend(slot);
    }
    // An empty change still sets positions, glow and arrows, which gives the first picture.
    follow({});
}

// Leaves the box as it is when the slot's index lies past the list or the entry is null.
void FurnaceSlip::showFriend(int slot) {
    const int index = ring_.friendIn(slot);
    const auto& head = heads_[static_cast<size_t>(slot)];
    if (!head || index < 0 || index >= static_cast<int>(friends_.size()) || !friends_[static_cast<size_t>(index)]) return;
    const auto& f = *friends_[static_cast<size_t>(index)];
    head->setHead(Misc::getImage(f.image, R::ATLAS_HERO), f.name);
}

int FurnaceSlip::glowingSlot() const {
    for (int slot = 0; slot < FurnaceSlipRing::COUNT; ++slot) {
        const auto& head = heads_[static_cast<size_t>(slot)];
        if (head && head->box() && head->box()->filter()) return slot;
    }
    return -1;
}

void FurnaceSlip::follow(const FurnaceSlipRing::Changes& changes) {
    if (changes.redrawSlot >= 0) showFriend(changes.redrawSlot);
    for (int slot = 0; slot < FurnaceSlipRing::COUNT; ++slot) {
        const auto& head = heads_[static_cast<size_t>(slot)];
        if (!head) continue;
        head->container->setX(static_cast<float>(ring_.slotX(slot)));
        head->box()->setFilter(slot == ring_.highlightSlot() ? glow_ : nullptr);
    }
    if (left_) left_->setVisible(ring_.leftArrow());
    if (right_) right_->setVisible(ring_.rightArrow());
}

int FurnaceSlip::update() {
    // Speed left from the last move also counts here, so the row advances on frames without a
    // move, finger down or not.
    if (ring_.speed != 0) follow(ring_.step());
    return SlipModel::update();
}

void FurnaceSlip::onBeginClick() {
    if (MainData::touch) ring_.press(MainData::touch->globalX);
}

void FurnaceSlip::followTouch() {
    if (!MainData::touch) return;
    follow(ring_.move(MainData::touch->globalX, MainData::touch->previousGlobalX));
}

void FurnaceSlip::stopDrag() {
    if (!MainData::touch) return;
    int choice = -1;
    if (!ring_.release(MainData::touch->globalX, choice)) return;
    // The tap may have moved the highlight, so the glow is brought up to date before the callback
    // runs. The callback also gets -1, for a tap that hit no box.
    follow({});
    if (choice_) choice_(choice);
}
