/*
 * Sets up a monster that stands still, takes no touch and keeps its health bars hidden.
 */
#include "ui/character/monsters/Barrier.h"

#include "manager/R.h"

Barrier::Barrier() {
    canmove = false;
    canMove = false;
    canTouch = false;
    takeDanagerSound = std::string(R::MP3_ROCK);
    dieSound = std::string(R::MP3_ROCK_BREAK);
}

void Barrier::showHealth() {
    // Goes past Monster's version to the base; the bars must exist before they are hidden.
    Character::showHealth();
    frontHealth->setVisible(false);
    downHealth->setVisible(false);
}
