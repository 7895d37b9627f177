#pragma once
#include <memory>
#include <string>

#include "ui/screens/GameScreen.h"

namespace engine {
class Animatable;
class Tween;
}  // namespace engine
class Bubble;

// The battle screen's layer of speech bubbles, one shown at a time: a new bubble replaces the one
// shown. A bubble pops in (scale 0.2 to 1.1 in 0.2 s, then to 1 in 0.1 s), stays 3 s, fades out in
// 0.3 s and leaves the layer. The layer never takes touches, so bubbles never catch a tap.
//
// Bubbles are named "babble_" and a running index, which becomes the layer's child count plus 1 each
// time one is shown.
class DialogueLayer : public GameScreen {
public:
    static constexpr double kPopSeconds = 0.2;
    static constexpr double kSettleSeconds = 0.1;
    static constexpr double kStaySeconds = 3;
    static constexpr double kFadeSeconds = 0.3;

    DialogueLayer();

    // Shows the text in a bubble at the node, replacing the bubble shown; nothing for no node.
    void addDialogBubble(const std::shared_ptr<GameObject>& node, const std::string& text);
    // Fades the bubble shown out at once. Once it has gone, a further call fades the same bubble
    // again, and its removal, refused, changes nothing.
    void removeDialog();
    // Takes every bubble off at once, the shown one and those still fading, and stops the shown
    // one's timers.
    void clear() override;

    // The bubble shown last (it may have left the layer already).
    const std::shared_ptr<Bubble>& current() const { return current_; }

private:
    void fadeOut(const std::shared_ptr<Bubble>& bubble);
    void stopTweens();

    std::shared_ptr<Bubble> current_;
    std::shared_ptr<engine::Tween> pop_;
    std::shared_ptr<engine::Tween> settle_;
    std::shared_ptr<engine::Animatable> stay_;
    int index_ = 0;
};
