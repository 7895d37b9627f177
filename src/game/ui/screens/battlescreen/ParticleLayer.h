#pragma once
#include <memory>

#include "ui/GameObject.h"
#include "utils/Cell.h"

namespace engine {
class Tween;
}

// The battle's layer of projectiles and hit effects, above the units. Its children are named
// uniquely (the node base refuses a name it holds) and each leaves on the update after it sets die.
// The shared effect routines put their smoke, glints and floating numbers here while it is the
// battle's particle layer (ParticleHost).
class ParticleLayer : public GameObject {
public:
    ParticleLayer();

    // The tween's end marks the projectile removed, in place of whatever its end did; nothing for
    // no projectile.
    void removeProjectile(const std::shared_ptr<GameObject>& projectile, const std::shared_ptr<engine::Tween>& tween);
    // The first child on the cell, else null. A child that was never given a cell (smoke, glints)
    // stands at (0, 0).
    std::shared_ptr<GameObject> getProjectileByPos(const Cell& cell) const;
};
