#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha
    static Colour hex(std::uint32_t rgb, float a = 1) {
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    Colour lighter(float t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
    Colour darker(float t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
    Colour withAlpha(float na) const { return {r, g, b, na}; }
    float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

struct Vec {
    float x, y;
};

// A straight-alpha RGBA picture with anti-aliased flat shapes and text, drawn "over".
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<std::uint8_t>& rgba() const;  // 8-bit copy, made on demand
    void blendPixel(int x, int y, const Colour& c, float coverage);

    void fillRect(float x, float y, float w, float h, const Colour& c);
    void fillRoundRect(float x, float y, float w, float h, float radius, const Colour& c);
    // A border of the given thickness inside the rectangle.
    void strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, const Colour& c);
    void fillCircle(float cx, float cy, float r, const Colour& c);
    void fillEllipse(float cx, float cy, float rx, float ry, const Colour& c);
    void strokeCircle(float cx, float cy, float r, float thickness, const Colour& c);
    void fillPolygon(const std::vector<Vec>& points, const Colour& c);
    void line(Vec a, Vec b, float thickness, const Colour& c);
    void verticalGradient(float x, float y, float w, float h, const Colour& top, const Colour& bottom);
    // Another picture laid over this one with its top-left at (x, y).
    void draw(const Canvas& other, int x, int y);

    // Text centred in a box, shrunk until it fits; an outline of the given colour when its alpha > 0.
    // With oneLine it shrinks further rather than break the text into lines.
    void text(const std::string& text, float x, float y, float w, float h, int size, const Colour& colour,
              const Colour& outline = {0, 0, 0, 0}, bool bold = true, bool oneLine = false);

private:
    template <typename Sdf>
    void fillSdf(float x0, float y0, float x1, float y1, const Colour& c, Sdf sdf);

    int w_, h_;
    std::vector<float> px_;  // r, g, b, a per pixel
    mutable std::vector<std::uint8_t> bytes_;
};

}  // namespace assetgen
