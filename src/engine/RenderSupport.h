#pragma once
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class DisplayObject;
class Filter;
class Texture;
class TextureData;
class FilterCache;

enum class BlendMode : std::uint8_t { Auto, Normal, Add, None };

// Same layout as SDL_Vertex, so a run's vertices go to SDL_RenderGeometry as they are.
struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// Clip rectangle in window pixels; disabled means no clipping.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool enabled = false;
    bool operator==(const ClipRect&) const = default;
};

// One consecutive run of quads sharing (texture, blend mode, clip): one draw call.
struct DrawRun {
    TextureData* texture = nullptr;  // null: untextured (solid colour)
    BlendMode blend = BlendMode::Normal;
    ClipRect clip;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
};

// The frame's vertices and runs. Cleared, not freed, between frames: the per-frame path allocates
// only while the scene grows.
class RenderBatch {
public:
    void clear() {
        vertices_.clear();
        indices_.clear();
        runs_.clear();
    }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawRun>& runs() const { return runs_; }
    // Appends a quad and returns its 4 vertices (top-left, top-right, bottom-left, bottom-right) to fill.
    Vertex* addQuad(TextureData* texture, BlendMode blend, const ClipRect& clip);

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawRun> runs_;
};

// What a display object needs to draw itself: its global matrix (its own transform included, and the
// stage-to-window letterbox), its effective alpha, blend mode, filter and clip.
struct RenderState {
    Matrix matrix;
    float alpha = 1;
    BlendMode blend = BlendMode::Normal;
    const Filter* filter = nullptr;
    ClipRect clip;
};

// Builds the batch from a display tree. Display objects draw themselves through drawImage/drawQuad
// (see DisplayObject::render); filters are applied here, so new display kinds get them for free.
class RenderSupport {
public:
    explicit RenderSupport(RenderBatch& batch);

    // Clears the batch and draws the tree; rootMatrix maps the root's parent space to window pixels.
    void renderTree(DisplayObject& root, const Matrix& rootMatrix);
    // Draws another tree on top of what the batch holds (overlays drawn after the stage).
    void appendTree(DisplayObject& root, const Matrix& rootMatrix);
    // The state of `child` drawn under `parent` (matrix, alpha, blend, filter composed).
    static RenderState childState(const RenderState& parent, const DisplayObject& child);

    // A textured quad: `localRect` in the object's space shows the texture's region.
    // colours: 4 vertex colours 0xRRGGBB (top-left, top-right, bottom-left, bottom-right) or null for white.
    void drawImage(const RenderState& state, const Texture& texture, const Rect& localRect,
                   const std::uint32_t* colours = nullptr);
    // Same, over an explicit u/v range of the texture's data.
    void drawTextureRegion(const RenderState& state, TextureData* data, const Rect& localRect, float u0,
                           float v0, float u1, float v1, const std::uint32_t* colours);
    // A solid quad; colours as above (never null).
    void drawQuad(const RenderState& state, const Rect& localRect, const std::uint32_t* colours);
    // Intersects the state's clip with a rectangle in the object's local space.
    static ClipRect clipTo(const RenderState& state, const Rect& localRect);

    RenderBatch& batch() { return batch_; }

private:
    void emit(TextureData* data, BlendMode blend, const ClipRect& clip, const Matrix& m, const Rect& r,
              float u0, float v0, float u1, float v1, const std::uint32_t* colours, float alpha);
    RenderBatch& batch_;
};

}  // namespace engine
