#pragma once
#include <memory>

#include "engine/Quad.h"
#include "ui/GameObject.h"

// The dimmer behind a dialog: a touchable black rectangle in a translucent container. The rectangle has
// no name, so a touch on it fires nothing and reaches nothing beneath.
class Mask : public GameObject {
public:
    Mask(float width, float height, float alpha = 0.3f);

    std::shared_ptr<engine::Quad> rect;
};
