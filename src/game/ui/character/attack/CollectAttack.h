#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

namespace engine {
class DelayedCall;
}

// The gathered shot: one sprite per target sits on the shooter while it shakes for `timer`
// seconds; 0.2 s later they fly, each to its own target at 1000 px a second after a 0.1-s wait,
// and land their hits on arrival (0.8 s plus the flight after the start).
class CollectAttack : public Attack {
public:
    CollectAttack();

    std::vector<std::weak_ptr<Projectile>> projectes;
    double timer = 0;
    std::weak_ptr<engine::DelayedCall> delayCall;
    double duration = 0;
    int len = 0;
    int index = 0;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 1.384 s.
    double getShoortTime() override;

private:
    void shootFX(const std::vector<std::shared_ptr<Character>>& targets);
    void trailFX(const std::vector<std::weak_ptr<Character>>& targets);
};
