#include <gtest/gtest.h>


#include "engine/Quad.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/Misc.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/GameScreen.h"

namespace {

class DialogScreenshotTest : public testing_support::ScreenTestEnv {
protected:
    void save(const std::string& file) { ASSERT_TRUE(stage().saveScreenshot(file)); }
};

}  // namespace

// A confirmation over a screen, for a person to look at (build/<kind>/screenshots/confirmation_dialog.png).
// The pictures are plain blocks of the sizes the dialog is laid out with.
TEST_F(DialogScreenshotTest, ConfirmationOverAScreen) {
    installAtlas("ui_2", {{"bg_commombox", 400, 300, 0x6b4a26},
                          {"btn_middlestone", 120, 50, 0x8a8a80},
                          {"tx_btnok", 60, 24, 0xf0e0a0}});
    installAtlas("ui_1", {{"btn_shop", 140, 60, 0xc04040}, {"bg_top", 640, 120, 0x303860}});
    // The screen: a plain ground, a bar, four buttons.
    screen()->container->addChild(engine::Quad::create(640, 960, 0x2f6f4f));
    screen()->draw("bg_top", "ui_1");
    for (int i = 0; i < 4; ++i) screen()->draw("btn_shop", "ui_1", true, 10 + i * 158, 860);

    Misc::showConfirmationDialog("体力不足，是否花费 20 元宝购买 60 点体力？Energy is low.");
    stage().runFrames(1);

    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(stage().renderPixels(rgba, w, h));
    // The dimmer darkens the screen (alpha 0.3 of black); the box stands in the middle.
    const auto dimmed = testing_support::pixelAt(rgba, w, 20, 300);
    EXPECT_NEAR(dimmed.g, 0x6f * 0.7, 3);
    const auto box = testing_support::pixelAt(rgba, w, 130, 340);
    EXPECT_NEAR(box.r, 0x6b, 3);
    EXPECT_NEAR(box.g, 0x4a, 3);
    save("confirmation_dialog.png");
}

// The same with the game's built pictures over a sign-in panel (confirmation_dialog_art.png). The ground
// is a plain quad: the software renderer that takes screenshots garbles a picture exactly as large as
// the stage.
TEST_F(DialogScreenshotTest, ConfirmationInTheGamesArt) {
    if (!useBuiltArt()) GTEST_SKIP() << "no built art";
    setLanguage({{"network", "网络连接超时，请检查网络后重试"}});
    screen()->container->addChild(engine::Quad::create(640, 960, 0x1c2a3a));
    screen()->draw(std::string(R::UI_LOGIN_BOX), std::string(R::ATLAS_UI_2), false, 70, 200);

    Misc::showConfirmationDialog(Misc::lang("network"));
    stage().runFrames(1);
    auto d = std::dynamic_pointer_cast<BaseDialog>(screen()->getChildByName("confirmationDialog"));
    ASSERT_NE(d, nullptr);
    EXPECT_GT(d->bg->width(), 0);
    save("confirmation_dialog_art.png");
}
