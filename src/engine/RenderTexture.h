#pragma once
#include <memory>
#include <optional>

#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

class DisplayObject;

// A texture that display objects are drawn into. Its content lives on the GPU only: it is drawn when a
// real renderer is current and lost (cleared) when the renderer changes; headless runs draw nothing
// into it. Filters draw unfiltered over it.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    static std::shared_ptr<RenderTexture> create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }

    // Draws the object with its own transform (or the given matrix), multiplied by alpha.
    void draw(DisplayObject& object, const Matrix* matrix = nullptr, float alpha = 1);
    void clear();
    int drawCount() const { return drawCount_; }

private:
    int drawCount_ = 0;
};

}  // namespace engine
