#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

// The spinning winds: three winds per target, turned 0°, 60° and 120°, fly together from the
// shooter to the target in 0.95 s and grow; the first brings the hit (locally a delayed hit as the
// winds arrive, computed then; in a replay its record on arrival). The winds spin by themselves.
class TornadoAttact : public StagedAttack {
public:
    TornadoAttact();

    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;
    std::vector<std::weak_ptr<Projectile>> projects;

    // 1 s.
    double getShoortTime() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
};
