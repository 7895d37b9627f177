#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The blink strike: the shooter vanishes, reappears one cell beyond its first target (as seen from
// its own side), strikes it from there with one sprite and blinks home. Only the first target is
// struck (a replay applies only the first result); the shooter's cell never changes. It refuses
// no shot.
class FlashAttack : public Attack {
public:
    std::weak_ptr<Character> gCharacter;
    // The row offset of the blink: -96 for a friend shooter, +96 otherwise.
    int gInt = 0;
    std::vector<std::weak_ptr<Character>> enemys;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 1 s × PT.
    double getShoortTime() override;

private:
    void shootFX();
    void doShoot();
    void clearAttack(Projectile& strike);
    void shooterBack();
};
