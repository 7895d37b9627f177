/*
 * Marks a projectile for removal when its tween ends, and finds the child standing on a cell by
 * scanning the children in order.
 */
#include "ui/screens/battlescreen/ParticleLayer.h"

#include "engine/Tween.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleObject.h"

ParticleLayer::ParticleLayer() { name = "ParticleLayer"; }

void ParticleLayer::removeProjectile(const std::shared_ptr<GameObject>& projectile,
                                     const std::shared_ptr<engine::Tween>& tween) {
    if (!projectile || !tween) return;
    // The callback holds the projectile weakly, so a tween that outlives it does not keep it
    // alive; the end of the tween then does nothing.
    tween->onComplete = [weak = std::weak_ptr<GameObject>(projectile)] {
        if (auto p = weak.lock()) p->die = true;
    };
}

std::shared_ptr<GameObject> ParticleLayer::getProjectileByPos(const Cell& cell) const {
    for (const auto& child : childrens.values()) {
        Cell at{0, 0};
        if (const auto* shot = dynamic_cast<const Projectile*>(child.get())) at = shot->loc;
        else if (const auto* placed = dynamic_cast<const BattleObject*>(child.get())) at = placed->loc;
        if (at.x == cell.x && at.y == cell.y) return child;
    }
    return nullptr;
}
