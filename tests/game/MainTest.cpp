/*
 * Checks what start-up sets in place around the game: the letterboxed view, the splash, the music
 * switch that follows the window's focus, the web build's start parameters and the statistics
 * display. Apart from the pure letterbox calculation, each test builds a GameHarness, whose
 * constructor runs the start-up, so options have to be complete before it. Events and screens then
 * advance by running frames, and results are read from statics such as MainData, Config and
 * UserData. Where the sign-in state is needed, a bare screen is registered first, so that the
 * splash stays until the test clears it.
 */
#include "Main.h"

#include <gtest/gtest.h>

#include "Game.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "support/GameHarness.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/ScreenRegistry.h"
#include "utils/DebugManager.h"

using testing_support::GameHarness;

TEST(Main, LetterboxOfTheWorkedExamples) {
    struct Case {
        int w, h;
        engine::Rect view;
    };
    // The view is the largest 2:3 area, centred. For 1080 x 1920 the height is 1080 * 3 / 2 =
    // 1620, and half of the remaining 300 gives y = 150. For 1536 x 2048 the width is 2048 * 2 / 3
    // = 1365.33, cut to 1365; half of the remaining 171 gives x = 85.5, so the size is whole but
    // the offset need not be.
    const Case cases[] = {
        {1080, 1920, {0, 150, 1080, 1620}},   // taller than 2:3: bars above and below
        {720, 1280, {0, 100, 720, 1080}},
        {640, 960, {0, 0, 640, 960}},         // exactly 2:3: filled
        {1536, 2048, {85.5f, 0, 1365, 2048}},  // wider than 2:3: bars left and right
        {2048, 1536, {512, 0, 1024, 1536}},
        {1280, 1920, {0, 0, 1280, 1920}},
    };
    for (const auto& c : cases) EXPECT_EQ(Main::letterboxView(c.w, c.h), c.view) << c.w << "x" << c.h;
}

TEST(Main, StartUpFitsTheStageAndPutsUpTheSplash) {
    GameHarness h(GameHarness::Options().window(1080, 1920));
    ASSERT_TRUE(MainData::gameRect.has_value());
    EXPECT_EQ(*MainData::gameRect, (engine::Rect{0, 150, 1080, 1620}));
    // The transform and the static must agree, or drawing and code that reads gameRect would use
    // different areas.
    EXPECT_EQ(h.app().stageTransform().view(), *MainData::gameRect);

    // The splash layer lies above the game's display and starts with a white 640 x 960 ground.
    auto& stage = h.app().stage();
    ASSERT_NE(h.game(), nullptr);
    // Index 0 is drawn first and lies at the bottom; the last index lies on top.
    EXPECT_EQ(stage.getChildIndex(h.game()->container.get()), 0);
    EXPECT_EQ(stage.getChildIndex(h.main().container.get()), stage.numChildren() - 1);
    ASSERT_NE(h.main().background, nullptr);
    EXPECT_FALSE(h.main().background->touchable());
    auto ground = std::dynamic_pointer_cast<engine::Quad>(h.main().background->getChildAt(0));
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->colour(), 0xFFFFFFu);
    EXPECT_EQ(ground->width(), 640);
    EXPECT_EQ(ground->height(), 960);

    // It stays up through the sign-in state until the sign-in screen takes it away (a bare screen here,
    // which does not); twice is harmless.
    ScreenRegistry::set(6, [] { return std::make_shared<GameScreen>(); });
    ASSERT_TRUE(h.runUntilScreen(6));
    EXPECT_NE(h.main().background, nullptr);
    Main::clearBackground();
    EXPECT_EQ(h.main().background, nullptr);
    EXPECT_EQ(h.main().container->numChildren(), 0);
    Main::clearBackground();
    EXPECT_EQ(h.main().container->numChildren(), 0);
}

TEST(Main, TheSplashHidesTheSignInScreenUntilItIsCleared) {
    GameHarness h;
    ScreenRegistry::set(6, [] { return std::make_shared<GameScreen>(); });
    ASSERT_TRUE(h.runUntilScreen(6));
    // Something dark on the sign-in screen stays hidden under the white splash.
    h.currentScreen()->container->addChild(engine::Quad::create(640, 960, 0x102030));
    std::vector<std::uint8_t> rgba;
    int w = 0, hgt = 0;
    ASSERT_TRUE(h.stage().renderPixels(rgba, w, hgt));
    // Above the centred splash picture the white ground shows.
    auto p = testing_support::pixelAt(rgba, w, 320, 100);
    EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{255, 255, 255}));
    Main::clearBackground();
    ASSERT_TRUE(h.stage().renderPixels(rgba, w, hgt));
    p = testing_support::pixelAt(rgba, w, 320, 100);
    // The channels of 0x102030, the quad's colour, so the screen below is now visible.
    EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{0x10, 0x20, 0x30}));
}

TEST(Main, ActivationDrivesTheMusicSwitch) {
    GameHarness h;
    EXPECT_TRUE(UserData::playMusic);
    h.app().pushPlatformEvent({engine::Application::PlatformEvent::FocusLost});
    // A pushed event waits in a queue; the music switch changes once a frame has run.
    h.runFrames(1);
    EXPECT_FALSE(UserData::playMusic);
    h.app().pushPlatformEvent({engine::Application::PlatformEvent::FocusGained});
    h.runFrames(1);
    EXPECT_TRUE(UserData::playMusic);
}

TEST(Main, WebBuildTakesItsStartParametersOnlyWhenAllFourAreThere) {
    {
        GameHarness h(GameHarness::Options()
                          .set("Platform", "web")
                          .set("DEBUG", "true")
                          .startParam("a", "7")
                          .startParam("b", "u1")
                          .startParam("c", "x"));
        // With "d" missing the other three are dropped as a whole: "a" is 7, yet the id keeps its
        // value of 2.
        EXPECT_EQ(Config::PartnerID, "2");
        EXPECT_EQ(Config::PartnerUserID, "");
        EXPECT_NE(DebugManager::console().text().find("参数错误"), std::string::npos);
        // The web build leaves the activation alone.
        h.app().pushPlatformEvent({engine::Application::PlatformEvent::FocusLost});
        h.runFrames(1);
        EXPECT_TRUE(UserData::playMusic);
    }
    {
        GameHarness h(GameHarness::Options()
                          .set("Platform", "web")
                          .startParam("a", "7")
                          .startParam("b", "u1")
                          .startParam("c", "x")
                          .startParam("d", "y"));
        // With all four present, "a" becomes the partner id and "b" the user id.
        EXPECT_EQ(Config::PartnerID, "7");
        EXPECT_EQ(Config::PartnerUserID, "u1");
    }
}

TEST(MainStatistics, ShownOnlyInDebugBuilds) {
    {
        // The inner scope destroys this game before the next one is built with other options.
        GameHarness h{GameHarness::Options()};
        EXPECT_FALSE(h.app().showsStats());
    }
    GameHarness h(GameHarness::Options().set("DEBUG", "true"));
    EXPECT_TRUE(h.app().showsStats());
}
