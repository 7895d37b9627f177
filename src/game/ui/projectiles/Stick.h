#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// The stick, built centred; wave re-anchors its picture.
class Stick : public Projectile {
public:
    explicit Stick(std::shared_ptr<Character> shooter = nullptr);

    // true: the picture's middle on the pivot and its top edge one and a half heights above it;
    // false: its top-left corner on the pivot.
    void setWave(bool value);
};
