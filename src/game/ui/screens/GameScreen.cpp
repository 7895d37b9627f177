#include "ui/screens/GameScreen.h"

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;
