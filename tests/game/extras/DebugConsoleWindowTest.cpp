// The debug console as drawn on the overlay above the game: its pane, scroll bar and drag bar.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/Config.h"
#include "engine/Application.h"
#include "engine/KeyboardEvent.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextArea.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/TouchEvent.h"
#include "extras/TextScrollBar.h"
#include "support/TestStage.h"
#include "utils/DebugManager.h"
#include "utils/ResetRegistry.h"

using testing_support::TestStage;

namespace {

// The console is reached through a static accessor and so outlives a single test; the registry is
// reset on both sides of each one. Building is left to the test body, because some tests change
// the Config flags first and build reacts to them.
class DebugConsoleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the flags, so both are on at the start whatever the reset does to
        // them.
        ResetRegistry::fresh();
        Config::DEBUG = true;
        Config::dubugMsg = true;
    }
    // Runs before the fixture's members are destroyed, so the stage and clock in ts still exist
    // during the reset.
    void TearDown() override { ResetRegistry::fresh(); }
    DebugManager& console() { return DebugManager::console(); }
    void build() {
        DebugManager::setStage(ts.app().stagePtr());
        // The clock belongs to ts, so the shared pointer gets a deleter that does nothing; without
        // it the clock would be freed twice. The pointer must not be used once ts is gone.
        console().setClock(std::shared_ptr<engine::Clock>(&ts.clock(), [](engine::Clock*) {}));
    }
    void fill(int lines) {
        for (int i = 1; i <= lines; ++i) console().writeln("line " + std::to_string(i));
    }
    // The event is only queued by the push; a frame is run so that its effect can be seen on
    // return.
    void key(int f) {
        engine::Application::PlatformEvent e{engine::Application::PlatformEvent::FunctionKey};
        e.functionKey = f;
        ts.app().pushPlatformEvent(e);
        ts.runFrames(1);
    }
    // Measured inside the scroll bar: 12 is the top of the travel, just below the up arrow, and 12
    // + slipHeight is the bottom.
    float thumbY() { return console().scrollBar->slipMc->y(); }
    engine::Point centreOf(const std::shared_ptr<engine::DisplayObject>& o) { return TestStage::centreOf(*o); }

    TestStage ts;
};

}  // namespace

TEST_F(DebugConsoleWindowTest, BuiltInTheBottomRightCornerOnTop) {
    build();
    auto& c = console();
    ASSERT_TRUE(c.pConsole);
    // The stage is 640 x 960 and the pane 300 x 380 with a margin of 3, which puts it at 337, 577.
    EXPECT_EQ(c.pConsole->x(), 640 - 300 - 3);
    EXPECT_EQ(c.pConsole->y(), 960 - 380 - 3);
    EXPECT_EQ(c.dragBar->y(), -30);
    EXPECT_EQ(c.dragBar->width(), 300);
    EXPECT_EQ(c.scrollBar->ScrollBarHeight, 380);
    // The travel is the bar's height less two arrows of 12 and a thumb of 30: 380 - 54 = 326.
    EXPECT_EQ(c.scrollBar->slipHeight, 326);
    EXPECT_TRUE(c.pConsole->visible());
    // Something the game puts on the stage later goes below the console at the next write.
    ts.stage().addChild(engine::Sprite::create());
    c.writeln("after");
    // The last child is drawn on top.
    EXPECT_EQ(ts.stage().getChildIndex(c.pConsole.get()), ts.stage().numChildren() - 1);
    EXPECT_EQ(c.tfConsole->shownText(), "after");
}

TEST_F(DebugConsoleWindowTest, ProductBuildDrawsNothingAndItsKeysDoNothing) {
    Config::DEBUG = false;
    build();
    // Writing must also work when there is no pane to show the lines.
    fill(3);
    key(2);
    EXPECT_FALSE(console().pConsole);
    EXPECT_EQ(ts.find("DebugConsole"), nullptr);
}

TEST_F(DebugConsoleWindowTest, FunctionKeysTwoEightAndNineToggleIt) {
    Config::dubugMsg = false;
    build();
    EXPECT_FALSE(console().pConsole->visible());
    console().writeln("hidden but kept");
    // Starting hidden, three toggles leave the console shown, and F3 below must then leave it so.
    for (int f : {2, 8, 9}) {
        const bool before = console().pConsole->visible();
        key(f);
        EXPECT_NE(console().pConsole->visible(), before) << "F" << f;
    }
    const bool before = console().pConsole->visible();
    key(3);
    EXPECT_EQ(console().pConsole->visible(), before);
    EXPECT_EQ(console().text(), "hidden but kept");
}

TEST_F(DebugConsoleWindowTest, PaneKeepsTheLastThousandLinesAndShowsTheLast) {
    build();
    fill(1001);
    auto& c = console();
    EXPECT_EQ(c.numLines(), 1000);
    EXPECT_EQ(c.text().substr(0, 7), "line 2\n");
    const int rows = DebugManager::visibleLines();
    ASSERT_GT(rows, 10);
    // Scroll positions count from 1 and name the topmost visible line. If 20 rows fitted, the last
    // position for 1000 lines would be 981.
    EXPECT_EQ(c.maxScrollV(), 1000 - rows + 1);
    EXPECT_EQ(c.scrollV(), c.maxScrollV());
    const std::string shown = c.tfConsole->shownText();
    EXPECT_TRUE(shown.ends_with("line 1001")) << shown;
    EXPECT_EQ(shown.substr(0, shown.find('\n')), "line " + std::to_string(1001 - rows + 1));
    // At the last line the thumb sits at the bottom of its travel.
    EXPECT_FLOAT_EQ(thumbY(), 12 + 326);
}

TEST_F(DebugConsoleWindowTest, AShortPaneKeepsTheThumbAtTheTop) {
    build();
    fill(3);
    // Three lines fit, so the only position is both first and last; the thumb then takes the top,
    // not the bottom.
    EXPECT_EQ(console().maxScrollV(), 1);
    EXPECT_FLOAT_EQ(thumbY(), 12);
}

TEST_F(DebugConsoleWindowTest, HoldingAnArrowStepsOnceThenRepeatsAfterHalfASecond) {
    build();
    fill(200);
    auto& c = console();
    const int max = c.maxScrollV();
    c.setScrollV(1);
    EXPECT_FLOAT_EQ(thumbY(), 12);
    ts.press(centreOf(c.scrollBar->bottonBtn));
    EXPECT_EQ(c.scrollV(), 2);
    // The thumb stands at 12 + travel x position / maximum. Position 1 is the exception and sits
    // at exactly 12, as checked above, not a fraction below it.
    EXPECT_FLOAT_EQ(thumbY(), 12 + 326.0f * 2 / max);
    // Nothing more for 500 ms...
    ts.runFrames(29);
    EXPECT_EQ(c.scrollV(), 2);
    // ... then one line a frame.
    ts.runFrames(3);
    const int after = c.scrollV();
    EXPECT_GE(after, 3);
    ts.runFrames(1);
    EXPECT_EQ(c.scrollV(), after + 1);
    ts.release(centreOf(c.scrollBar->bottonBtn));
    const int released = c.scrollV();
    ts.runFrames(5);
    EXPECT_EQ(c.scrollV(), released);
    // The up arrow at the first line keeps the thumb at the top.
    c.setScrollV(2);
    ts.press(centreOf(c.scrollBar->upBtn));
    EXPECT_EQ(c.scrollV(), 1);
    ts.press(centreOf(c.scrollBar->upBtn));
    EXPECT_EQ(c.scrollV(), 1);
    EXPECT_FLOAT_EQ(thumbY(), 12);
}

TEST_F(DebugConsoleWindowTest, DraggingTheThumbScrollsThePane) {
    build();
    fill(300);
    auto& c = console();
    const int max = c.maxScrollV();
    const auto start = centreOf(c.scrollBar->slipMc);
    ts.press(start);
    EXPECT_TRUE(c.scrollBar->dragging());
    // To the middle of the track.
    ts.move({start.x, start.y - 326.0f / 2});
    ts.runFrames(1);
    EXPECT_NEAR(c.scrollV(), max / 2, 1);
    // Beyond the track the thumb stops at its top.
    ts.move({start.x, start.y - 1000});
    ts.runFrames(1);
    EXPECT_FLOAT_EQ(thumbY(), 12);
    EXPECT_EQ(c.scrollV(), 1);
    ts.release({start.x, start.y - 1000});
    EXPECT_FALSE(c.scrollBar->dragging());
    // Following the pane again.
    c.writeln("new");
    EXPECT_FLOAT_EQ(thumbY(), 12 + 326);
}

TEST_F(DebugConsoleWindowTest, TheDragBarMovesTheConsoleAndItsTouchesStayItsOwn) {
    build();
    int gameTouches = 0;
    // The listener would count a press, move or release that got through to the stage.
    ts.stage().addEventListener(engine::events::Touch, [&](engine::Event&) { ++gameTouches; });
    auto& c = console();
    const float x0 = c.pConsole->x(), y0 = c.pConsole->y();
    const auto grip = centreOf(c.dragBar);
    ts.press(grip);
    // The console follows the pointer by the same distance and is not held to the stage: x goes
    // from 337 to -63.
    ts.move({grip.x - 400, grip.y + 100});
    ts.release({grip.x - 400, grip.y + 100});
    EXPECT_FLOAT_EQ(c.pConsole->x(), x0 - 400);
    EXPECT_FLOAT_EQ(c.pConsole->y(), y0 + 100);
    EXPECT_EQ(gameTouches, 0);
}

TEST_F(DebugConsoleWindowTest, ScrollBarForms) {
    struct Pane : ScrollableText {
        int scrollV() const override { return 1; }
        int maxScrollV() const override { return 1; }
        void setScrollV(int) override {}
    } pane;
    TextScrollBar plain(pane);
    EXPECT_EQ(plain.ScrollBarHeight, 100);
    // The lower arrow sits 12 points above the end of the bar: 88 for 100, 188 for 200 and 138 for
    // 150.
    EXPECT_EQ(plain.bottonBtn->y(), 88);
    EXPECT_EQ(plain.slipHeight, 46);
    plain.setHeight(200);
    EXPECT_EQ(plain.bottonBtn->y(), 188);
    EXPECT_EQ(plain.slipHeight, 146);
    TextScrollBar sized(pane, std::any(240));
    EXPECT_EQ(sized.ScrollBarHeight, 240);
    auto skin = engine::Sprite::create();
    // A skinned bar takes its parts from the sprite by these names and uses them as its own, then
    // lays them out for the given height.
    for (const char* n : {"upBtn", "bottonBtn", "bgMc", "slipMc"}) {
        auto part = engine::Sprite::create();
        part->setName(n);
        skin->addChild(part);
    }
    TextScrollBar skinned(pane, skin, 150);
    EXPECT_EQ(skinned.upBtn, skin->getChildByName("upBtn"));
    EXPECT_EQ(skinned.bottonBtn->y(), 138);
    // Built only now, because the next bar's complaint is looked for in the console's text. An
    // argument that is neither a height nor a skin falls back to a bare bar of 100.
    build();
    TextScrollBar odd(pane, std::any(std::string("wide")));
    EXPECT_EQ(odd.ScrollBarHeight, 100);
    EXPECT_NE(console().text().find("TextScrollBar使用非法参数,启动无皮肤模式"), std::string::npos);
}

TEST_F(DebugConsoleWindowTest, ArrowButtonsLightenUnderTheMouseAndDarkenWhilePressed) {
    build();
    fill(100);
    auto& c = console();
    // Reads the colour of the button's first child. The casts are unchecked, so a button must be a
    // Sprite with a Quad at index 0.
    auto face = [](const std::shared_ptr<engine::DisplayObject>& button) {
        auto& b = static_cast<engine::Sprite&>(*button);
        return std::static_pointer_cast<engine::Quad>(b.getChildAt(0))->colour();
    };
    const std::uint32_t plain = face(c.scrollBar->bottonBtn);
    const auto down = centreOf(c.scrollBar->bottonBtn);
    ts.stage().hoverMoved(down);
    const std::uint32_t lit = face(c.scrollBar->bottonBtn);
    // Only the lowest byte of the colour is compared: pressed is darker than plain, and plain is
    // darker than lit.
    EXPECT_GT(lit & 0xFF, plain & 0xFF);
    EXPECT_EQ(face(c.scrollBar->upBtn), plain);
    ts.press(down);
    EXPECT_LT(face(c.scrollBar->bottonBtn) & 0xFF, plain & 0xFF);
    // Released over it, it is lit again; then the pointer goes to the other arrow.
    ts.release(down);
    EXPECT_EQ(face(c.scrollBar->bottonBtn), lit);
    ts.stage().hoverMoved(centreOf(c.scrollBar->upBtn));
    EXPECT_EQ(face(c.scrollBar->bottonBtn), plain);
    EXPECT_EQ(face(c.scrollBar->upBtn), lit);
    // Pressed, then released off the bar: plain.
    ts.press(centreOf(c.scrollBar->upBtn));
    // The pointer leaves before the release, so there is no button under it to light up again.
    ts.move({10, 10});
    ts.release({10, 10});
    EXPECT_EQ(face(c.scrollBar->upBtn), plain);
    ts.stage().hoverLeft();
    EXPECT_EQ(face(c.scrollBar->upBtn), plain);
}

TEST_F(DebugConsoleWindowTest, TheThumbIsALightBarWithRoundedCornersInsetOnePoint) {
    build();
    fill(3);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(ts.renderPixels(px, w, h));
    // Bounds taken against nullptr are in stage coordinates; cut to whole numbers, they serve
    // directly as pixel positions.
    const auto top = console().scrollBar->slipMc->getBounds(nullptr);
    const int x0 = static_cast<int>(top.x), y0 = static_cast<int>(top.y);
    const auto at = [&](int dx, int dy) { return testing_support::pixelAt(px, w, x0 + dx, y0 + dy).r; };
    // Column 0 belongs to the inset, so it gives the colour behind the thumb, while (5, 15) lies
    // well inside the bar. The gap of 60 required below keeps the equality checks from passing on
    // a thumb that cannot be told from its ground.
    const int light = at(5, 15), ground = at(0, 15);
    EXPECT_GT(light, ground + 60);
    // The inset column on either side shows what lies under the thumb.
    EXPECT_EQ(at(11, 15), ground);
    // Corners are cut; the ends' middles are lit.
    for (auto [dx, dy] : {std::pair{1, 0}, {2, 0}, {1, 1}, {10, 0}, {1, 29}, {10, 29}, {9, 29}, {10, 28}})
        EXPECT_EQ(at(dx, dy), ground) << dx << "," << dy;
    for (auto [dx, dy] : {std::pair{5, 0}, {2, 1}, {1, 2}, {5, 29}, {9, 28}, {10, 27}})
        EXPECT_EQ(at(dx, dy), light) << dx << "," << dy;
}

TEST_F(DebugConsoleWindowTest, ADeveloperTypesIntoThePaneWhileWritesGoToTheEnd) {
    build();
    fill(3);
    auto& c = console();
    auto& pane = *c.tfConsole;
    // A click on the second line puts the caret there and takes the keys.
    const engine::Point line2 = pane.localToGlobal({40, 2 + 1.5f * (pane.height() / DebugManager::visibleLines())});
    ts.tap(line2);
    ASSERT_TRUE(pane.takesInput());
    pane.playerKey(engine::TextArea::Key::Home);
    pane.playerInsert("> ");
    EXPECT_EQ(c.text(), "line 1\n> line 2\nline 3");
    // The caret is still inside the second line, yet the write must land at the end.
    c.writeln("from the game");
    EXPECT_EQ(c.text(), "line 1\n> line 2\nline 3\nfrom the game");
    EXPECT_TRUE(pane.shownText().ends_with("from the game"));
    // Selected and copied, then pasted at the end.
    pane.setSelection(7, 15);
    pane.playerKey(engine::TextArea::Key::Copy);
    // An empty selection at the end of the text only places the caret for the paste.
    pane.setSelection(c.text().size(), c.text().size());
    pane.playerKey(engine::TextArea::Key::Paste);
    EXPECT_TRUE(c.text().ends_with("from the game> line 2"));
    // The line limit still holds with the developer's lines in it.
    fill(1000);
    EXPECT_EQ(c.numLines(), DebugManager::MAXLINES);
    EXPECT_TRUE(c.text().ends_with("line 1000"));
    // Hidden by its key, the pane lets the keys go.
    key(2);
    EXPECT_FALSE(pane.takesInput());
    EXPECT_FALSE(pane.focused());
    // Shown again, or the next tap would find no pane to focus.
    key(2);
    // A touch on the game outside the console does too, and reaches the game.
    ts.tap(line2);
    ASSERT_TRUE(pane.focused());
    int gameTouches = 0;
    ts.stage().addEventListener(engine::events::Touch, [&](engine::Event&) { ++gameTouches; });
    ts.tap({20, 20});
    EXPECT_FALSE(pane.focused());
    // The tap's press and release count as one touch each; the earlier tap on the pane came before
    // the listener was added.
    EXPECT_EQ(gameTouches, 2);
}
