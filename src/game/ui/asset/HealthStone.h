#pragma once
#include <memory>

#include "ui/asset/Asset.h"

// A health stone: it stays on its cell until a hero takes it, by landing on the cell or by the player
// dragging the stone onto the hero, which costs no step.
class HealthStone : public Asset {
public:
    HealthStone();

    // Heals the hero by the stone's value (never above its maximum), with a blue number, and makes
    // every pickup on the hero's cell vanish.
    void pickUp(const std::shared_ptr<Character>& hero) override;
};
