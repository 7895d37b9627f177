/*
 * Records a shot's mode and targets, then hands over to the kind's `shootFX`.
 */
#include "ui/character/attack/StagedAttack.h"

void StagedAttack::doAction(const std::vector<std::shared_ptr<Character>>& targets) {
    type = 2;
    enemys.assign(targets.begin(), targets.end());
    shootFX();
}

void StagedAttack::playAction() {
    type = 1;
    shootFX();
}
