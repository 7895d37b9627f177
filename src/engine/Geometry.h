#pragma once
#include <cmath>

namespace engine {

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const Rect&) const = default;
    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open, so a 0 x 0 rectangle contains nothing.
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool contains(Point p) const { return contains(p.x, p.y); }
    Rect intersection(const Rect& o) const;
    // Union that ignores nothing: a zero-size rectangle still extends the result to its position.
    Rect united(const Rect& o) const;
};

// 2 x 3 affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const Matrix&) const = default;
    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point transform(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Matrix inverted() const;
    // The transform that applies `local` first and then `parent`.
    static Matrix multiply(const Matrix& parent, const Matrix& local) {
        return {parent.a * local.a + parent.c * local.b,   parent.b * local.a + parent.d * local.b,
                parent.a * local.c + parent.c * local.d,   parent.b * local.c + parent.d * local.d,
                parent.a * local.tx + parent.c * local.ty + parent.tx,
                parent.b * local.tx + parent.d * local.ty + parent.ty};
    }
    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Axis-aligned bounds of a rectangle after this transform.
    Rect transformRect(const Rect& r) const;
};

}  // namespace engine
