#include "ui/screens/homescreen/NetNotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Letterbox.h"
#include "engine/Sprite.h"
#include "engine/WebView.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/HomeTestEnv.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using engine::Rect;

class NetNoticeTest : public testing_support::HomeTestEnv {
protected:
    std::shared_ptr<NetNotice> openNotice() {
        MainData::setWStatus(R::STATE_NETNOTICE);
        if (!home()) openHome();
        frames(2);
        return std::dynamic_pointer_cast<NetNotice>(home()->currentWindow);
    }
    bool panelOnStage() {
        auto panel = stage().find("webView");
        return panel && panel->stage();
    }
};

void expectNear(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
    EXPECT_NEAR(got.width, want.width, 0.01) << what;
    EXPECT_NEAR(got.height, want.height, 0.01) << what;
}

}  // namespace

TEST(NetNoticeRect, TheStagesNoticeAreaInDevicePixels) {
    struct Case {
        Rect gameRect;
        Rect expected;
    };
    const Case cases[] = {
        {{0, 0, 640, 960}, {10, 228, 620, 566}},
        {{0, 0, 1280, 1920}, {20, 456, 1240, 1132}},
        // Bars at the top and bottom (1080 x 2340): the view moves down with the picture.
        {{0, 360, 1080, 1620}, {16.875f, 360 + 384.75f, 1046.25f, 955.125f}},
        // Bars at the sides (1920 x 1080).
        {{600, 0, 720, 1080}, {611.25f, 256.5f, 697.5f, 636.75f}},
    };
    for (const auto& c : cases) expectNear(NetNotice::webViewRect(c.gameRect), c.expected, "");
}

TEST_F(NetNoticeTest, TheWindowLaysThePagesViewOverTheStageAndBackLeadsToTheMenu) {
    Config::noticeURL = "http://127.0.0.1:8480/notice";
    auto window = openNotice();
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->webView());
    EXPECT_EQ(window->webView()->location(), "http://127.0.0.1:8480/notice");
    EXPECT_TRUE(window->webView()->attached());
    // No part of the game's tree: a child of the stage itself, above the home screen.
    EXPECT_EQ(window->webView()->panel()->parent(), &stage().stage());
    expectNear(window->webView()->panel()->getBounds(nullptr), {10, 228, 620, 566}, "panel");
    EXPECT_TRUE(stage().find(std::string(R::UI_TX_GONGGAO)));

    // A tap on the page opens it in the browser.
    stage().tap({320, 500});
    EXPECT_EQ(stage().app().openedUrls(), (std::vector<std::string>{"http://127.0.0.1:8480/notice"}));
    EXPECT_EQ(MainData::wStatus(), R::STATE_NETNOTICE);

    ASSERT_TRUE(stage().tapOn(std::string(R::UI_BUTTION_BACK)));
    // At once: the old window takes no more taps.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
    seconds(0.2);
    EXPECT_FALSE(panelOnStage());
}

TEST_F(NetNoticeTest, EveryWayOfLeavingTakesTheViewOff) {
    for (int next : {R::WINDOW_STATUS_HOME, R::WINDOW_STATUS_HELP, R::WINDOW_STATUS_SHOP, R::STATE_CHANGENICKNAME,
                     R::WINDOW_STATUS_SYSTEMSET}) {
        openNotice();
        ASSERT_TRUE(panelOnStage()) << next;
        MainData::setWStatus(next);
        frames(1);
        EXPECT_FALSE(panelOnStage()) << next;
        EXPECT_EQ(stage().findAll("webView").size(), 0u) << next;
    }
    // The home screen itself leaving (a new sign-in) takes it off as well.
    openNotice();
    ASSERT_TRUE(panelOnStage());
    closeHome();
    EXPECT_FALSE(panelOnStage());
    // Opened again: one view, not two.
    openNotice();
    MainData::setWStatus(R::WINDOW_STATUS_HOME);
    frames(1);
    openNotice();
    EXPECT_EQ(stage().findAll("webView").size(), 1u);
}

// The whole game on devices of several shapes: the view sits inside the game picture where the
// stage's notice area is, bars or none.
TEST(NetNoticeLetterbox, TheViewCoversTheNoticeAreaOnEveryScreen) {
    for (auto [w, h] : {std::pair{640, 960}, std::pair{1080, 2340}, std::pair{1920, 1080}, std::pair{750, 1000}}) {
        testing_support::GameHarness game(testing_support::GameHarness::Options().window(w, h));
        ASSERT_TRUE(testing_support::showScreen(game, R::STATE_SCREEN_HOME));
        MainData::setWStatus(R::STATE_NETNOTICE);
        game.runFrames(3);
        auto home = std::dynamic_pointer_cast<HomeScreen>(game.currentScreen());
        ASSERT_TRUE(home);
        auto window = std::dynamic_pointer_cast<NetNotice>(home->currentWindow);
        ASSERT_TRUE(window && window->webView()) << w << "x" << h;
        ASSERT_TRUE(MainData::gameRect);
        expectNear(window->webView()->viewPort(), NetNotice::webViewRect(engine::letterbox(w, h)),
                   std::to_string(w) + "x" + std::to_string(h));
        const Rect onStage = window->webView()->panel()->getBounds(nullptr);
        EXPECT_NEAR(onStage.x, 10, 0.5) << w << "x" << h;
        EXPECT_NEAR(onStage.y, 228, 0.5) << w << "x" << h;
        EXPECT_NEAR(onStage.width, 620, 0.5) << w << "x" << h;
        EXPECT_NEAR(onStage.height, 566, 0.5) << w << "x" << h;
    }
}
