#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Filter.h"

namespace engine {

// A 4 x 5 colour matrix, row by row (rows: red, green, blue, alpha out; columns: red, green, blue,
// alpha in, then an offset on a scale of 0..255). out = sum(m[row][i] * in[i]) + offset, on 0..255.
//
// Drawing without shaders: a filter whose 4 x 4 part is the identity and whose colour offsets are all
// >= 0 (tints that add light: brightness up, channel offsets) draws the picture as it is plus a white
// silhouette of it, modulated by the offsets, with additive blending; changing such offsets costs
// nothing. Any other matrix draws a CPU-filtered copy of the picture, cached per filter version.
class ColorMatrixFilter : public Filter {
public:
    using Matrix20 = std::array<float, 20>;
    static constexpr Matrix20 identity() {
        return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    }

    explicit ColorMatrixFilter(const Matrix20& matrix = identity()) : matrix_(matrix) {}
    Kind kind() const override { return Kind::ColorMatrix; }

    const Matrix20& matrix() const { return matrix_; }
    void setMatrix(const Matrix20& matrix);
    float entry(int index) const { return index >= 0 && index < 20 ? matrix_[index] : 0.0f; }
    void setEntry(int index, float value);
    void reset() { setMatrix(identity()); }
    // Applies `other` after the current matrix.
    void concat(const Matrix20& other);
    // +1 turns the picture fully white, -1 fully black (offsets of value * 255).
    void adjustBrightness(float value);
    // -1 is grey, 0 unchanged, above 0 more saturated.
    void adjustSaturation(float value);

    // Presets.
    static std::shared_ptr<ColorMatrixFilter> brightness(float value);
    static std::shared_ptr<ColorMatrixFilter> saturation(float value);

    // How the renderer draws it (see the class comment).
    bool drawsWithSilhouette() const;
    bool hasLightOffsets() const { return matrix_[4] > 0 || matrix_[9] > 0 || matrix_[14] > 0; }
    // Filters one straight-alpha RGBA pixel in place.
    void applyToPixel(std::uint8_t* rgba) const;

private:
    Matrix20 matrix_;
};

}  // namespace engine
