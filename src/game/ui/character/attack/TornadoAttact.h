#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The spinning winds: three winds per target, turned 0°, 60° and 120°, fly together from the
// shooter to the target in 0.95 s and grow; the first brings the hit (locally a delayed hit as the
// winds arrive, computed then; in a replay its record on arrival). The winds spin by themselves.
class TornadoAttact : public Attack {
public:
    TornadoAttact();

    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;
    std::vector<std::weak_ptr<Character>> enemys;
    std::vector<std::weak_ptr<Projectile>> projects;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 1 s.
    double getShoortTime() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX();
};
