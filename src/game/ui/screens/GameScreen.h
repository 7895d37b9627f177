#pragma once
#include "ui/GameObject.h"

// The base of every screen. The game root shows one at a time, chosen by the screen state.
class GameScreen : public GameObject {
public:
    GameScreen();
    ~GameScreen() override;

    // Vertical offset of the screen's content.
    int my = 0;
};

using GameScreenPtr = std::shared_ptr<GameScreen>;
