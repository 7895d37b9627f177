#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The shower: `rainNum` drops fall from the shooter on each target, one a frame, each shifted up to
// a cell's half sideways; only the last drop of each shower carries the hit (a local one scans for
// it, a replayed one applies its result on arrival). A shot asked for while a shower still falls
// is ignored.
class Rain : public Attack {
public:
    Rain();

    int rainNum = 22;
    double duration = 0;
    int index = 0;
    int len = 0;
    std::weak_ptr<Character> gCharacter;
    std::vector<std::weak_ptr<Character>> enemys;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 0.576 s.
    double getShoortTime() override;
    bool busy() const { return hasAttack; }

private:
    void shootFX();
    void trailProjectilFX(int i, const std::shared_ptr<Character>& target);
    void addRain(int i, int k, const std::shared_ptr<Character>& target, float heading, bool replayed);
    void projectTweenOver(Projectile& drop);
};
