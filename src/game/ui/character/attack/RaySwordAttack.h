#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/FrameVolley.h"
#include "ui/character/attack/StagedAttack.h"

// The ray swords: from update, one volley of swords every `shootRate` frames, `shootCount` in all,
// one sword per target, each volley smaller than the one before (1.2, 0.9, 0.6, 0.3); the second
// volley carries the hits and is never drawn (a local hit lands, computed then, as it arrives; a
// replayed record on its arrival). Every sword flies the first target's time from the shooter's
// corner. A unit that does not forward its update lands no hit.
class RaySwordAttack : public StagedAttack {
public:
    int shootCount = 4;
    double shootRate = 2;
    double duration = 0;
    int current = 0;
    int shootCurrent = 0;
    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;

    static const FrameVolley::Rule kVolley;

    // 0.384 s.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
};
