#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/GameObject.h"
#include "ui/Misc.h"
#include "ui/ParticleHost.h"
#include "ui/screens/GameScreen.h"

namespace {

class MiscScreenshotTest : public testing_support::ScreenTestEnv {
protected:
    void save(const std::string& file) { ASSERT_TRUE(stage().saveScreenshot(file)); }
};

}  // namespace

// A hint over a screen, the task banner above it and two floating battle numbers half-way up, in the
// game's built art, for a person to look at (build/<kind>/screenshots/hint_and_popup_text.png).
TEST_F(MiscScreenshotTest, AHintAndFloatingNumbers) {
    if (!useBuiltArt()) GTEST_SKIP() << "no built art";
    screen()->container->addChild(engine::Quad::create(640, 960, 0x24402c));
    auto layer = std::make_shared<GameObject>();
    layer->name = "ParticleLayer";
    screen()->addChild(layer);
    ParticleHost::set(layer);

    Misc::showHint("装备强化成功！");
    Misc::showTaskHint("初出茅庐：通关第一章", screen()->container);
    auto hit = engine::TextField::create(192, 40, "-120", "Verdana", 32, 0xFF0000);
    hit->setHAlign(engine::HAlign::Center);
    Misc::popUpText({180, 700}, hit);
    auto heal = engine::TextField::create(192, 40, "+35", "Verdana", 32, 0x00FF00);
    heal->setHAlign(engine::HAlign::Center);
    Misc::popUpText({400, 780}, heal);
    stage().runSeconds(0.75);

    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(stage().renderPixels(rgba, w, h));
    // The hint's box covers the middle of the stage; the ground shows beside it.
    const auto ground = testing_support::pixelAt(rgba, w, 20, 480);
    EXPECT_NEAR(ground.g, 0x40, 3);
    const auto box = testing_support::pixelAt(rgba, w, 320, 480 - 25);
    EXPECT_FALSE(std::abs(box.g - 0x40) < 4 && std::abs(box.r - 0x24) < 4);
    // The numbers have risen from y 748 towards 652 and stand at full size.
    EXPECT_LT(hit->y(), 720);
    EXPECT_GT(hit->y(), 652);
    EXPECT_NEAR(hit->scaleX(), 1, 1e-4);
    EXPECT_FLOAT_EQ(heal->x(), 400);
    save("hint_and_popup_text.png");
}

// The box of a hint whose width is odd: its caps and its middle join without a seam, the mirrored
// right cap as well as the left one.
TEST_F(MiscScreenshotTest, AHintsBoxJoinsItsPiecesWithoutASeam) {
    if (!useBuiltArt()) GTEST_SKIP() << "no built art";
    screen()->container->addChild(engine::Quad::create(640, 960, 0x24402c));
    Misc::showHint("15级开启擂台");  // six characters: a box 273 wide, centred
    stage().runSeconds(0.6);
    // A renderer rounds a mirrored picture's edges apart from an upright one's, so every piece of
    // the box stands on whole pixels.
    const auto& layer = screen()->container;
    const auto hint = std::dynamic_pointer_cast<engine::Sprite>(layer->getChildAt(layer->numChildren() - 1));
    ASSERT_TRUE(hint);
    int pieces = 0;
    for (const auto& piece : hint->children()) {
        if (!std::dynamic_pointer_cast<engine::Image>(piece)) continue;
        const engine::Rect r = piece->getBounds(&stage().stage());
        EXPECT_EQ(r.x, std::round(r.x)) << "piece " << pieces;
        EXPECT_EQ(r.y, std::round(r.y)) << "piece " << pieces;
        EXPECT_EQ(r.width, std::round(r.width)) << "piece " << pieces;
        ++pieces;
    }
    EXPECT_EQ(pieces, 3);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(stage().renderPixels(rgba, w, h));
    // A row inside the box's border, above the words: one flat fill from cap to cap.
    const int row = (960 - 64) / 2 + 6;
    const auto fill = testing_support::pixelAt(rgba, w, 320, row);
    EXPECT_FALSE(std::abs(fill.g - 0x40) < 4 && std::abs(fill.r - 0x24) < 4) << "the box stands there";
    for (int x = 184 + 14; x < 184 + 273 - 14; ++x) {
        const auto p = testing_support::pixelAt(rgba, w, x, row);
        ASSERT_TRUE(std::abs(p.r - fill.r) <= 2 && std::abs(p.g - fill.g) <= 2 && std::abs(p.b - fill.b) <= 2)
            << "seam at x " << x << ": " << p.r << "," << p.g << "," << p.b << " against " << fill.r << "," << fill.g
            << "," << fill.b;
    }
}

// A hint too long for one line, wrapped inside the stage in a box as tall as its lines
// (build/<kind>/screenshots/hint_wrapped.png).
TEST_F(MiscScreenshotTest, AWrappedHint) {
    if (!useBuiltArt()) GTEST_SKIP() << "no built art";
    screen()->container->addChild(engine::Quad::create(640, 960, 0x24402c));
    Misc::showHint("小提示：体力每5分钟恢复1点，强化装备可以大幅提升英雄战斗力，俘虏可以在俘虏营中出售换取金币。");
    stage().runSeconds(0.5);
    save("hint_wrapped.png");
}
