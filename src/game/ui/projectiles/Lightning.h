#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// The strike of the burst attack: it applies its stored record and goes on showing for the rest of
// its fade, which its attack kind ends. Each call applies the record again.
class Lightning : public Projectile {
public:
    explicit Lightning(std::shared_ptr<Character> shooter);

    // The record's unit takes it, is pushed back when it survives, and the passed-on hits follow in
    // order; no barrier rule, no hypnosis flag, no end, the shooter's z untouched. Nothing without
    // a record.
    void onTweenComplete() override;
};
