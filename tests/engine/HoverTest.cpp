/*
 * Moves a pointer over a small scene of quads and checks which hover events come out, in what
 * order and with which objects. The Scene helper records the events as text through one listener
 * on the stage, which hears about every object, and one on the button, which keeps just its own
 * edges. The tests feed the pointer in three ways: straight into the stage, through simulated
 * touches, and as platform events that take effect when a frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HoverEvent.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TouchEvent.h"
#include "support/TestStage.h"

using namespace engine;
using testing_support::TestStage;

namespace {

std::shared_ptr<Quad> namedQuad(const std::string& name, float x, float y, float w, float h) {
    auto q = Quad::create(w, h);
    q->setName(name);
    q->setPosition(x, y);
    return q;
}

// Null becomes "-". The scene names every other object, so an empty name stands for the stage.
std::string nameOf(const std::shared_ptr<DisplayObject>& o) { return o ? (o->name().empty() ? "<stage>" : o->name()) : "-"; }

// Two quads side by side inside one button, and a lone quad; every hover event heard on the stage.
struct Scene {
    TestStage ts;
    std::shared_ptr<Sprite> button = Sprite::create();
    std::vector<std::string> heard;  // "over a (from -)", "out a (to b)"
    std::vector<std::string> buttonEdges;
    // Both listeners capture this, so a Scene must stay where it was built.
    Scene() {
        button->setName("button");
        button->addChild(namedQuad("left", 0, 0, 50, 50));
        button->addChild(namedQuad("right", 50, 0, 50, 50));
        ts.stage().addChild(button);
        ts.stage().addChild(namedQuad("lone", 200, 0, 50, 50));
        ts.stage().addEventListener(events::Hover, [this](Event& e) {
            const auto& h = static_cast<HoverEvent&>(e);
            heard.push_back(std::string(h.phase() == HoverPhase::Over ? "over " : "out ") + nameOf(h.object()) + " " +
                            nameOf(h.related()));
        });
        // The button also hears events aimed at its children, so entered() and left() are needed
        // to tell its own edges from moves between its parts.
        button->addEventListener(events::Hover, [this](Event& e) {
            const auto& h = static_cast<HoverEvent&>(e);
            if (h.entered(button.get())) buttonEdges.push_back("entered");
            if (h.left(button.get())) buttonEdges.push_back("left");
        });
    }
};

}  // namespace

TEST(Hover, OutThenOverAsThePointerMovesAndTheContainerSeesOnlyItsEdges) {
    Scene s;
    auto& st = s.ts.stage();
    st.hoverMoved({10, 10});
    st.hoverMoved({20, 10});  // same object: nothing
    st.hoverMoved({60, 10});
    st.hoverMoved({220, 10});
    // No quad lies here, so the stage itself becomes the target and takes part in an out/over pair
    // like any other object; hoverLeft() then gives an out with no over after it.
    st.hoverMoved({400, 400});
    st.hoverLeft();
    const std::vector<std::string> expected = {
        "over left -",         "out left right",   "over right left", "out right lone",
        "over lone right",     "out lone <stage>", "over <stage> lone", "out <stage> -",
    };
    EXPECT_EQ(s.heard, expected);
    // Moving between its own parts is neither entering nor leaving the button.
    EXPECT_EQ(s.buttonEdges, (std::vector<std::string>{"entered", "left"}));
    EXPECT_EQ(st.hoverTarget(), nullptr);
}

TEST(Hover, SkipsUntouchableAndHiddenObjectsAndAnUntouchableStage) {
    Scene s;
    auto& st = s.ts.stage();
    // With the left quad out of play, (10, 10) falls through to the stage and not to the button,
    // which has no area of its own there.
    s.button->getChildByName("left")->setTouchable(false);
    st.hoverMoved({10, 10});
    EXPECT_EQ(nameOf(st.hoverTarget()), "<stage>");
    s.button->setVisible(false);
    st.hoverMoved({60, 10});
    EXPECT_EQ(nameOf(st.hoverTarget()), "<stage>");
    // An untouchable stage rules out everything below it: (220, 10) is inside the lone quad, yet
    // there is no target at all.
    st.setTouchable(false);
    st.hoverMoved({220, 10});
    EXPECT_EQ(st.hoverTarget(), nullptr);
}

TEST(Hover, TouchesAreUnchangedAndTheirEndLooksAgainUnderThePointer) {
    Scene s;
    auto& st = s.ts.stage();
    std::vector<std::string> touches;
    st.addEventListener(events::Touch, [&](Event& e) {
        const auto& t = static_cast<TouchEvent&>(e).touch();
        touches.push_back(std::string(touchPhaseName(t.phase)) + " " + nameOf(t.targetObject()));
    });
    // A finger alone never hovers.
    s.ts.tap({10, 10});
    EXPECT_TRUE(s.heard.empty());
    EXPECT_EQ(touches, (std::vector<std::string>{"began left", "ended left"}));

    // A mouse: while its button is down the touch has it; released elsewhere, it is over that.
    st.hoverMoved({10, 10});
    // Drops the "over left" made by the hover just above, so that what follows comes from the
    // press, move and release.
    s.heard.clear();
    touches.clear();
    s.ts.press({10, 10});
    s.ts.move({220, 10});
    st.hoverMoved({220, 10});  // a stray move report while pressed
    EXPECT_TRUE(s.heard.empty());
    // The touch keeps the object it began on, so it ends on "left" although the pointer is at x
    // 220; the hover then catches up in one step, from left to lone.
    s.ts.release({220, 10});
    EXPECT_EQ(touches, (std::vector<std::string>{"began left", "moved left", "ended left"}));
    EXPECT_EQ(s.heard, (std::vector<std::string>{"out left lone", "over lone left"}));
}

TEST(Hover, MouseMotionFromThePlatform) {
    Scene s;
    auto& app = s.ts.app();
    using PE = Application::PlatformEvent;
    PE move{PE::MouseMove};
    move.x = 220;
    move.y = 10;
    if (!app.pushPlatformEvent(move)) GTEST_SKIP() << "no SDL event queue";
    s.ts.runFrames(1);
    EXPECT_EQ(nameOf(app.stage().hoverTarget()), "lone");
    // Moving with the button down is a drag, not a hover.
    PE drag = move;
    // x 10 is over the left quad, so a drag wrongly taken for a hover would change the target from
    // "lone".
    drag.x = 10;
    drag.buttonDown = true;
    app.pushPlatformEvent(drag);
    s.ts.runFrames(1);
    EXPECT_EQ(nameOf(app.stage().hoverTarget()), "lone");
    app.pushPlatformEvent(PE{PE::MouseLeave});
    s.ts.runFrames(1);
    EXPECT_EQ(app.stage().hoverTarget(), nullptr);
}
