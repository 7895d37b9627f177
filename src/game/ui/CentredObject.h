#pragma once
#include <memory>
#include <string_view>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "ui/GameObject.h"

// A node drawn about the middle of its 96 x 96 cell box: its pictures hang on a centring holder
// there, about which scaling and turning act. The holder is made by the first picture drawn, the
// first scale or turn, or the first thing a kind hangs on it; until then scale reads 1 and turn 0.
class CentredObject : public GameObject {
public:
    // A picture of the atlas named after the texture, its middle on the holder shifted by (dx, dy);
    // null, with no holder made, when a name is empty or the atlas lacks the texture.
    std::shared_ptr<engine::Image> draw(std::string_view texture = "", std::string_view atlas = "",
                                        bool touchable = false, int dx = 0, int dy = 0) override;

    float scaleX() const override;
    void setScaleX(float value) override;
    float scaleY() const override;
    void setScaleY(float value) override;
    float rotation() const override;
    void setRotation(float value) override;

protected:
    std::shared_ptr<engine::Sprite> handleCenter;

    engine::Sprite& holder();
};
