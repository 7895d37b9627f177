#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The claw swipe: two mirrored claws turn in at the shooter over `time` and only the first target
// is hit, 0.4 s after the start (a replay applies only the first result, as the right claw ends).
// It stages every shot it is asked for.
class BearAttatck : public Attack {
public:
    // The length of the swipe, seconds.
    double time = 0.4;
    std::weak_ptr<Character> gCharacter;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // time + 0.1.
    double getShoortTime() override;

private:
    void shootFX(const std::shared_ptr<Character>& target, bool replayed);
    void clearAttack(Projectile& rightClaw);
};
