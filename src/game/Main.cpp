/*
 * Puts the splash on the stage, creates the game root beneath it and passes each frame on to that
 * root. Starting is a single pass: splash first, then start parameters and screen rectangle, then
 * the game root, whose start-up begins when its container joins the stage. The splash stays on top
 * until clearBackground takes it off. The static methods reach the live object through the main
 * pointer, which the constructor sets and the destructor clears.
 */
#include "Main.h"

#include <cmath>

#include "Game.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Letterbox.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "utils/DebugManager.h"
#include "utils/LangManager.h"

Main::Main(engine::Application& app) : container(engine::Sprite::create()), app_(app) {
    main = this;
    container->setName("Main");
    app_.stage().setColour(0x000000);
}

// Both containers leave the stage before the game root is destroyed. The static pointer is cleared
// only if it still names this object, so a newer instance keeps its own.
Main::~Main() {
    if (activateConnection_) app_.onActivate.disconnect(activateConnection_);
    if (deactivateConnection_) app_.onDeactivate.disconnect(deactivateConnection_);
    if (game_) app_.stage().removeChild(game_->container, false);
    app_.stage().removeChild(container, false);
    game_.reset();
    background.reset();
    if (main == this) main = nullptr;
}

engine::Rect Main::letterboxView(int screenWidth, int screenHeight) {
    return engine::letterbox(screenWidth, screenHeight, R::SCREEN_WIDTH, R::SCREEN_HEIGHT);
}

// Does nothing before start has created the game root or after destruction.
void Main::frame() {
    if (main && main->game_) main->game_->onFrame();
}

void Main::start() {
    if (started_) return;
    started_ = true;
    app_.stage().addChild(container);
    drawSplash();
    DebugManager::setStage(app_.stagePtr());
    if (Config::Platform == R::PLATFORM_WEB) readStartParameters();

    // The device screen is the window; the engine draws the stage into the same view.
    MainData::gameRect = letterboxView(app_.settings().windowWidth, app_.settings().windowHeight);

    if (Config::DEBUG) app_.setShowStats(true);

    SoundManager::attach(app_);
    game_ = std::make_unique<Game>();
    // Must precede addChildAt, because joining the stage runs start-up at once.
    game_->app = &app_;
    // Below the splash layer; joining the stage starts the game root.
    app_.stage().addChildAt(game_->container, 0);

    LangManager::init();

    if (Config::Platform != R::PLATFORM_WEB) {
        activateConnection_ = app_.onActivate.connect([] { UserData::playMusic = true; });
        deactivateConnection_ = app_.onDeactivate.connect([] { UserData::playMusic = false; });
    }
}

void Main::drawSplash() {
    background = engine::Sprite::create();
    background->setName("background");
    background->setTouchable(false);
    background->addChild(engine::Quad::create(R::SCREEN_WIDTH, R::SCREEN_HEIGHT, 0xFFFFFF));
    auto centred = engine::Image::create(Assets::getTexture(Assets::initImage));
    if (centred->width() > 0) {
        // Rounds down to whole units: a spare width of 101 gives x = 50, not 50.5.
        centred->setPosition(std::floor((R::SCREEN_WIDTH - centred->width()) / 2),
                             std::floor((R::SCREEN_HEIGHT - centred->height()) / 2));
        background->addChild(centred);
    }
    if (Config::API == R::API_UC) {
        auto logo = engine::Image::create(Assets::getTexture(Assets::logo2Image));
        if (logo->width() > 0) {
            logo->setPosition(std::floor(R::SCREEN_WIDTH - logo->width() - 10), 10);
            background->addChild(logo);
        }
    }
    container->addChild(background);
}

// All four keys must be present, though only a and b are stored; otherwise Config keeps its
// earlier values.
void Main::readStartParameters() {
    const auto& p = Config::startParams;
    bool complete = p.has_value();
    if (complete)
        for (const char* k : {"a", "b", "c", "d"}) complete = complete && p->count(k) != 0;
    if (!complete) {
        if (Config::DEBUG) DebugManager::console().writeln("参数错误");
        return;
    }
    Config::PartnerID = p->at("a");
    Config::PartnerUserID = p->at("b");
}

// A repeated call finds the container empty and removes nothing.
void Main::clearBackground() {
    if (!main) return;
    main->background.reset();
    if (main->container->numChildren() > 0) main->container->removeChildAt(0, true);
}
