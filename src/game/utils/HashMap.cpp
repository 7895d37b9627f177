#include "utils/HashMap.h"

#include <cstdio>

#include "engine/Json.h"

std::string HashKey::toString() const {
    if (object_) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "[object %p]", object_);
        return buf;
    }
    return null_ ? "null" : text_;
}

// Numbers print as a script runtime prints them: the shortest text that reads back as the same
// number, plain digits below 1e21 (1000000, not 1e+06), so keys made from numbers and from their
// texts meet.
std::string HashKey::numberText(double n) { return engine::numberText(n); }
