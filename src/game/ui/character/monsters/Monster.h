#pragma once
#include "ui/character/Character.h"

// The enemy unit; bosses and barriers are its kinds. It reads the monster table, stands on the
// monster ground, shows its health in the hero colours swapped, and opens its info overlay on a
// double tap.
class Monster : public Character {
public:
    static constexpr Ground kMonsterGround{R::MONSTER_GROUND, R::ATLAS_HERO, 0, 0};

    Monster();

    // Front bar red over a green back bar.
    void showHealth() override;
    // The monster info overlay, except in a replayed fight or once the battle is over.
    void onDoubleClickHandler() override;

protected:
    explicit Monster(const Ground& ground);
};
