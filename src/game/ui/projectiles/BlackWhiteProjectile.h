#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// The picture of the monster BlackWhite itself, centred and without trail: its attack kind hides
// the monster and sends this down its column in its place.
class BlackWhiteProjectile : public Projectile {
public:
    explicit BlackWhiteProjectile(std::shared_ptr<Character> shooter = nullptr);
};
