/*
 * Tests the Application by running its frames by hand: TestStage brings a fake clock, so no test
 * waits for real time. Platform events go into a queue and take effect when a frame runs, which is
 * why a test pushes them, runs a frame and only then looks at the outcome. Covered are the
 * letterbox mapping, the order of work within a frame, event delivery, argument parsing and the
 * rule that a frame is drawn only when something visible has changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/KeyboardEvent.h"
#include "engine/Letterbox.h"
#include "engine/MovieClip.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "support/TestStage.h"

using namespace engine;
using testing_support::TestStage;

TEST(Letterbox, WorkedExamples) {
    struct Case {
        int w, h;
        Rect view;
    };
    // The stage is 640x960. At 1080x1920 the width sets the scale, 1080 / 640 = 1.6875; the view
    // is then 960 * 1.6875 = 1620 high, which leaves 150 above and below. At 1536x2048 the height
    // sets it: 640 * 2048 / 960 = 1365.33 becomes 1365 whole pixels, while the offset (1536 -
    // 1365) / 2 = 85.5 keeps its half.
    const Case cases[] = {
        {1080, 1920, {0, 150, 1080, 1620}},
        {720, 1280, {0, 100, 720, 1080}},
        {640, 960, {0, 0, 640, 960}},
        {1536, 2048, {85.5f, 0, 1365, 2048}},
        {2048, 1536, {512, 0, 1024, 1536}},
    };
    for (const auto& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.view) << c.w << "x" << c.h;
}

TEST(Letterbox, OneTransformForDrawingAndInput) {
    StageTransform t(letterbox(1080, 1920), 640, 960);
    // With the scale 1.6875, x is 320 * 1.6875 = 540 and y is 480 * 1.6875 + 150 = 960.
    Point w = t.stageToWindowPoint({320, 480});
    EXPECT_FLOAT_EQ(w.x, 540);
    EXPECT_FLOAT_EQ(w.y, 960);
    Point s = t.windowToStage({0, 150});
    EXPECT_NEAR(s.x, 0, 1e-4);
    EXPECT_NEAR(s.y, 0, 1e-4);
    Point bar = t.windowToStage({540, 100});  // in the top bar: above the stage
    EXPECT_LT(bar.y, 0);
}

TEST(Application, FingerEventsMapThroughTheLetterbox) {
    TestStage ts(1080, 1920);
    auto q = Quad::create(100, 100);
    q->setName("target");
    // The quad covers 270 to 370 across and 430 to 530 down, so its centre is the stage point
    // (320, 480) touched below.
    q->setPosition(270, 430);
    ts.stage().addChild(q);
    std::vector<Point> seen;
    q->addEventListener(events::Touch, [&](Event& e) {
        const auto& t = static_cast<TouchEvent&>(e).touch();
        seen.push_back({t.globalX, t.globalY});
    });
    using PE = Application::PlatformEvent;
    // Window pixel (540, 960) is stage point (320, 480).
    ASSERT_TRUE(ts.app().pushPlatformEvent({PE::FingerDown, 0.5f, 0.5f, 3}));
    ASSERT_TRUE(ts.app().pushPlatformEvent({PE::FingerDown, 0.1f, 0.1f, 4}));  // a second finger: ignored
    ASSERT_TRUE(ts.app().pushPlatformEvent({PE::FingerUp, 0.5f, 0.5f, 3}));
    ts.runFrames(1);
    // The two touches are the down and the up of finger 3.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].x, 320, 0.01);
    EXPECT_NEAR(seen[0].y, 480, 0.01);
}

TEST(Application, FrameOrderEventsTimersHooksJugglerRoutineEnterFrame) {
    TestStage ts;
    auto& app = ts.app();
    std::vector<std::string> order;
    auto q = Quad::create(10, 10);
    ts.stage().addChild(q);
    q->addEventListener(events::Touch, [&](Event&) { order.push_back("touch"); });
    app.setTimeout(0, [&] { order.push_back("timeout"); });
    app.addPollHook([&] { order.push_back("hook"); });
    // A delay of 0 does not call at once: the call still waits until the frame advances the
    // juggler.
    app.juggler().delayCall([&] { order.push_back("juggler"); }, 0);
    app.setFrameRoutine([&] { order.push_back("routine"); });
    ts.stage().addEventListener(events::EnterFrame, [&](Event&) { order.push_back("enterFrame"); });
    // Queued last and yet expected first, because a frame handles input before its timers. The
    // point lies inside the 10x10 quad, so the quad's listener hears it.
    app.queueTouch(TouchPhase::Began, {5, 5});
    ts.runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "timeout", "hook", "juggler", "routine", "enterFrame"}));
}

TEST(Application, HarnessFramesKeepWallClockAndFrameClockTogether) {
    TestStage ts;
    int fired = 0;
    ts.app().setTimeout(1000, [&] { ++fired; });
    ts.runFrames(59);
    EXPECT_EQ(fired, 0);
    ts.runFrames(1);
    EXPECT_EQ(fired, 1);
    // A frame lasts 16.67 ms, not a whole number, yet 60 of them must land on exactly 1000.
    // Rounding each frame by itself to 17 would give 1020 and fire the timeout a frame early.
    EXPECT_EQ(ts.clock().nowMs(), 1000);
    EXPECT_NEAR(ts.juggler().elapsedTime(), 1.0, 1e-9);
}

TEST(Application, BackKeyNeverQuitsAndSignalsFire) {
    TestStage ts;
    auto& app = ts.app();
    int back = 0, quit = 0, deact = 0, act = 0;
    app.onBackKey.connect([&] { ++back; });
    app.onQuitRequested.connect([&] { ++quit; });
    app.onDeactivate.connect([&] { ++deact; });
    app.onActivate.connect([&] { ++act; });
    using PE = Application::PlatformEvent;
    app.pushPlatformEvent({PE::EscapeKey});
    app.pushPlatformEvent({PE::BackKey});
    app.pushPlatformEvent({PE::FocusLost});
    app.pushPlatformEvent({PE::FocusLost});  // a second loss changes nothing
    app.pushPlatformEvent({PE::FocusGained});
    ts.runFrames(1);
    // Escape and the back key both raise onBackKey, hence two.
    EXPECT_EQ(back, 2);
    EXPECT_FALSE(app.exitRequested());
    EXPECT_EQ(deact, 1);
    EXPECT_EQ(act, 1);
    // Unlike the back key, Quit both raises its signal and requests the exit.
    app.pushPlatformEvent({PE::Quit});
    ts.runFrames(1);
    EXPECT_EQ(quit, 1);
    EXPECT_TRUE(app.exitRequested());
}

TEST(Application, FunctionKeysReachTheStage) {
    TestStage ts;
    auto& app = ts.app();
    std::vector<Key> keys;
    int back = 0;
    app.onBackKey.connect([&] { ++back; });
    app.stage().addEventListener(events::KeyDown,
                                 [&](Event& e) { keys.push_back(static_cast<KeyboardEvent&>(e).key()); });
    using PE = Application::PlatformEvent;
    PE f2{PE::FunctionKey};
    f2.functionKey = 2;
    PE f12{PE::FunctionKey};
    f12.functionKey = 12;
    PE bad{PE::FunctionKey};
    bad.functionKey = 13;
    app.pushPlatformEvent(f2);
    app.pushPlatformEvent(f12);
    // 12 is accepted and 13 is not; the refusal comes from the push itself, before any frame runs.
    EXPECT_FALSE(app.pushPlatformEvent(bad));
    app.pushPlatformEvent({PE::EscapeKey});
    EXPECT_TRUE(keys.empty());  // delivered with the frame's platform events
    ts.runFrames(1);
    EXPECT_EQ(keys, (std::vector<Key>{Key::F2, Key::F12}));
    EXPECT_EQ(back, 1);  // Escape stays the back key, never a key event
}

TEST(Application, OpenUrlTakesOnlyWebAddresses) {
    TestStage ts;
    std::vector<std::string> opened;
    ts.app().setUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(ts.app().openURL("https://example.org/download?a=1"));
    // The scheme is compared without regard to case.
    EXPECT_TRUE(ts.app().openURL("HTTP://example.org"));
    EXPECT_FALSE(ts.app().openURL("file:///etc/passwd"));
    EXPECT_FALSE(ts.app().openURL("javascript:alert(1)"));
    // A web scheme alone is not enough: the line break makes the address refused.
    EXPECT_FALSE(ts.app().openURL("http://x\n--flag"));
    // The opener was called for the two accepted addresses only; a refused one never gets that
    // far.
    EXPECT_EQ(opened.size(), 2u);
}

TEST(Application, SettingsFromArguments) {
    const char* argv[] = {"quendal", "--headless", "--frames", "12", "--window", "1080x1920", "--other", "--frames", "x"};
    std::vector<std::string> rest;
    auto s = AppSettings::fromArgs(9, const_cast<char**>(argv), &rest);
    EXPECT_TRUE(s.headless);
    EXPECT_EQ(s.maxFrames, 12);  // the malformed second value keeps it
    EXPECT_EQ(s.windowWidth, 1080);
    EXPECT_EQ(s.windowHeight, 1920);
    // The malformed "--frames x" is used up by the engine as well, so neither word is passed on as
    // an unknown argument.
    EXPECT_EQ(rest, (std::vector<std::string>{"--other"}));
}

TEST(Application, HeadlessRunStopsAfterTheFrames) {
    AppSettings s;
    s.headless = true;
    // Here run() drives the loop itself, and without a window or a quit event this limit is what
    // ends it.
    s.maxFrames = 5;
    Application app(s, std::make_shared<FakeClock>());
    int frames = 0;
    app.setFrameRoutine([&] { ++frames; });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(frames, 5);
}

namespace {
// One logic frame of the loop, then what the loop draws: true when it drew a frame.
bool frameDraws(TestStage& ts) {
    // 17 is the first whole number of milliseconds above the 16.67 of a frame, so one advance
    // never falls short of a frame.
    ts.clock().advance(17);
    // The step comes first because renderIfChanged has to see what the step has changed.
    ts.app().step();
    return ts.app().renderIfChanged();
}

// How many of the next frames draw.
int framesDrawn(TestStage& ts, int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) drawn += frameDraws(ts) ? 1 : 0;
    return drawn;
}

std::shared_ptr<Texture> solid(std::uint8_t grey) {
    // 2 x 2 pixels of 4 bytes each make the 16 bytes; the fourth byte of a pixel gets the same
    // value as its colours.
    return Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, grey));
}
}  // namespace

TEST(ApplicationDrawsOnChange, AStillStageDrawsNothingAndEachChangeDrawsOneFrame) {
    TestStage ts;
    auto box = Sprite::create();
    auto quad = Quad::create(10, 10, 0xFF0000);
    auto label = TextField::create(100, 20, "one");
    box->addChild(quad);
    box->addChild(label);
    ts.stage().addChild(box);
    EXPECT_TRUE(frameDraws(ts)) << "the first frame";
    EXPECT_EQ(framesDrawn(ts, 30), 0) << "a still stage";

    // The same values again show nothing new.
    quad->setX(0);
    quad->setAlpha(1);
    quad->setColour(0xFF0000);
    label->setText("one");
    EXPECT_FALSE(frameDraws(ts));

    // The entries run in this order and lean on each other: the child added by one is the last
    // child that the next removes, the swap then exchanges quad and label, and "shown again" needs
    // the quad hidden just before.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a position", [&] { quad->setX(5); }},
        {"a colour", [&] { quad->setColour(0x00FF00); }},
        {"a text", [&] { label->setText("two"); }},
        {"a new child", [&] { box->addChild(Quad::create(4, 4)); }},
        {"a child removed", [&] { box->removeChildAt(box->numChildren() - 1); }},
        {"the order of children", [&] { box->swapChildrenAt(0, 1); }},
        {"hidden", [&] { quad->setVisible(false); }},
        {"shown again", [&] { quad->setVisible(true); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(frameDraws(ts)) << what;
        // Drawing must use the change up; if it stayed marked, a still stage would be drawn on
        // every frame.
        EXPECT_FALSE(frameDraws(ts)) << what << ": only once";
    }

    // Changes below a hidden container, or off the stage, do not show.
    box->setVisible(false);
    // Hiding the container is a visible change itself and costs one frame; what happens inside it
    // from then on costs none.
    EXPECT_TRUE(frameDraws(ts));
    quad->setX(50);
    label->setText("three");
    box->addChild(Quad::create(4, 4));
    auto offStage = Quad::create(4, 4);
    offStage->setY(100);
    EXPECT_EQ(framesDrawn(ts, 3), 0);
}

TEST(ApplicationDrawsOnChange, ATweenDrawsWhileItRunsAndAHiddenClipOrADelayedCallDrawsNone) {
    TestStage ts;
    auto quad = Quad::create(10, 10);
    ts.stage().addChild(quad);
    frameDraws(ts);

    // 10 / 60 of a second at 60 steps a second is ten steps, so ten of the thirty frames draw.
    ts.juggler().tween(quad, 10.0 / 60)->moveTo(100, 0);
    EXPECT_EQ(framesDrawn(ts, 30), 10) << "one frame per tween step, none after";

    bool called = false;
    // 0.1 seconds is over well within the 30 frames (half a second), so the call does happen, and
    // still nothing is drawn.
    ts.juggler().delayCall([&] { called = true; }, 0.1);
    auto hidden = Sprite::create();
    hidden->setVisible(false);
    // The two textures differ, so each change of the clip's frame is one that could be seen.
    auto clip = std::make_shared<MovieClip>(std::vector<std::shared_ptr<Texture>>{solid(10), solid(200)}, 30);
    clip->setLoop(true);
    clip->play();
    hidden->addChild(clip);
    ts.stage().addChild(hidden);
    // The juggler advances the clip whether or not its parent is visible; it is the hidden parent
    // that keeps those changes from drawing.
    ts.juggler().add(clip);
    EXPECT_EQ(framesDrawn(ts, 30), 0);
    EXPECT_TRUE(called);

    // Shown, the same clip draws each time its frame changes: 30 frames a second of 60.
    hidden->setVisible(true);
    EXPECT_TRUE(frameDraws(ts));
    EXPECT_EQ(framesDrawn(ts, 60), 30);
    ts.juggler().remove(clip.get());
}

TEST(ApplicationDrawsOnChange, AWindowExposeDrawsAFrame) {
    TestStage ts;
    ts.stage().addChild(Quad::create(10, 10));
    frameDraws(ts);
    EXPECT_FALSE(frameDraws(ts));
    // The tree is unchanged, but the window system may have lost the window's contents, so an
    // expose has to force a frame, and just one.
    ASSERT_TRUE(ts.app().pushPlatformEvent({Application::PlatformEvent::Expose}));
    EXPECT_TRUE(frameDraws(ts));
    EXPECT_FALSE(frameDraws(ts));
}
