#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

// The dirt trail: one slow invisible carrier per target (a third of the usual speed) that shows as
// its smoke and lands the hit, while update throws small sprites of the unit's picture off every
// carrier each `tairNum` frames. Its frame count runs on from shot to shot.
class DirtAttack : public StagedAttack {
public:
    DirtAttack();

    int tairNum = 6;
    // Frames counted while a shot plays; never reset.
    int num = 0;
    std::vector<std::weak_ptr<Projectile>> trailPros;
    int fireNum = 0;
    double duration = 0;
    std::weak_ptr<Character> gCharacter;
    int index = 0;
    double cx = 0;
    double cy = 0;

    // 1.5 s × PT.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
};
