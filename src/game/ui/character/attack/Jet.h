#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/FrameVolley.h"
#include "ui/character/attack/StagedAttack.h"

// The jet of puffs: the shooter shakes up and down `rateNum` times, and update sends one salvo of
// puffs every `trailInterval` frames, `trailNum` in all, one puff per target scattered about the
// line to it; only the last salvo carries the hits (a local puff of it scans, a replayed one applies
// its record on arrival). Every puff flies the time of the first target, from the shooter's corner.
// A unit that does not forward its update lands no hit.
class Jet : public StagedAttack {
public:
    int trailNum = 40;
    int trailInterval = 1;
    int rateNum = 5;
    int cureent = 0;
    int tipCount = 0;
    double duration = 0;
    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;

    static const FrameVolley::Rule kVolley;

    // The unit row's settings: salvos in a shot, frames between salvos, shakes at the start.
    void setTrail(int num, int interval, int rate);
    void configure(const AttackSettings& given) override;

    // (4 / 6 + 3 × 96 / 1000) × PT.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
};
