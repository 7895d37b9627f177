#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The decorative spray: five sprites towards each of the shooter's attack columns, the cells'
// sprites leaving 0.02 s apart, ending about four rows above a friend shooter and six rows below any
// other. It hurts nobody: its units keep a plain projectile that carries the hit. A local and a
// replayed shot play the same spray.
class AreaTrail : public Attack {
public:
    static constexpr int kPerCell = 5;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 1 s.
    double getShoortTime() override;
};
