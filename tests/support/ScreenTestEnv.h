#pragma once
#include <memory>

#include "support/TestStage.h"
#include "support/UiTestEnv.h"

class GameScreen;

namespace testing_support {

// UiTestEnv with a headless stage and one current screen that the frame loop updates: touches are
// polled into MainData and cleared at the end of each frame, as the game's root does.
class ScreenTestEnv : public UiTestEnv {
protected:
    ScreenTestEnv();
    ~ScreenTestEnv() override;
    void SetUp() override;
    void TearDown() override;

    TestStage& stage() { return *stage_; }
    const std::shared_ptr<GameScreen>& screen() const { return screen_; }

private:
    std::unique_ptr<TestStage> stage_;
    std::shared_ptr<GameScreen> screen_;
    struct GameHolder;
    std::unique_ptr<GameHolder> game_;
};

}  // namespace testing_support
