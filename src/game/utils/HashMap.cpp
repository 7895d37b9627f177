#include "utils/HashMap.h"

#include <cmath>
#include <cstdio>

std::string HashKey::toString() const {
    if (object_) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "[object %p]", object_);
        return buf;
    }
    return null_ ? "null" : text_;
}

// Numbers print as the shortest text that reads back as the same number (7, 7.5, 0.1), so keys
// made from numbers and from their texts meet.
std::string HashKey::numberText(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    if (n == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}
