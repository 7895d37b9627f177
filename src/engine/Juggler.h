#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Animatable.h"
#include "engine/Transitions.h"
#include "engine/Tween.h"

namespace engine {

class DisplayObject;

// The frame clock: advanced by a fixed step per logic frame. Objects advance in the order they were
// added, so callbacks due in the same frame run in scheduling order. Objects added while the juggler
// advances start with the next advance; removed ones are not advanced again.
class Juggler : public Animatable {
public:
    Juggler() = default;
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // Refused (false) for null or an object already in a juggler.
    bool add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    // Tweens whose target is `target` (the object they keep alive).
    void removeTweens(const void* target);
    bool containsTweens(const void* target) const;
    // For display objects: the tween's target is the DisplayObject part of the object.
    void removeTweens(const DisplayObject* target) { removeTweens(static_cast<const void*>(target)); }
    bool containsTweens(const DisplayObject* target) const { return containsTweens(static_cast<const void*>(target)); }
    void purge();

    std::shared_ptr<DelayedCall> delayCall(std::function<void()> fn, double delaySeconds);
    // Creates a tween over a display object and adds it.
    std::shared_ptr<Tween> tween(std::shared_ptr<DisplayObject> target, double seconds,
                                 Transition transition = transitions::linear);

    bool advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    size_t size() const;

private:
    void compact();
    std::vector<std::shared_ptr<Animatable>> objects_;
    double elapsed_ = 0;
    int advancing_ = 0;
};

}  // namespace engine
