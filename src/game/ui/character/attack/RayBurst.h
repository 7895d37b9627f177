#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

namespace engine {
class ColorMatrixFilter;
}

// The burst: five lightning strikes blaze up at each target, 0.2, 0.5, 0.7, 0.8 and 0.9 s after the
// shot, and fade over `duration`; the fifth brings the hit (a local one at 1.0 s, computed then; a
// replayed record as that strike shows, 0.9 s). Update brightens the shot's one shared filter to
// full white within five frames, so every strike shows fully bright. The shot ends when the last
// strike has faded.
class RayBurst : public StagedAttack {
public:
    double duration = 1;
    std::shared_ptr<engine::ColorMatrixFilter> flashFilter;
    double flashValue = 0;
    double addValue = 0.2;
    std::vector<std::weak_ptr<Projectile>> pros;
    int index = 0;
    int len = 0;
    std::weak_ptr<Character> gCharacter;

    // 2 s.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
};
