/*
 * Runs a single GameScreen on a headless stage, with two hooks standing in for the game's root.
 * The touch listener writes into MainData as touches arrive, and the frame routine lets the
 * current screen read them before wiping them.
 */
#include "support/ScreenTestEnv.h"

#include "Game.h"
#include "data/MainData.h"
#include "engine/TouchEvent.h"
#include "ui/screens/GameScreen.h"

namespace testing_support {

struct ScreenTestEnv::GameHolder {
    Game game;
};

// Defaulted here because destroying game_ needs the complete GameHolder, which the header only
// declares.
ScreenTestEnv::ScreenTestEnv() = default;
ScreenTestEnv::~ScreenTestEnv() = default;

void ScreenTestEnv::SetUp() {
    UiTestEnv::SetUp();
    stage_ = std::make_unique<TestStage>();
    game_ = std::make_unique<GameHolder>();
    game_->game.app = &stage_->app();
    Game::game = &game_->game;
    screen_ = std::make_shared<GameScreen>();
    screen_->name = "screen";
    game_->game.currentScreen = screen_;
    stage_->stage().addChild(screen_->container);

    // The root's touch polling and frame loop, as far as nodes see them.
    stage_->stage().addEventListener(engine::events::Touch, [](engine::Event& e) {
        const auto& t = static_cast<engine::TouchEvent&>(e).touch();
        if (!t.targetObject()) return;
        // Once a touch has ended in this frame, a later one replaces the touch but not the phase,
        // so the screen still sees the release.
        if (MainData::touchPhase != engine::touchPhaseName(engine::TouchPhase::Ended))
            MainData::touchPhase = engine::touchPhaseName(t.phase);
        MainData::touch = std::make_shared<engine::Touch>(t);
    });
    stage_->app().setFrameRoutine([] {
        if (auto s = Game::game ? Game::game->currentScreen : nullptr) s->update();
        MainData::touchPhase = "";
        MainData::touch.reset();
    });
}

void ScreenTestEnv::TearDown() {
    // Cleared first, so the frame routine finds no game while the screen is taken down.
    Game::game = nullptr;
    if (screen_) screen_->dispose();
    screen_.reset();
    game_.reset();
    stage_.reset();
    UiTestEnv::TearDown();
}

}  // namespace testing_support
