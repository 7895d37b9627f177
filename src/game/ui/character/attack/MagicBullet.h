#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

// The afterimage missiles: one sprite at each target trailing blue-green smoke, all flying the first
// target's time; each local hit lands, computed then, as its sprite arrives (the sprites do not
// scan). While the shot flies, update leaves a shrinking afterimage of every sprite each third
// frame; its counter runs on from shot to shot.
class MagicBullet : public StagedAttack {
public:
    MagicBullet();

    // Frames between two afterimage batches.
    static inline int frequency = 3;
    // Frames counted while a shot plays; never reset.
    int tickCounter = 1;
    // The heading of the sprite launched last; every afterimage takes it.
    double rotation = 0;
    std::vector<std::weak_ptr<Projectile>> pros;
    double duration = 0;
    double cx = 0;
    double cy = 0;
    int index = 0;
    int len = 0;
    std::weak_ptr<Character> gCharacter;

    // 0.7 s.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
    void trailFX(int i, const std::shared_ptr<Character>& target, bool last);
};
