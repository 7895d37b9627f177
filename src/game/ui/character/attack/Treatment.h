#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/StagedAttack.h"

// The healers' stream: ten green particles swing from the healer to each unit it is given (the
// healer itself excepted), target i's starting 0.02 × i s late; when the tenth has faded, 0.4 s
// later, the unit is healed and "+amount" pops up over it. A local heal is the healer's damage
// raised by its equipment's healing help, scattered by ±10 %; a replayed one is the server's amount.
// It deals no damage. Under the effect-test switch the tenth particle stays and nobody is healed.
class Treatment : public StagedAttack {
public:
    // The latest heal.
    int damage = 0;
    int len = 0;
    int index = 0;
    std::weak_ptr<Character> gCharacter;

    bool busy() const { return hasAttack; }

private:
    void shootFX() override;
    void heal(Projectile& particle, const std::shared_ptr<Character>& target, bool replayed, int i);
};
