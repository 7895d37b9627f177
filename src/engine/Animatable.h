#pragma once

namespace engine {

class Juggler;

// Something the juggler advances each frame.
class Animatable {
public:
    virtual ~Animatable() = default;
    // Advances by `seconds`; returns false when finished (the juggler then lets it go).
    virtual bool advanceTime(double seconds) = 0;
    // The juggler drops a cancelled object before advancing it again.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    Juggler* juggler() const { return juggler_; }

private:
    friend class Juggler;
    bool cancelled_ = false;
    Juggler* juggler_ = nullptr;
};

}  // namespace engine
