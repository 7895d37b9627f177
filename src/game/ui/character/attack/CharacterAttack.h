#pragma once
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "ui/character/attack/StagedAttack.h"

// The echo missiles: one sprite from the shooter at each target, all flying the first target's
// time, followed by up to five fading echo waves (one every `frequency` frames, from update) that
// stop as soon as the first sprite arrives. Echoes carry nothing and hit nothing; a unit that does
// not forward its update shows none.
class CharacterAttack : public StagedAttack {
public:
    CharacterAttack();

    // Frames between two echo waves.
    static inline int frequency = 5;
    // Frames since the shot started.
    int tickCounter = 1;
    int proNum = 5;
    int currentProNum = 0;
    // The aim point of each sprite of the shot, in target order.
    std::vector<engine::Point> projes;
    double duration = 0;
    double rot = 0;
    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;
    std::shared_ptr<FireModel> playModel;

    // 0.384 s.
    double getShoortTime() override;
    void update() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
    void trailFX(int i, const std::shared_ptr<Character>& target);
};
