#pragma once
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "ui/character/attack/StagedAttack.h"

// The row run: after a 0.6-s lead-in the shooter, its rake held out, runs left along its row off
// the stage, comes back in from the right edge to its own cell, and the rake fades. update (which
// its unit forwards) hits each target standing in the row in front of the runner as the runner
// passes within half a cell to its right, once per run. The shooter's cell never changes.
class HorizontalAttack : public StagedAttack {
public:
    HorizontalAttack();

    // Seconds of run per 1000 px.
    static constexpr double speedTimes = 2.2;
    static constexpr double delayTrail = 0.3;
    // The target hit last in this run.
    double cx = 0;
    double cy = 0;
    // Hits made by this kind so far, over every run (it names the replay carriers).
    int shoortCount = 0;
    int index = 0;
    int len = 0;
    std::weak_ptr<Character> gCharacter;
    engine::Point startPos;
    engine::Point endPos;
    double _duration = 0;

    // Stage width × 2.2 / 1000 + 0.9 s.
    double getShoortTime() override;
    void update() override;
    // The rake of the current run, hung on the shooter (which owns it); null between runs.
    std::shared_ptr<Projectile> rake() const { return projectile.lock(); }

private:
    void shootFX() override;
    // The index of the target being passed, or -1.
    int getEnemyModel(const std::vector<std::shared_ptr<Character>>& targets);
    void doneAttack();
};
