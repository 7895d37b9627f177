#pragma once
#include <memory>

class GameObject;

// Where the shared battle effects go (glints, smoke puffs, floating numbers): the battle screen's
// particle layer, which the battle screen hands over while it is shown. Held weakly, so that with no
// battle on screen the effects find no layer and do nothing.
class ParticleHost {
public:
    ParticleHost() = delete;

    static void set(const std::shared_ptr<GameObject>& layer) { layer_ = layer; }
    static std::shared_ptr<GameObject> get() { return layer_.lock(); }

private:
    static inline std::weak_ptr<GameObject> layer_;
};
