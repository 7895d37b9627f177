/*
 * Checks which object a point on the stage hits, and how touches then travel. A hit test picks the
 * topmost candidate; a press fixes that object as the target, and later moves and the release go
 * to it, bubbling up through its parents to the stage. TestStage plays the finger: press, move and
 * release each send one step, while a tap sends began and ended. Listeners write names or counts
 * into local variables, which the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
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

// The stage is told apart by its address, because the tests give it no name; a null hit gets a
// marker of its own.
std::string hitName(Stage& stage, float x, float y) {
    DisplayObject* o = stage.hitTest({x, y});
    return o ? (o == &stage ? "<stage>" : o->name()) : "<none>";
}
}  // namespace

TEST(HitTest, TopMostVisibleTouchableObjectAlphaIgnored) {
    TestStage ts;
    auto& stage = ts.stage();
    auto under = namedQuad("under", 0, 0, 100, 100);
    auto over = namedQuad("over", 50, 50, 100, 100);
    stage.addChild(under);
    stage.addChild(over);
    // The quads overlap from 50 to 100, and there the child added later wins.
    EXPECT_EQ(hitName(stage, 75, 75), "over");
    EXPECT_EQ(hitName(stage, 25, 25), "under");
    EXPECT_EQ(hitName(stage, 300, 300), "<stage>");

    over->setAlpha(0);  // invisible to the eye, not to the finger
    EXPECT_EQ(hitName(stage, 75, 75), "over");
    over->setVisible(false);
    EXPECT_EQ(hitName(stage, 75, 75), "under");
    over->setVisible(true);
    over->setTouchable(false);
    EXPECT_EQ(hitName(stage, 75, 75), "under");

    stage.setTouchable(false);
    // Without a touchable stage the result is null, not the stage itself.
    EXPECT_EQ(hitName(stage, 75, 75), "<none>");
}

TEST(HitTest, UntouchableContainerHidesItsSubtreeAndClipBoundsIt) {
    TestStage ts;
    auto& stage = ts.stage();
    auto back = namedQuad("back", 0, 0, 200, 200);
    auto box = Sprite::create();
    box->setPosition(20, 20);
    auto inner = namedQuad("inner", 0, 0, 100, 100);
    box->addChild(inner);
    stage.addChild(back);
    stage.addChild(box);
    EXPECT_EQ(hitName(stage, 30, 30), "inner");

    // The clip is in the box's own coordinates: with the box at 20, 20 it covers 20 to 60 on the
    // stage. So 30, 30 stays inside, while 80, 80 is cut off although the inner quad reaches to
    // 120.
    box->setClipRect(Rect{0, 0, 40, 40});
    EXPECT_EQ(hitName(stage, 30, 30), "inner");
    EXPECT_EQ(hitName(stage, 80, 80), "back");  // clipped away

    box->setTouchable(false);
    EXPECT_EQ(hitName(stage, 30, 30), "back");
}

TEST(HitTest, RotatedMirroredAndEmptyPictures) {
    TestStage ts;
    auto& stage = ts.stage();
    auto q = namedQuad("mirrored", 100, 100, 50, 10);
    q->setScaleX(-1);  // covers x 50..100
    stage.addChild(q);
    EXPECT_EQ(hitName(stage, 75, 105), "mirrored");
    EXPECT_EQ(hitName(stage, 125, 105), "<stage>");

    auto empty = Image::create(Texture::empty());
    empty->setName("empty");
    empty->setPosition(300, 300);
    // Ten times a size of zero is still zero, so even its own corner does not hit it.
    empty->setScale(10);
    stage.addChild(empty);
    EXPECT_EQ(hitName(stage, 300, 300), "<stage>");
}

TEST(Touch, TargetFixedAtTouchDownAndKeptThroughMovesAndEnd) {
    TestStage ts;
    auto& stage = ts.stage();
    auto button = namedQuad("button", 0, 0, 100, 100);
    auto other = namedQuad("other", 200, 0, 100, 100);
    stage.addChild(button);
    stage.addChild(other);
    struct Seen {
        std::string target, phase;
        float x, y;
    };
    std::vector<Seen> seen;
    stage.addEventListener(events::Touch, [&](Event& e) {
        const auto& t = static_cast<TouchEvent&>(e).touch();
        // The target can be gone by the time it is asked for, so null is recorded as an empty
        // name.
        auto target = t.targetObject();
        seen.push_back({target ? target->name() : "", touchPhaseName(t.phase), t.globalX, t.globalY});
    });
    int otherHeard = 0;
    other->addEventListener(events::Touch, [&](Event&) { ++otherHeard; });

    ts.press({50, 50});
    ts.move({250, 50});  // over "other" now
    ts.release({250, 60});
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& s : seen) EXPECT_EQ(s.target, "button");
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_EQ(seen[1].phase, "moved");
    EXPECT_EQ(seen[2].phase, "ended");
    EXPECT_EQ(seen[2].x, 250);
    EXPECT_EQ(seen[2].y, 60);
    // The finger was lifted over this quad, but the press had chosen the other one.
    EXPECT_EQ(otherHeard, 0);
    EXPECT_FALSE(stage.activeTouch().has_value());
}

TEST(Touch, BubblesToTheStageUnlessStopped) {
    TestStage ts;
    auto& stage = ts.stage();
    auto box = Sprite::create();
    box->setName("box");
    auto leaf = namedQuad("leaf", 0, 0, 50, 50);
    box->addChild(leaf);
    stage.addChild(box);
    std::vector<std::string> order;
    leaf->addEventListener(events::Touch, [&](Event& e) {
        order.push_back("leaf");
        EXPECT_EQ(e.target(), leaf.get());
    });
    box->addEventListener(events::Touch, [&](Event& e) {
        order.push_back("box");
        EXPECT_EQ(e.currentTarget(), box.get());
        // The touch is on the leaf, and asking with the box finds it too. Null comes back for the
        // began phase, so only the ended event is stopped here.
        auto* te = static_cast<TouchEvent&>(e).getTouch(box.get(), TouchPhase::Ended);
        if (te) e.stopPropagation();
    });
    stage.addEventListener(events::Touch, [&](Event&) { order.push_back("stage"); });
    ts.tap({10, 10});
    // One tap is two events: began passes leaf, box and stage, ended gets no further than the box.
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "box", "stage", "leaf", "box"}));
}

TEST(Touch, UntouchableStageBlocksEveryTouch) {
    TestStage ts;
    auto& stage = ts.stage();
    stage.addChild(namedQuad("b", 0, 0, 100, 100));
    int heard = 0;
    stage.addEventListener(events::Touch, [&](Event&) { ++heard; });
    ts.press({10, 10});
    EXPECT_EQ(heard, 1);
    stage.setTouchable(false);
    ts.move({20, 20});
    ts.release({20, 20});
    ts.tap({10, 10});
    // The move, the release and a whole tap went unheard. Afterwards one tap adds its two events:
    // 1 + 2 = 3.
    EXPECT_EQ(heard, 1);
    stage.setTouchable(true);
    ts.tap({10, 10});
    EXPECT_EQ(heard, 3);
}

TEST(Touch, TouchOnNothingTargetsTheStageAndDisposedTargetsAreSkipped) {
    TestStage ts;
    auto& stage = ts.stage();
    std::vector<DisplayObject*> targets;
    stage.addEventListener(events::Touch, [&](Event& e) {
        targets.push_back(static_cast<TouchEvent&>(e).touch().targetObject().get());
    });
    ts.tap({600, 900});
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], &stage);

    targets.clear();
    {
        // The inner scope ends before the release, so this local pointer cannot keep the quad
        // alive until then.
        auto q = namedQuad("gone", 0, 0, 50, 50);
        stage.addChild(q);
        ts.press({10, 10});
        q->removeFromParent(true);
    }
    ts.release({10, 10});  // the target died: nothing to tell, nothing breaks
    EXPECT_EQ(targets.size(), 1u);
}

TEST(Harness, TapFindsNodesByNameAnywhereInTheTree) {
    TestStage ts;
    auto panel = Sprite::create();
    panel->setPosition(100, 200);
    auto ok = namedQuad("btn_ok", 10, 10, 80, 40);
    panel->addChild(ok);
    ts.stage().addChild(panel);
    int taps = 0;
    ok->addEventListener(events::Touch, [&](Event& e) {
        // A tap also sends began; counting ended alone gives one per tap.
        if (static_cast<TouchEvent&>(e).getTouch(ok.get(), TouchPhase::Ended)) ++taps;
    });
    EXPECT_TRUE(ts.tapOn("btn_ok"));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(ts.tapOn("missing"));
    EXPECT_EQ(ts.find("btn_ok"), ok);
    auto c = TestStage::centreOf(*ok);
    // Positions add up through the panel: 100 + 10 + 80/2 = 150 and 200 + 10 + 40/2 = 230.
    EXPECT_FLOAT_EQ(c.x, 150);
    EXPECT_FLOAT_EQ(c.y, 230);
}
