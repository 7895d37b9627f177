#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// One particle of a unit's self-heal, centred and named after its picture; its launcher fades it in
// and lifts it, and the particle layer removes it at the end of the lift.
class HealthLine : public Projectile {
public:
    explicit HealthLine(std::shared_ptr<Character> shooter = nullptr);
};
