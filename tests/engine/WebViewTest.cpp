#include "engine/WebView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Letterbox.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "support/TestStage.h"

namespace {

using engine::Rect;
using testing_support::TestStage;

// The stage rectangle (x, y, w, h) in a letterbox's device pixels.
Rect devicePixels(const Rect& view, Rect stage) {
    return {view.x + view.width * stage.x / 640, view.y + view.height * stage.y / 960, view.width * stage.width / 640,
            view.height * stage.height / 960};
}

}  // namespace

TEST(WebViewTest, AttachedItCoversItsDeviceRectangleWhateverTheLetterbox) {
    struct Case {
        int w, h;
    };
    // No bars, bars at the top and bottom, bars at the sides, a smaller screen.
    for (const Case c : {Case{640, 960}, Case{1080, 2340}, Case{1920, 1080}, Case{320, 480}}) {
        TestStage stage(c.w, c.h);
        const Rect wanted{10, 228, 620, 566};
        engine::WebView view(stage.app());
        view.setViewPort(devicePixels(engine::letterbox(c.w, c.h), wanted));
        view.loadURL("http://example.test/notice");
        view.attach();
        ASSERT_TRUE(view.attached());
        const Rect b = view.panel()->getBounds(nullptr);
        EXPECT_NEAR(b.x, wanted.x, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(b.y, wanted.y, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(b.width, wanted.width, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(b.height, wanted.height, 0.5) << c.w << "x" << c.h;
        // Over everything the game draws.
        EXPECT_EQ(stage.stage().getChildIndex(view.panel().get()), stage.stage().numChildren() - 1);
    }
}

TEST(WebViewTest, ATapOpensTheAddressInTheBrowserAndDetachingTakesThePanelOff) {
    TestStage stage;
    auto holder = engine::Sprite::create();
    stage.stage().addChild(holder);
    std::shared_ptr<engine::Sprite> panel;
    {
        engine::WebView view(stage.app());
        view.setViewPort({100, 100, 200, 100});
        view.setCaption("tap to open");
        view.attach();
        view.attach();  // twice is harmless
        EXPECT_EQ(stage.stage().numChildren(), 2);
        // Nothing to open yet.
        stage.tap({200, 150});
        EXPECT_TRUE(stage.app().openedUrls().empty());

        view.loadURL("https://example.test/notice?page=1");
        EXPECT_EQ(view.location(), "https://example.test/notice?page=1");
        stage.tap({200, 150});
        EXPECT_EQ(stage.app().openedUrls(), (std::vector<std::string>{"https://example.test/notice?page=1"}));
        // A touch elsewhere opens nothing.
        stage.tap({20, 20});
        EXPECT_EQ(stage.app().openedUrls().size(), 1u);

        // The system browser takes web addresses only.
        view.loadURL("file:///etc/passwd");
        stage.tap({200, 150});
        EXPECT_EQ(stage.app().openedUrls().size(), 1u);

        view.detach();
        EXPECT_FALSE(view.attached());
        EXPECT_FALSE(view.panel()->parent());
        view.attach();
        panel = view.panel();
        ASSERT_TRUE(panel->parent());
    }
    // The view's end takes its panel off the stage and lets it go.
    EXPECT_FALSE(panel->parent());
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(stage.stage().numChildren(), 1);
    stage.tap({200, 150});
    EXPECT_EQ(stage.app().openedUrls().size(), 1u);
}

TEST(WebViewTest, MovingTheViewPortMovesAnAttachedPanel) {
    TestStage stage(1280, 960);  // bars at the sides: the stage is 640 x 960 at x 320
    engine::WebView view(stage.app());
    view.attach();
    view.setViewPort({320 + 64, 96, 128, 192});
    const Rect b = view.panel()->getBounds(nullptr);
    EXPECT_NEAR(b.x, 64, 0.5);
    EXPECT_NEAR(b.y, 96, 0.5);
    EXPECT_NEAR(b.width, 128, 0.5);
    EXPECT_NEAR(b.height, 192, 0.5);
}
