#include "ui/character/monsters/Monster.h"

#include "manager/R.h"

Monster::Monster() {
    characterType = std::string(R::ALLEGIANCE_MONSTER);
    allegiance = R::ALLEGIANCE_ENEMY;
}
