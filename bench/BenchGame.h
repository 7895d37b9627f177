#pragma once
#include <memory>

#include "Game.h"
#include "engine/Application.h"
#include "engine/Stage.h"
#include "ui/GameObject.h"
#include "ui/ParticleHost.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/ParticleLayer.h"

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
    // A battle's two layers on the screen, its units' and its particles' (the particle host's own).
    struct BattleLayers {
        std::shared_ptr<GameObject> units;
        std::shared_ptr<ParticleLayer> particles;
    };
    BattleLayers addBattleLayers() {
        auto layer = std::make_shared<GameObject>();
        layer->name = "characterLayer";
        screen->addChild(layer);
        auto particles = std::make_shared<ParticleLayer>();
        screen->addChild(particles);
        ParticleHost::set(particles);
        return {layer, particles};
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
};
