#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/DisplayObject.h"

namespace engine {

// A solid rectangle (colour 0xRRGGBB per corner). Hit-testable at any alpha, 0 included.
class Quad : public DisplayObject {
public:
    Quad(float width, float height, std::uint32_t colour = 0xFFFFFF);
    static std::shared_ptr<Quad> create(float width, float height, std::uint32_t colour = 0xFFFFFF) {
        return std::make_shared<Quad>(width, height, colour);
    }

    std::uint32_t colour() const { return colours_[0]; }
    void setColour(std::uint32_t c);
    // Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    std::uint32_t vertexColour(int corner) const { return colours_[corner & 3]; }
    void setVertexColour(int corner, std::uint32_t c);
    void setSize(float w, float h);

    Rect localBounds() const override { return {0, 0, w_, h_}; }
    void render(RenderSupport& support, const RenderState& state) override;

private:
    float w_, h_;
    std::array<std::uint32_t, 4> colours_;
};

}  // namespace engine
