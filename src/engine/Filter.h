#pragma once
#include <cstdint>

namespace engine {

// A filter changes how a display object and its subtree are drawn. One filter may be shared by many
// objects: mutating it changes all of them at the next render (its version counter tells caches that
// filtered pictures made before are stale). A filter on a container applies to every picture below it;
// the innermost filter wins where filters nest.
class Filter {
public:
    enum class Kind { ColorMatrix, Glow };
    virtual ~Filter() = default;
    virtual Kind kind() const = 0;
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

protected:
    Filter();
    // The filter's look changed: a new version, and a new frame to draw.
    void changed();

private:
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
