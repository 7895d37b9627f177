#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The base of the kinds whose two shots run one staging step: a local shot keeps its target list
// in enemys, a replayed one keeps the last list, and both then stage the shot with shootFX (the
// mode is set first, so that the kind reads it there).
class StagedAttack : public Attack {
public:
    std::vector<std::weak_ptr<Character>> enemys;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;

protected:
    virtual void shootFX() = 0;
};
