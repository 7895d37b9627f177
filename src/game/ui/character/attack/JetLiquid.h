#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

// The spit: one gob flies at 2000 px a second from the shooter to its first target's corner,
// splashes and fades; update watches for its arrival (within 10 px), and the hit follows: locally a
// delayed hit 0.2 s later, computed then; in a replay a carrier that brings the first record 0.3 s
// later. Only the first target is struck. A unit that does not forward its update lands no hit.
class JetLiquid : public StagedAttack {
public:
    JetLiquid();

    std::weak_ptr<Character> gCharacter;
    double duration = 0;
    int len = 0;
    int index = 0;

    // 0.8 s × PT.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
};
