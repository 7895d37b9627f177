/*
 * Implements the arithmetic of colour matrix filters and the change tracking that filters share.
 * Each setter or adjustment ends in changed(), which raises the version and asks the stage for a
 * redraw. Adjustments accumulate, because concat places the new matrix after the current one.
 */
#include "engine/Filter.h"

#include <algorithm>
#include <cmath>

#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"
#include "engine/Stage.h"

namespace engine {

void Filter::changed() {
    ++version_;
    Stage::requestRedraw();
}

namespace {
std::uint64_t nextFilterId = 1;

// Treats each 4 x 5 row-major matrix as having a fifth row 0 0 0 0 1, so only column 4 picks up
// the offset of `after`. Scale 2 with offset 10, applied after offset 5, gives 2 * 5 + 10 = 20.
ColorMatrixFilter::Matrix20 multiply(const ColorMatrixFilter::Matrix20& after,
                                     const ColorMatrixFilter::Matrix20& before) {
    ColorMatrixFilter::Matrix20 r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += after[row * 5 + k] * before[k * 5 + col];
            if (col == 4) v += after[row * 5 + 4];
            r[row * 5 + col] = v;
        }
    }
    return r;
}
}  // namespace

Filter::Filter() : id_(nextFilterId++) {}

void ColorMatrixFilter::setMatrix(const Matrix20& matrix) {
    matrix_ = matrix;
    changed();
}

void ColorMatrixFilter::setEntry(int index, float value) {
    // An index outside the matrix is ignored and leaves the version as it was.
    if (index < 0 || index >= 20) return;
    matrix_[index] = value;
    changed();
}

void ColorMatrixFilter::concat(const Matrix20& other) {
    matrix_ = multiply(other, matrix_);
    changed();
}

void ColorMatrixFilter::adjustBrightness(float value) {
    // Offsets are in byte units: 0.2 adds 51 to red, green and blue.
    float o = value * 255.0f;
    concat({1, 0, 0, 0, o, 0, 1, 0, 0, o, 0, 0, 1, 0, o, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustSaturation(float value) {
    constexpr float lumR = 0.299f, lumG = 0.587f, lumB = 0.114f;
    // A value of 0 gives s = 1 and the identity; -1 gives s = 0, so all three colour rows become
    // the luminance weights and the picture turns grey.
    float s = value + 1.0f;
    float inv = 1.0f - s;
    float r = inv * lumR, g = inv * lumG, b = inv * lumB;
    concat({r + s, g, b, 0, 0, r, g + s, b, 0, 0, r, g, b + s, 0, 0, 0, 0, 0, 1, 0});
}

std::shared_ptr<ColorMatrixFilter> ColorMatrixFilter::brightness(float value) {
    auto f = std::make_shared<ColorMatrixFilter>();
    f->adjustBrightness(value);
    return f;
}

std::shared_ptr<ColorMatrixFilter> ColorMatrixFilter::saturation(float value) {
    auto f = std::make_shared<ColorMatrixFilter>();
    f->adjustSaturation(value);
    return f;
}

// True only when the matrix adds a constant, non-negative amount to each colour and leaves alpha
// alone.
bool ColorMatrixFilter::drawsWithSilhouette() const {
    static constexpr Matrix20 id = identity();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (matrix_[row * 5 + col] != id[row * 5 + col]) return false;
    return matrix_[4] >= 0 && matrix_[9] >= 0 && matrix_[14] >= 0 && matrix_[19] == 0;
}

void ColorMatrixFilter::applyToPixel(std::uint8_t* p) const {
    // Copied first, because each row needs all four original channels while p is being
    // overwritten.
    const float in[4] = {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
    for (int row = 0; row < 4; ++row) {
        const float* m = &matrix_[row * 5];
        float v = m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4];
        // Clamping comes before the rounding half, so the largest value is 255.5, which truncates
        // to 255 and fits the byte.
        p[row] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
    }
}

// Rounds up: a blur of 1.3 gives 2.6 and so 3 pixels. A negative blur gives 0.
int GlowFilter::padding() const { return std::max(0, static_cast<int>(std::ceil(blur_ * 2))); }

}  // namespace engine
