/*
 * Puts a bubble at a node's place, animates it on the battle's frame clock and takes it off again.
 * addDialogBubble starts two chained tweens and a delayed call; that call leads to fadeOut, whose
 * end removes the bubble. Without a clock nothing is animated, and fadeOut removes the bubble at
 * once.
 */
#include "ui/screens/battlescreen/DialogueLayer.h"

#include "engine/Juggler.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/Bubble.h"

namespace {

// The middle of the field and of its height: the side a bubble leans to.
constexpr int kRightHalf = 3 * 96 + 33;
constexpr int kLowerHalf = 5 * 96;

// Both limits belong to the left and upper side: x 321, y 480 gives "topLeft", while x 322, y 481
// gives "right".
std::string_view orientationAt(int x, int y) {
    if (x > kRightHalf) return y > kLowerHalf ? "right" : "topRight";
    return y > kLowerHalf ? "left" : "topLeft";
}

}  // namespace

DialogueLayer::DialogueLayer() {
    name = "dialogLayer";
    container->setTouchable(false);
}

// Dropping the pointers alone would not take the timers off the clock, so each is removed there
// before its pointer is reset.
void DialogueLayer::stopTweens() {
    if (auto* clock = BattleScreen::frameClock()) {
        if (pop_) clock->remove(pop_.get());
        if (settle_) clock->remove(settle_.get());
        if (stay_) clock->remove(stay_.get());
    }
    pop_.reset();
    settle_.reset();
    stay_.reset();
}

void DialogueLayer::addDialogBubble(const std::shared_ptr<GameObject>& node, const std::string& text) {
    if (!node) return;
    if (current_) {
        removeChild(current_);
        stopTweens();
    }
    auto bubble = std::make_shared<Bubble>(node);
    bubble->name = "babble_" + std::to_string(index_);
    addChild(bubble);
    bubble->setX(node->x());
    bubble->setY(node->y());
    bubble->setMsg(text);
    bubble->setScaleX(0.2f);
    bubble->setScaleY(0.2f);
    bubble->setDirection(orientationAt(node->x(), node->y()));
    index_ = childrens.size() + 1;
    current_ = bubble;

    auto* clock = BattleScreen::frameClock();
    if (!clock) return;
    pop_ = engine::Tween::create(bubble->handleCenter, kPopSeconds);
    pop_->scaleTo(1.1f);
    settle_ = engine::Tween::create(bubble->handleCenter, kSettleSeconds);
    settle_->scaleTo(1);
    pop_->nextTween = settle_;
    clock->add(pop_);
    // The stay counts from the moment the bubble appears, so about 2.7 s of the 3 s remain after
    // the pop and the settling. The weak pointers keep the waiting call from holding the layer or
    // the bubble alive.
    stay_ = clock->delayCall([self = std::weak_ptr<GameObject>(weak_from_this()), weak = std::weak_ptr<Bubble>(bubble)] {
        auto layer = std::static_pointer_cast<DialogueLayer>(self.lock());
        auto shown = weak.lock();
        if (layer && shown) layer->fadeOut(shown);
    }, kStaySeconds);
}

void DialogueLayer::removeDialog() {
    if (current_) fadeOut(current_);
}

void DialogueLayer::clear() {
    stopTweens();
    GameScreen::clear();
}

void DialogueLayer::fadeOut(const std::shared_ptr<Bubble>& bubble) {
    auto* clock = BattleScreen::frameClock();
    const auto leave = [self = std::weak_ptr<GameObject>(weak_from_this()), weak = std::weak_ptr<Bubble>(bubble)] {
        auto layer = self.lock();
        auto shown = weak.lock();
        if (layer && shown) layer->removeChild(shown);
    };
    if (!clock) {
        leave();
        return;
    }
    auto fade = clock->tween(bubble->container, kFadeSeconds);
    fade->fadeTo(0);
    fade->onComplete = leave;
}
