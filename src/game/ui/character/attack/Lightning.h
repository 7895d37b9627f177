#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

namespace attack {

// The bolt attack kind (not the burst strike sprite of the same name): a RedThunder bolt from the
// shooter to each target, stretched in 0.2 s to the distance plus a cell and faded out in 0.3 s. A
// local hit lands at 0.3 s, a replayed result at the end of the fade (0.5 s).
class Lightning : public StagedAttack {
public:
    Lightning();

    // The angle and the length of the bolt last drawn.
    double rotation = 0;
    double distance = 0;
    int index = 0;
    int len = 0;
    std::weak_ptr<Character> gCharacter;


private:
    void shootFX() override;
    void doFX(int i, const std::shared_ptr<Character>& target);
    void clearAttack(Projectile& bolt);
};

}  // namespace attack
