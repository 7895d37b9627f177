#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/HttpFakeClient.h"
#include "support/TestStage.h"
#include "support/UiTestEnv.h"

class BaseDialog;
class Game;
class HomeScreen;

namespace testing_support {

// A home screen on a headless stage, as the game root shows it: the built art, the embedded language
// and page layouts, a root (Game::game) with the game started, touches polled into MainData and cleared
// at the end of each frame, requests on a scripted transport (nothing answers unless a case does) and
// the server clock known, so that what waits for it answers at once, and this sign-in's notice list
// fetched (empty). Cases write MainData's window
// state and run frames.
class HomeTestEnv : public UiTestEnv {
protected:
    HomeTestEnv();
    ~HomeTestEnv() override;
    void SetUp() override;
    void TearDown() override;

    TestStage& stage() { return *stage_; }
    Game& game() { return *game_; }
    engine::HttpFakeClient& http() { return *http_; }
    const std::shared_ptr<HomeScreen>& home() const { return home_; }

    // A new home screen in place of the current one (the old one leaves the stage and is released),
    // as the root does on a screen switch; its first frame runs.
    void openHome();
    // The current home screen leaves the stage and is released.
    void closeHome();
    void frames(int n = 1) { stage_->runFrames(n); }
    void seconds(double s) { stage_->runSeconds(s); }
    // Saves the stage as build/<kind>/screenshots/<file>.
    void screenshot(const std::string& file);

    // The home screen's open dialog of that name ("selectDialog", "showPayMoneyDialog"); null when
    // none is open.
    std::shared_ptr<BaseDialog> dialog(const std::string& name) const;
    // Taps the dialog's button whose name begins so ("combtnok_", "combtncancel_") and runs a frame.
    void tapDialog(const std::string& name, std::string_view prefix);
    // Whether a text field on the stage shows the text.
    bool shows(const std::string& text);

private:
    std::unique_ptr<TestStage> stage_;
    std::unique_ptr<Game> game_;
    std::shared_ptr<engine::HttpFakeClient> http_;
    std::shared_ptr<HomeScreen> home_;
};

}  // namespace testing_support
