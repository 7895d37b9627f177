#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

// The blink strike: the shooter vanishes, reappears one cell beyond its first target (as seen from
// its own side), strikes it from there with one sprite and blinks home. Only the first target is
// struck (a replay applies only the first result); the shooter's cell never changes. It refuses
// no shot.
class FlashAttack : public StagedAttack {
public:
    std::weak_ptr<Character> gCharacter;
    // The row offset of the blink: -96 for a friend shooter, +96 otherwise.
    int gInt = 0;

    // 1 s × PT.
    double getShoortTime() override;

private:
    void shootFX() override;
    void doShoot();
    void clearAttack(Projectile& strike);
    void shooterBack();
};
