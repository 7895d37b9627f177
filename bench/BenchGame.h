#pragma once
#include <memory>

#include "Game.h"
#include "engine/Application.h"
#include "engine/Stage.h"
#include "ui/screens/GameScreen.h"

// The game wired to a bench's application with one bare screen on its stage, as the benches that
// run game nodes need it. Game::game points at it; the bench clears that when it is done.
struct BenchGame {
    Game game;
    std::shared_ptr<GameScreen> screen = std::make_shared<GameScreen>();

    explicit BenchGame(engine::Application& app) {
        game.app = &app;
        Game::game = &game;
        game.currentScreen = screen;
        app.stage().addChild(screen->container);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
};
