/*
 * Draws a speech bubble beside a unit and keeps it there. The constructor hangs the frame and the
 * text field under handleCenter, setDirection places the pair for one of four orientations, and
 * update copies the target's position before the base update runs. The target is held weakly, so
 * once it is gone the bubble stays where it last stood.
 */
#include "ui/screens/battlescreen/Bubble.h"

#include "engine/Image.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "ui/GameObject.h"

Bubble::Bubble(const std::shared_ptr<GameObject>& target) : target_(target) {
    canTouch = false;
    frame_ = draw(R::UI_COMMON_DIALOG, R::ATLAS_GROUND_ACTION, false);
    // Without its art the bubble still shows its text.
    if (!frame_) frame_ = engine::Image::create(GameObject::emptyTexture());
    setScaleX(1);
    // A frame that already has a parent is left in place; the fallback image has none and is added
    // here.
    if (!frame_->parent()) handleCenter->addChild(frame_);
    text_ = engine::TextField::create(kFrameWidth - 30, kTextHeight, "", std::string(R::FONT), R::FONT_SIZE_20, 0x000000);
    text_->setHAlign(engine::HAlign::Left);
    text_->setVAlign(engine::VAlign::Top);
    text_->setTouchable(false);
    handleCenter->addChild(text_);
    container->setTouchable(false);
    // Comes last because setDirection uses both frame_ and text_.
    setDirection("left");
}

const std::string& Bubble::msg() const { return text_->text(); }

void Bubble::setMsg(const std::string& text) { text_->setText(text); }

void Bubble::setDirection(std::string_view direction) {
    struct Orientation {
        std::string_view name;
        float a, d, tx, ty, textX, textY;
    };
    static constexpr float W = kFrameWidth, H = kFrameHeight, T = kTail;
    static constexpr Orientation kOrientations[] = {
        {"left", 1, 1, -T, -H, -T, -H},
        {"right", -1, 1, T, -H, T - W, -H},
        {"topLeft", 1, -1, -T, H, -T, T - 1},
        {"topRight", -1, -1, T, H, T - W, T - 1},
    };
    // For "right" the mirrored frame runs left from x 26 to 26 - 276 = -250, so the text starts at
    // -250 + 20 = -230.
    for (const auto& o : kOrientations) {
        if (o.name != direction) continue;
        direction_ = std::string(direction);
        frame_->setScaleX(o.a);
        frame_->setScaleY(o.d);
        frame_->setPosition(o.tx, o.ty);
        text_->setPosition(o.textX + kTextInset, o.textY + kTextInset);
        return;
    }
}

int Bubble::update() {
    if (auto node = target_.lock()) {
        setX(node->x());
        setY(node->y());
    }
    return BattleObject::update();
}
