/*
 * Opens a hole over the start button and forwards its tap to the pre-battle window, holding itself
 * weakly so a tap arriving after the step is gone does nothing.
 */
#include "ui/newbie/BatttleEnter.h"

#include "Game.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/missions/WarReady.h"

void BatttleEnter::init() {
    std::weak_ptr<GameObject> self = weak_from_this();
    showHole({240, 863, 242, 78}, [self] {
        if (auto step = std::static_pointer_cast<BatttleEnter>(self.lock())) step->tap();
    });
}

void BatttleEnter::layout() {
    ++amount;
    addExplain("guide_battleground_enter", 581, 154, 40, 380);
    addPointer(200, 242, 848);
}

void BatttleEnter::tap() {
    auto home = Game::game ? std::dynamic_pointer_cast<HomeScreen>(Game::game->currentScreen) : nullptr;
    auto war = home ? std::dynamic_pointer_cast<WarReady>(home->currentWindow) : nullptr;
    // On another window the tap leaves die unset.
    if (!war) return;
    die = true;
    war->selectEnter();
}
