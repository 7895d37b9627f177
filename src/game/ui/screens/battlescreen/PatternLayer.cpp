/*
 * Keeps the first picture in the container at the target unit's position on every update.
 */
#include "ui/screens/battlescreen/PatternLayer.h"

#include "ui/character/Character.h"

PatternLayer::PatternLayer() {
    name = "PatternLayer";
    container->setTouchable(false);
}

void PatternLayer::setTargetCharacter(const std::shared_ptr<Character>& unit) { targetCharacter = unit; }

void PatternLayer::clear() { container->removeChildren(0, -1, false); }

int PatternLayer::update() {
    if (container->numChildren() > 0) {
        // Once the unit is gone the weak pointer locks to null, and the picture stays where it
        // last stood.
        if (auto target = targetCharacter.lock())
            container->getChildAt(0)->setPosition(static_cast<float>(target->x()), static_cast<float>(target->y()));
    }
    return GameObject::update();
}
