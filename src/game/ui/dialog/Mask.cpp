/*
 * Puts a touchable black quad in the container, then fades the whole object.
 */
#include "ui/dialog/Mask.h"

Mask::Mask(float width, float height, float alpha) : rect(engine::Quad::create(width, height, 0x000000)) {
    rect->setTouchable(true);
    container->addChild(rect);
    setAlpha(alpha);
}
