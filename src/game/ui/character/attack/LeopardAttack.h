#pragma once
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "ui/character/attack/Attack.h"

// The leopard's crossed claws: two mirrored claws slash across the first target's cell towards the
// row beyond it, the second 0.2 s after the first, and only the first target is struck: locally by
// an invisible carrier that reaches it in 0.3 s, in a replay by the second claw's record as it ends
// (0.6 s). The kind keeps its mode in actionType.
class LeopardAttack : public Attack {
public:
    LeopardAttack();

    double time = 0.4;
    int actionType = 0;
    engine::Point startPos;
    double rot = 0;
    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;
    std::vector<std::weak_ptr<Character>> enemys;
    double startRot = 0;
    double endRot = 0;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // time.
    double getShoortTime() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX();
};
