#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/DisplayObject.h"

namespace engine {

class Texture;

// A picture: a texture drawn at its size (its frame's, when trimmed), stretched by scale. A texture swap
// re-reads the size. An image of the empty texture has size 0 x 0, draws nothing and is never hit.
class Image : public DisplayObject {
public:
    explicit Image(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Image> create(std::shared_ptr<Texture> texture) {
        return std::make_shared<Image>(std::move(texture));
    }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Null stands for the empty texture.
    void setTexture(std::shared_ptr<Texture> texture);
    // Takes the texture's current size (after its pixels were replaced, say).
    void readjustSize();

    // Tint multiplied with the texture, 0xRRGGBB (white: unchanged).
    std::uint32_t colour() const { return colours_[0]; }
    void setColour(std::uint32_t c);
    void setVertexColour(int corner, std::uint32_t c);

    Rect localBounds() const override { return {0, 0, w_, h_}; }
    void render(RenderSupport& support, const RenderState& state) override;

protected:
    std::shared_ptr<Texture> texture_;
    float w_ = 0, h_ = 0;
    std::array<std::uint32_t, 4> colours_;
};

}  // namespace engine
