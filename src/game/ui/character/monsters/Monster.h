#pragma once
#include "ui/character/Character.h"

// The enemy unit; bosses and barriers are its kinds. It reads the monster table.
class Monster : public Character {
public:
    Monster();
};
