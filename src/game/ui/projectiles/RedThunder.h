#pragma once
#include <memory>

#include "ui/projectiles/Projectile.h"

// The bolt: its vertical scale is its picture's, so it stretches from half a picture height above
// the pivot down along the centring sprite's own axis, which its attack kind turns toward the
// target; scaleX and rotation stay on the centring sprite.
class RedThunder : public Projectile {
public:
    explicit RedThunder(std::shared_ptr<Character> shooter = nullptr);

    float scaleY() const override;
    void setScaleY(float value) override;
};
