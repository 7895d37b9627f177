/*
 * Draws soft-edged shapes, gradients and text into a buffer of float RGBA. Every drawing method
 * ends in blendPixel, which clips to the canvas and lays the new colour over the old. Most shapes
 * are given as a signed distance to their edge and filled by fillSdf; polygons count sample
 * points, and text is stamped from a bitmap laid out by the engine. Bytes are made only when rgba
 * is called.
 */
#include "assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/TextLayout.h"

namespace assetgen {

// The canvas starts fully transparent. Floats keep many layers of blending from piling up 8-bit
// rounding.
Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.f) {}

// Converts afresh on every call into one shared buffer, so a reference from an earlier call shows
// the new contents and ends with the canvas.
const std::vector<std::uint8_t>& Canvas::rgba() const {
    bytes_.resize(px_.size());
    for (size_t i = 0; i < px_.size(); ++i)
        bytes_[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i], 0.f, 1.f) * 255.f));
    return bytes_;
}

// Points outside are skipped, so shapes may hang over the edge.
void Canvas::blendPixel(int x, int y, const Colour& c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float sa = std::clamp(c.a * coverage, 0.f, 1.f);
    if (sa <= 0) return;
    float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    const float da = d[3];
    // Colours are stored without alpha multiplied in, hence the division by the new alpha.
    // Half-covering white over opaque black gives alpha 1 and grey 0.5; over an empty pixel it
    // gives alpha 0.5 and stays pure white.
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    d[0] = (c.r * sa + d[0] * da * (1 - sa)) / oa;
    d[1] = (c.g * sa + d[1] * da * (1 - sa)) / oa;
    d[2] = (c.b * sa + d[2] * da * (1 - sa)) / oa;
    d[3] = oa;
}

void Canvas::draw(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.h_; ++j)
        for (int i = 0; i < other.w_; ++i) {
            const float* s = &other.px_[(static_cast<size_t>(j) * other.w_ + i) * 4];
            if (s[3] > 0) blendPixel(x + i, y + j, {s[0], s[1], s[2], s[3]}, 1);
        }
}

// sdf returns the distance to the edge in pixels, negative inside. The box only limits which
// pixels are tried and is widened by one for the soft edge.
template <typename Sdf>
void Canvas::fillSdf(float x0, float y0, float x1, float y1, const Colour& c, Sdf sdf) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            const float d = sdf(x + 0.5f, y + 0.5f);
            // The edge is a ramp one pixel wide: a centre on the edge gets half coverage, one 0.5
            // inside gets all, one 0.5 outside none.
            const float cov = std::clamp(0.5f - d, 0.f, 1.f);
            if (cov > 0) blendPixel(x, y, c, cov);
        }
}

namespace {
// Folds the point into one quarter around the centre and measures from there. For a 10 by 10
// square at the origin with radius 0, the point (12, 5) gives qx = 2 and qy = -5, so the distance
// is 2.
float roundRectSdf(float px, float py, float x, float y, float w, float h, float r) {
    // A radius beyond half the shorter side is cut to it, which turns the ends into half circles.
    r = std::min({r, w / 2, h / 2});
    const float cx = x + w / 2, cy = y + h / 2;
    const float qx = std::fabs(px - cx) - (w / 2 - r);
    const float qy = std::fabs(py - cy) - (h / 2 - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}
}  // namespace

void Canvas::fillRect(float x, float y, float w, float h, const Colour& c) { fillRoundRect(x, y, w, h, 0, c); }

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, const Colour& c) {
    if (w <= 0 || h <= 0) return;
    fillSdf(x, y, x + w, y + h, c, [=](float px, float py) { return roundRectSdf(px, py, x, y, w, h, radius); });
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float radius, float t, const Colour& c) {
    if (w <= 0 || h <= 0) return;
    fillSdf(x, y, x + w, y + h, c, [=](float px, float py) {
        const float d = roundRectSdf(px, py, x, y, w, h, radius);
        // Keeps a band of width t inside the edge. With t = 2, a depth of 1 gives -1 and is drawn,
        // a depth of 3 gives 1 and is not.
        return std::max(d, -d - t);
    });
}

void Canvas::fillCircle(float cx, float cy, float r, const Colour& c) { fillEllipse(cx, cy, r, r, c); }

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, const Colour& c) {
    if (rx <= 0 || ry <= 0) return;
    // Scaling by the shorter radius turns the ratio back into pixels. That is exact for a circle
    // and an approximation for a stretched ellipse.
    const float k = std::min(rx, ry);
    fillSdf(cx - rx, cy - ry, cx + rx, cy + ry, c, [=](float px, float py) {
        const float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1) * k;
    });
}

void Canvas::strokeCircle(float cx, float cy, float r, float t, const Colour& c) {
    fillSdf(cx - r - t, cy - r - t, cx + r + t, cy + r + t, c, [=](float px, float py) {
        // Unlike the rectangle's border, this band is centred on the radius, half of t to each
        // side.
        return std::fabs(std::hypot(px - cx, py - cy) - r) - t / 2;
    });
}

void Canvas::fillPolygon(const std::vector<Vec>& pts, const Colour& c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec& p : pts) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // Counts crossings to one side of the point; an odd number means inside, so overlapping areas
    // of a self-crossing outline can be holes. Level edges fail the first test, which also keeps
    // the division from meeting zero.
    auto inside = [&](float px, float py) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            if ((pts[i].y > py) != (pts[j].y > py) &&
                px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            int hits = 0;
            // Tries 16 points per pixel; 8 hits give half coverage.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            if (hits) blendPixel(x, y, c, hits / 16.f);
        }
}

void Canvas::line(Vec a, Vec b, float t, const Colour& c) {
    const float x0 = std::min(a.x, b.x) - t, x1 = std::max(a.x, b.x) + t;
    const float y0 = std::min(a.y, b.y) - t, y1 = std::max(a.y, b.y) + t;
    fillSdf(x0, y0, x1, y1, c, [=](float px, float py) {
        const float vx = b.x - a.x, vy = b.y - a.y;
        const float len2 = vx * vx + vy * vy;
        // The nearest point on the segment, clamped to its ends, which makes the ends round. If a
        // equals b, the line becomes a dot of diameter t.
        const float k = len2 > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / len2, 0.f, 1.f) : 0.f;
        return std::hypot(px - (a.x + vx * k), py - (a.y + vy * k)) - t / 2;
    });
}

void Canvas::verticalGradient(float x, float y, float w, float h, const Colour& top, const Colour& bottom) {
    for (int iy = std::max(0, static_cast<int>(y)); iy < std::min(h_, static_cast<int>(y + h)); ++iy) {
        // Runs from 0 on the first row to 1 on the last: with y = 0 and h = 5 the steps are 0,
        // 0.25, 0.5, 0.75 and 1. A height of 1 would divide by zero.
        const float k = h > 1 ? (iy - y) / (h - 1) : 0;
        const Colour c{top.r + (bottom.r - top.r) * k, top.g + (bottom.g - top.g) * k, top.b + (bottom.b - top.b) * k,
                       top.a + (bottom.a - top.a) * k};
        for (int ix = std::max(0, static_cast<int>(x)); ix < std::min(w_, static_cast<int>(x + w)); ++ix)
            blendPixel(ix, iy, c, 1);
    }
}

void Canvas::text(const std::string& text, float x, float y, float w, float h, int size, const Colour& colour,
                  const Colour& outline, bool bold, bool oneLine) {
    if (text.empty() || w <= 4 || h <= 4) return;
    engine::TextFormat f;
    f.size = std::max(6, size);
    f.bold = bold;
    // Only the alpha of the rendered text is used below, so the colour set here does not reach the
    // canvas.
    f.colour = 0xFFFFFF;
    f.autoScale = true;
    engine::TextLayout layout = engine::TextLayout::make(text, f, w, h);
    // A word broken over two lines ("已完" over "成") reads worse than a smaller one on one line.
    while (oneLine && layout.lines().size() > 1 && f.size > 6) {
        // The layout may already have shrunk the text, so the next try starts one below the
        // smaller of the two sizes. Each round gets smaller and the loop ends; text that is still
        // broken then is drawn in lines.
        f.size = std::min(f.size, layout.fontSize()) - 1;
        layout = engine::TextLayout::make(text, f, w, h);
    }
    const engine::TextBitmap bmp = engine::renderTextLayout(layout, w, h);
    if (bmp.width <= 0) return;
    auto stamp = [&](int ox, int oy, const Colour& c) {
        for (int j = 0; j < bmp.height; ++j)
            for (int i = 0; i < bmp.width; ++i) {
                const float a = bmp.rgba[(static_cast<size_t>(j) * bmp.width + i) * 4 + 3] / 255.f;
                if (a > 0) blendPixel(static_cast<int>(x) + bmp.x + i + ox, static_cast<int>(y) + bmp.y + j + oy, c, a);
            }
    };
    if (outline.a > 0) {
        // The outline is the text stamped at every offset around its place, 8 copies or 24 for
        // larger text. It has to come before the text itself, or it would cover the strokes.
        const int o = layout.fontSize() >= 20 ? 2 : 1;
        for (int oy = -o; oy <= o; ++oy)
            for (int ox = -o; ox <= o; ++ox)
                if (ox || oy) stamp(ox, oy, outline);
    }
    stamp(0, 0, colour);
}

}  // namespace assetgen
