/*
 * Computes rectangle overlaps and unions, and inverts and applies affine transforms.
 */
#include "engine/Geometry.h"

#include <algorithm>

namespace engine {

Rect Rect::intersection(const Rect& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(right(), o.right()), btm = std::min(bottom(), o.bottom());
    // Rectangles that only touch give zero size, never a negative one.
    if (r <= l || btm <= t) return {l, t, 0, 0};
    return {l, t, r - l, btm - t};
}

Rect Rect::united(const Rect& o) const {
    float l = std::min(x, o.x), t = std::min(y, o.y);
    float r = std::max(right(), o.right()), btm = std::max(bottom(), o.bottom());
    return {l, t, r - l, btm - t};
}

Matrix Matrix::inverted() const {
    float det = a * d - b * c;
    // A matrix that flattens the plane has no inverse; only its translation is undone.
    if (det == 0) return {1, 0, 0, 1, -tx, -ty};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Scale 2 with tx 10 inverts to scale 0.5 with tx -5, so 20 maps back to 5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::transformRect(const Rect& r) const {
    // All four corners are needed, since rotation or skew can make any of them the extreme.
    Point p0 = transform(r.x, r.y), p1 = transform(r.right(), r.y);
    Point p2 = transform(r.x, r.bottom()), p3 = transform(r.right(), r.bottom());
    float l = std::min({p0.x, p1.x, p2.x, p3.x}), t = std::min({p0.y, p1.y, p2.y, p3.y});
    float rr = std::max({p0.x, p1.x, p2.x, p3.x}), b2 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {l, t, rr - l, b2 - t};
}

}  // namespace engine
