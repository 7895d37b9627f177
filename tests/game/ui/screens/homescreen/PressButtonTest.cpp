/*
 * Presses, drags and holds a PressButton through the stage and checks the callbacks it fires and
 * their order. The helper builds a button on the screen and routes its four callbacks into one
 * shared log of "kind:name" entries, which the tests compare whole. The log must be cleared before
 * a second scenario in the same test. Time advances by frames, 60 to the second.
 */
#include "ui/screens/homescreen/PressButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/GameScreen.h"
namespace {

class PressButtonTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        MainData::isPlaying = false;
        installAtlas("ui_1", {{"bg_elixir", 100, 100}, {"green_elixir", 60, 40}, {"pad", 80, 80}});
    }
    // The background sits at (10, 20) inside a button at (100, 100), so its 100 x 100 area covers
    // 110-210 by 120-220 and a press at (150, 150) lands on it.
    std::shared_ptr<PressButton> button(const std::string& n = "elixir0", int count = 3) {
        auto bg = Misc::getImage("bg_elixir", "ui_1");
        bg->setPosition(10, 20);
        auto b = std::make_shared<PressButton>(bg, Misc::getImage("green_elixir", "ui_1"), n, count);
        b->setX(100);
        b->setY(100);
        for (auto* cb : {&b->mouseDown, &b->mouseUp, &b->mouseMove, &b->longPress}) {
            // The callback is recognised by its address, and kind is captured by value because it
            // ends with the loop pass.
            const std::string kind = cb == &b->mouseDown ? "down" : cb == &b->mouseUp ? "up" : cb == &b->mouseMove ? "move" : "long";
            *cb = [this, kind](const std::string& who) { log.push_back(kind + ":" + who); };
        }
        screen()->addChild(b);
        return b;
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(PressButtonTest, DrawsTheBackgroundUnderItsNameTheHeadCentredAndTheCountBelow) {
    auto b = button("elixir2", 7);
    EXPECT_EQ(b->name, "elixir2");
    EXPECT_EQ(b->background()->name(), "elixir2");
    EXPECT_TRUE(b->background()->touchable());
    EXPECT_EQ(b->container->getChildIndex(b->background().get()), 0);
    // Centring is background offset plus half the spare size: (100 - 60) / 2 = 20 across and (100
    // - 40) / 2 = 30 down.
    EXPECT_FLOAT_EQ(b->head()->x(), 10 + 20);
    EXPECT_FLOAT_EQ(b->head()->y(), 20 + 30);
    const auto& t = b->countText();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "7");
    EXPECT_FLOAT_EQ(t->x(), 10);
    EXPECT_FLOAT_EQ(t->y(), 80);
    EXPECT_FLOAT_EQ(t->width(), 90);
    EXPECT_EQ(t->fontSize(), R::FONT_SIZE_20);
    EXPECT_EQ(t->colour(), R::FONT_COLOR_YELLOWGREEN);
    EXPECT_EQ(t->hAlign(), engine::HAlign::Center);
}

// Held 400 ms a press reports one long press and still its release; released after 300 ms only the
// press and the release.
TEST_F(PressButtonTest, ALongPressFiresOnceAt400MsAndTheReleaseStillReportsUp) {
    struct Case {
        int heldFrames;
        std::vector<std::string> log;
    };
    // 400 ms is 24 frames, so 23 and 25 sit on either side of the threshold.
    const Case cases[] = {
        {18, {"down:elixir0", "up:elixir0"}},                  // 300 ms
        {23, {"down:elixir0", "up:elixir0"}},                  // 383 ms
        {25, {"down:elixir0", "long:elixir0", "up:elixir0"}},  // 416 ms
        {120, {"down:elixir0", "long:elixir0", "up:elixir0"}}, // 2 s: still once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        log.clear();
        auto b = button();
        stage().press({150, 150});
        stage().runFrames(c.heldFrames - 1);
        stage().release({150, 150});
        // Runs well past 400 ms after the release, so a timer that was not cancelled would show up
        // in the log.
        stage().runFrames(40);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(b->longPressPending());
        // Removes the button before the next case puts another in the same place.
        b->die = true;
        stage().runFrames(1);
    }
}

TEST_F(PressButtonTest, ADragReportsEveryMoveOfATouchThatBeganOnTheButtonOnly) {
    auto b = button();
    stage().press({150, 150});
    stage().move({200, 150});
    stage().move({500, 700});  // far off the button
    stage().release({500, 700});
    EXPECT_EQ(log, (std::vector<std::string>{"down:elixir0", "move:elixir0", "move:elixir0", "up:elixir0"}));

    // Began on another node, crossing the button: nothing.
    log.clear();
    // The touch belongs to the node where it began, so crossing the button logs nothing. The 30
    // frames, 500 ms, rule out a late long press too.
    auto pad = Misc::getImage("pad", "ui_1", true);
    pad->setPosition(400, 400);
    screen()->container->addChild(pad);
    stage().press({440, 440});
    stage().move({150, 150});
    stage().move({160, 160});
    stage().release({160, 160});
    stage().runFrames(30);
    EXPECT_TRUE(log.empty());
}

TEST_F(PressButtonTest, ATimerOfAButtonThatWentDoesNothing) {
    auto b = button();
    stage().press({150, 150});
    ASSERT_TRUE(b->longPressPending());
    // dispose drops the pending timer at once. No release is sent, so "down" stays the only entry.
    b->dispose();
    EXPECT_FALSE(b->longPressPending());
    stage().runFrames(40);
    EXPECT_EQ(log, std::vector<std::string>{"down:elixir0"});

    // Taken off by its parent with the timer pending: the timer finds a released button.
    log.clear();
    auto c = button("elixir1");
    stage().press({150, 150});
    ASSERT_TRUE(c->longPressPending());
    // die leaves the removal to the parent, while the timer is still pending; 40 frames cover both
    // the removal and the 400 ms.
    c->die = true;
    stage().runFrames(40);
    EXPECT_EQ(log, std::vector<std::string>{"down:elixir1"});
}
