/*
 * Moves a red bar's alpha up and down by a fixed step per update while it is visible.
 */
#include "ui/screens/battlescreen/RedLine.h"

#include "engine/Quad.h"

RedLine::RedLine() {
    name = "redline";
    container->addChild(engine::Quad::create(kWidth, kHeight, 0xFF0000));
    container->setTouchable(false);
}

int RedLine::update() {
    if (visible()) {
        if (fading) {
            setAlpha(alpha() - 0.01f);
            // The step is taken before the test, so the alpha goes just past the limit before it
            // turns.
            if (alpha() < 0.21f) fading = false;
        } else {
            setAlpha(alpha() + 0.01f);
            if (alpha() > 0.61f) fading = true;
        }
    }
    return GameObject::update();
}
