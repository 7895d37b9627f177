#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The weapon swing: when the first target stands next to the shooter (diagonals too) the weapon
// turns about the shooter and every target of the shot takes its hit 0.4 s after the start; when
// it stands further off the weapon is thrown at it and lands one hit (the first opposing unit it
// passes, or the first result of a replay). A shot asked for while a swing still turns, or a
// thrown weapon still flies, is ignored.
class Sabrecut : public Attack {
public:
    Sabrecut();

    // Mode of the current shot: 1 replayed, 2 local.
    int actionType = 0;
    std::weak_ptr<Character> gCharacter;
    std::vector<std::weak_ptr<Character>> enemys;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 0.6 s × PT.
    double getShoortTime() override;
    // The current weapon's picture half its width left of the pivot and k picture heights above it,
    // so that the weapon turns about its handle.
    void setWave(double k);
    // A swing or a throw is under way.
    bool busy() const { return hasAttack; }

private:
    void shootFX();
    std::shared_ptr<Projectile> showProjectile();
    void disProject(Projectile& weapon);
    // The swing's hits, in the mode of the shot that swung.
    void shootTrans(bool replayed);
    void shootProject();
};
