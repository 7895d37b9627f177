#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// The lock marker that shows vines on a held unit: thrown by its holder, then a child of the held
// unit until the hold ends. Named after its picture; it has no shooter, so it never scans.
class Acane : public Projectile {
public:
    explicit Acane(std::shared_ptr<Character> shooter = nullptr);
};
