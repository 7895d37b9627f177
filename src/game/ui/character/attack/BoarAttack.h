#pragma once
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "ui/character/attack/Attack.h"

// The boar's charge (local battles only): the boar runs down in 0.2 s to the cell in front of its
// first target, taking that row at once and recording its change before and after the run, and
// drives its tusks down into the target, whose scan lands the hit. A boar already in its target's
// row strikes at once: its tusks have no way to go, so they only show for their flight time and the
// hit lands as a delayed hit at its end. A replayed shot stages nothing.
class BoarAttack : public Attack {
public:
    BoarAttack();

    std::weak_ptr<Character> gCharacter;
    engine::Point gPoint;
    // The tusks' flight, R::GRID_SIZE / 1500.
    double duration;
    std::vector<std::weak_ptr<Character>> enemys;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;

private:
    void strike(const std::shared_ptr<Character>& target);
};
