#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// The invisible hit carrier: one cell in size, nothing drawn, canHit from construction. With
// hasTrail set it scans and hits the first opposing unit in reach (with HYP, the hit hypnotises);
// with canHit cleared and a record stored it applies the record on arrival. It has no centring
// sprite, so no launcher scales or turns it.
class Transparent : public Projectile {
public:
    explicit Transparent(std::shared_ptr<Character> shooter);
};
