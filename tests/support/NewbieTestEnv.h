#pragma once
#include <memory>

#include "Game.h"
#include "data/MainData.h"
#include "support/HomeTestEnv.h"
#include "ui/newbie/NewbieAction.h"
#include "ui/newbie/NewbieBase.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

// A home screen whose frames run as the root runs them: the screen, then the tutorial dispatcher,
// then the polled touch is cleared.
class NewbieTestEnv : public HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        stage().app().setFrameRoutine([this] {
            if (auto screen = game().currentScreen) screen->update();
            dispatcher->update();
            MainData::touchPhase = "";
            MainData::touch.reset();
        });
    }
    void TearDown() override {
        HomeTestEnv::TearDown();
        dispatcher.reset();
    }
    // The overlay on the current screen, null when none.
    std::shared_ptr<NewbieBase> overlay() const {
        auto screen = game_screen();
        return screen ? std::dynamic_pointer_cast<NewbieBase>(screen->getChildByName(NewbieBase::kName)) : nullptr;
    }
    std::shared_ptr<GameScreen> game_screen() const { return Game::game ? Game::game->currentScreen : nullptr; }
    // Raises a step and runs the frame that shows it.
    void raise(int step) {
        MainData::newbieType = step;
        frames(1);
    }
    static engine::Point centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    std::unique_ptr<NewbieAction> dispatcher = std::make_unique<NewbieAction>();
};

}  // namespace testing_support
