#pragma once
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "ui/character/attack/StagedAttack.h"

// The ice carriers: one slow invisible carrier per target (500 px a second, every carrier timed by
// the first target) that shows as bluish smoke and lands the hit, while update makes ice crystals
// glint about every carrier of the shot each `frequency` frames (a carrier that has already hit
// glints on at its last place). The shot ends when the last carrier arrives; the glint count then
// starts again at 0, so a unit's first shot glints first on frame 5 and every later shot on frame 0.
// Without a forwarded update the carriers still land, but no crystal glints.
class IceScrystaAttack : public StagedAttack {
public:
    static inline int frequency = 6;

    int tickCounter = 1;
    std::vector<std::weak_ptr<Projectile>> pros;
    double duration = 0;
    int index = 0;
    int len = 0;
    bool isEnd = false;
    std::weak_ptr<Character> gCharacter;
    double cx = 0;
    double cy = 0;

    // 0.768 s.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    // Where each carrier of the shot was last seen.
    std::vector<engine::Point> places_;

    void shootFX() override;
};
