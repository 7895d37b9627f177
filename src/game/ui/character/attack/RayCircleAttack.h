#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/FrameVolley.h"
#include "ui/character/attack/StagedAttack.h"

// The ring waves: from update, one wave of growing rings every `shootRate` frames, `shootCount` in
// all, one ring per target; the middle wave carries the hits and is never drawn (a local hit lands,
// computed then, as that wave arrives; a replayed result on its arrival). It lands nothing for a
// unit that does not forward its update.
class RayCircleAttack : public StagedAttack {
public:
    RayCircleAttack();

    int shootCount = 8;
    double shootRate = 1;
    int shootCurrent = 0;
    int current = 0;
    double duration = 0;
    double rot = 0;
    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;
    double cx = 0;
    double cy = 0;

    static const FrameVolley::Rule kVolley;

    // 0.384 s.
    double getShoortTime() override;
    void update() override;
    // The row's wave count and rate, where it gives them.
    void configure(const AttackSettings& given) override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
};
