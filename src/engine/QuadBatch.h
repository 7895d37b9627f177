#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

class Image;
class Quad;
class Texture;

// Many pictures drawn as one display object: images and quads are copied in (texture, geometry,
// colour, alpha) at the time they are added, transformed by their own matrix or a given one.
// Consecutive pictures of one texture draw in one call. Hit-tested by its bounds.
class QuadBatch : public DisplayObject {
public:
    static std::shared_ptr<QuadBatch> create() { return std::make_shared<QuadBatch>(); }

    // matrix: the picture's placement in the batch's space (null: the picture's own transform).
    void addImage(const Image& image, float alpha = 1, const Matrix* matrix = nullptr);
    void addQuad(const Quad& quad, float alpha = 1, const Matrix* matrix = nullptr);
    // A region of a texture (whole texture when the region is empty) at a rectangle of the batch's space.
    void addTexture(std::shared_ptr<Texture> texture, const Rect& rect, std::uint32_t colour = 0xFFFFFF,
                    float alpha = 1);
    void reset() {
        if (entries_.empty()) return;
        entries_.clear();
        redrawIfShown();
    }
    int numQuads() const { return static_cast<int>(entries_.size()); }

    Rect localBounds() const override;
    void render(RenderSupport& support, const RenderState& state) override;

private:
    struct Entry {
        std::shared_ptr<Texture> texture;  // null: solid
        Matrix matrix;
        Rect rect;
        std::array<std::uint32_t, 4> colours;
        float alpha;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
