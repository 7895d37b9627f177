#pragma once
#include <memory>
#include <vector>

#include "ui/character/attack/Attack.h"

// The falling hands: a giant hand falls onto each target in 0.5 s, fading in as it shrinks to its
// size, slaps (0.1 s) and is gone; the local hits land at 0.5 s, computed then, the replayed records
// as the slaps end (0.6 s). When the last hand has slapped, "palm" sounds once and the whole screen
// shakes. A shot asked for while the hands fall is dropped whole.
class HandAttack : public Attack {
public:
    HandAttack();

    int gLen = 0;
    int index = 0;
    std::weak_ptr<Projectile> hand;
    std::weak_ptr<Character> gCharacter;

    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override;
    void playAction() override;
    // 0.8 s.
    double getShoortTime() override;
    bool busy() const { return hasAttack; }

    // The root of the display shakes diagonally by 6, 5, 4, 3 and 2 px, turning side each time, and
    // stands at (0, 0) after 1/3 s.
    static void shakeScreen();

private:
    std::shared_ptr<Projectile> fall(const std::shared_ptr<Character>& unit, const std::shared_ptr<Character>& target,
                                     int i, std::shared_ptr<FireModel> record);
    void slapped(Projectile& hand, bool last, bool replayed);
};
