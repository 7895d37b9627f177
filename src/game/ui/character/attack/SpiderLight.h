#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "ui/character/attack/StagedAttack.h"

// The spider lights: a shaft of light in the unit's colour shows up a cell beside each target (above
// a unit of the player's side, below one of the enemy side), drops half a cell in 0.1 s while it
// fades in and grows, pointing at the target's corner; then an invisible carrier from the spider
// brings the hit in 0.1 s (a local one scans, a replayed one applies its record on arrival), and the
// light fades to 0.2 over 0.5 s and goes. The kind makes its own light sprites.
class SpiderLight : public StagedAttack {
public:
    std::string color;
    engine::Point gPoint;
    int i = 0;
    int gLen = 0;
    std::weak_ptr<Character> gCharacter;
    double rot = 0;
    std::weak_ptr<Projectile> trancePro;

    // The colour word of the lights ("red", "green", ...), for every later shot.
    void setProject(std::string_view colour);
    void configure(const AttackSettings& given) override;

    // 0.7 s.
    double getShoortTime() override;

private:
    // Shots staged so far: lights of two quick shots of one spider must not share a name.
    int shots_ = 0;

    void shootFX() override;
    void land(Projectile& light, int target, bool replayed);
};
