/*
 * Tests the display tree on small trees built by hand: bounds and coordinates, child lists, stage
 * events and disposal. A parent shares ownership of its children, while getBounds and the index
 * calls take raw pointers that merely identify an object. On its way to the parent a point is
 * taken relative to the pivot, scaled, rotated and then moved to the position; the expected
 * rectangles follow from that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

using namespace engine;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

void expectRect(const Rect& r, float x, float y, float w, float h) {
    // The tolerance is for float rounding: kPi / 2 is not an exact quarter turn, so its cosine is
    // not exactly 0.
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}
}  // namespace

TEST(DisplayTree, BoundsFollowPivotRotationAndMirroring) {
    auto root = Sprite::create();
    auto q = Quad::create(100, 50);
    root->addChild(q);

    q->setPosition(10, 20);
    expectRect(q->getBounds(root.get()), 10, 20, 100, 50);

    q->setPivotX(50);
    q->setPivotY(25);
    // The pivot now lands on the position, so the left edge is 10 - 50 = -40 and the top 20 - 25 =
    // -5.
    expectRect(q->getBounds(root.get()), -40, -5, 100, 50);

    // A quarter turn about the pivot swaps the extents around the same centre.
    q->setRotation(kPi / 2);
    expectRect(q->getBounds(root.get()), 10 - 25, 20 - 50, 50, 100);

    // A mirror keeps the size and flips the quad to the other side of its pivot.
    q->setRotation(0);
    q->setPivotX(0);
    q->setPivotY(0);
    q->setScaleX(-2);
    expectRect(q->getBounds(root.get()), 10 - 200, 20, 200, 50);
    // The scale is -2, but the width is measured on the bounds and stays positive.
    EXPECT_NEAR(q->width(), 200, 1e-3);

    // Width setter keeps the mirror.
    q->setWidth(50);
    // 50 of the unscaled 100 is a factor of 0.5, and the sign is carried over from the old scale.
    EXPECT_NEAR(q->scaleX(), -0.5f, 1e-5);
    EXPECT_NEAR(q->width(), 50, 1e-3);
}

TEST(DisplayTree, BoundsInAnySpace) {
    auto root = Sprite::create();
    auto a = Sprite::create();
    auto b = Sprite::create();
    auto q = Quad::create(10, 10);
    root->addChild(a);
    root->addChild(b);
    a->addChild(q);
    a->setPosition(100, 0);
    a->setScale(2);
    b->setPosition(0, 50);
    b->setRotation(kPi);  // b's space points left and up

    expectRect(q->getBounds(q.get()), 0, 0, 10, 10);
    expectRect(q->getBounds(root.get()), 100, 0, 20, 20);
    // Null means the space at the top of the tree, which here is root's.
    expectRect(q->getBounds(nullptr), 100, 0, 20, 20);
    // In root the quad spans 100 to 120 across and 0 to 20 down. Seen from b's origin (0, 50) that
    // is 100 to 120 and -50 to -30, and the half turn negates both: -120 to -100 and 30 to 50.
    expectRect(q->getBounds(b.get()), -120, 30, 20, 20);
    expectRect(a->getBounds(root.get()), 100, 0, 20, 20);
    // An empty container has zero size at its origin.
    expectRect(b->getBounds(root.get()), 0, 50, 0, 0);

    // a doubles and then shifts: 5 * 2 + 100 = 110 and 5 * 2 + 0 = 10.
    Point g = q->localToGlobal({5, 5});
    EXPECT_NEAR(g.x, 110, 1e-3);
    EXPECT_NEAR(g.y, 10, 1e-3);
    Point l = q->globalToLocal(g);
    EXPECT_NEAR(l.x, 5, 1e-3);
    EXPECT_NEAR(l.y, 5, 1e-3);
}

TEST(DisplayTree, ExplicitTransformReplacesProperties) {
    auto q = Quad::create(10, 10);
    q->setPosition(500, 500);
    // The 3 stretches the height to 30, and 7, 8 is the offset. The position (500, 500) is ignored
    // while the matrix is set but not lost, as clearing the matrix shows.
    q->setTransformationMatrix(Matrix{1, 0, 0, 3, 7, 8});
    expectRect(q->getBounds(nullptr), 7, 8, 10, 30);
    q->setTransformationMatrix(std::nullopt);
    expectRect(q->getBounds(nullptr), 500, 500, 10, 10);
}

TEST(DisplayTree, ClipRectBoundsTheContainer) {
    auto s = Sprite::create();
    s->addChild(Quad::create(100, 100));
    s->setClipRect(Rect{10, 10, 20, 30});
    expectRect(s->getBounds(s.get()), 10, 10, 20, 30);
}

TEST(DisplayTree, AlphaIsClampedOnStore) {
    auto q = Quad::create(1, 1);
    q->setAlpha(1.7f);
    EXPECT_EQ(q->alpha(), 1.0f);
    q->setAlpha(-0.2f);
    EXPECT_EQ(q->alpha(), 0.0f);
}

TEST(DisplayTree, ChildIndexOperations) {
    auto s = Sprite::create();
    auto a = Quad::create(1, 1), b = Quad::create(1, 1), c = Quad::create(1, 1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    s->addChild(a);
    s->addChild(b);
    s->addChildAt(c, 0);  // c a b
    EXPECT_EQ(s->getChildIndex(c.get()), 0);
    EXPECT_EQ(s->getChildByName("b"), b);
    EXPECT_TRUE(s->setChildIndex(c.get(), 2));  // a b c
    EXPECT_EQ(s->getChildAt(2), c);
    EXPECT_FALSE(s->setChildIndex(c.get(), 3));  // out of range: refused, nothing moves
    // A quad that is not a child is refused too. The temporary lives to the end of the statement,
    // so its raw pointer holds for the call.
    EXPECT_FALSE(s->setChildIndex(Quad::create(1, 1).get(), 0));
    EXPECT_EQ(s->getChildAt(2), c);
    // With three children, index 9 is refused with null; it is not cut down to the end of the
    // list.
    EXPECT_EQ(s->addChildAt(Quad::create(1, 1), 9), nullptr);
    EXPECT_TRUE(s->swapChildren(a.get(), c.get()));  // c b a
    EXPECT_EQ(s->getChildAt(0), c);

    // Adding a child of this sprite again moves it to the top; adding it elsewhere moves it there.
    s->addChild(c);  // b a c
    EXPECT_EQ(s->getChildIndex(c.get()), 2);
    EXPECT_EQ(s->numChildren(), 3);
    auto other = Sprite::create();
    other->addChild(b);
    EXPECT_EQ(b->parent(), other.get());
    EXPECT_EQ(s->numChildren(), 2);

    // No cycles.
    other->addChild(s);
    // s was just put into other, so taking other in would make each the ancestor of the other.
    EXPECT_EQ(s->addChild(other), nullptr);
    EXPECT_EQ(s->addChild(s), nullptr);

    EXPECT_EQ(s->removeChild(b), nullptr);  // not a child here
    // b has moved to other, which leaves a and c here, so index 0 is a.
    EXPECT_EQ(s->removeChildAt(0), a);
    EXPECT_EQ(a->parent(), nullptr);
    s->removeChildren();
    EXPECT_EQ(s->numChildren(), 0);
}

TEST(DisplayTree, StageEventsReachTheWholeSubtree) {
    auto stage = std::make_shared<Stage>();
    auto branch = Sprite::create();
    auto leaf = Quad::create(1, 1);
    auto inner = Sprite::create();
    branch->addChild(inner);
    inner->addChild(leaf);
    std::vector<std::string> log;
    for (auto* o : std::vector<DisplayObject*>{branch.get(), inner.get(), leaf.get()}) {
        o->addEventListener(events::AddedToStage, [&log, o](Event&) { (void)o; log.push_back("in"); });
        o->addEventListener(events::RemovedFromStage, [&log](Event&) { log.push_back("out"); });
    }
    int addedBubbles = 0;
    // Added bubbles up from the object that was added, so the stage hears it once, with the branch
    // as target. AddedToStage is instead sent to each of the three objects, which gives the three
    // log entries.
    stage->addEventListener(events::Added, [&](Event& e) {
        ++addedBubbles;
        EXPECT_EQ(e.target(), branch.get());
    });
    stage->addChild(branch);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(addedBubbles, 1);
    EXPECT_EQ(leaf->stage(), stage.get());

    log.clear();
    branch->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"out", "out", "out"}));
    EXPECT_EQ(leaf->stage(), nullptr);

    // Off stage, nothing is told about the stage.
    log.clear();
    auto loose = Sprite::create();
    loose->addChild(branch);
    EXPECT_TRUE(log.empty());
}

TEST(DisplayTree, DisposeDetachesAndKeepsHeldObjectsValid) {
    auto root = Sprite::create();
    auto s = Sprite::create();
    auto kept = Quad::create(5, 5);
    root->addChild(s);
    s->addChild(kept);
    int calls = 0;
    kept->addEventListener("ping", [&](Event&) { ++calls; });
    // Disposal goes down the tree: kept is disposed as well, though the test still holds it, and
    // loses its listeners, so the ping below goes unheard.
    s->dispose();
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_TRUE(kept->isDisposed());
    kept->dispatchEventWith("ping");
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(kept->width(), 5, 1e-4);  // still a usable object
}

TEST(DisplayTree, ImageTakesTextureSizeAndSwapRereadsIt) {
    auto big = Texture::fromPixels(8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 255));
    // A region of big, 3 wide and 2 high; the image must take its size from the region, not from
    // the whole texture.
    auto small = Texture::fromTexture(big, Rect{2, 0, 3, 2});
    auto img = Image::create(big);
    EXPECT_EQ(img->width(), 8);
    EXPECT_EQ(img->height(), 4);
    img->setTexture(small);
    EXPECT_EQ(img->width(), 3);
    EXPECT_EQ(img->height(), 2);
    img->setTexture(nullptr);
    EXPECT_EQ(img->width(), 0);
    // Against a height of 0 there is no finite scale that gives 96, so the setter has to cope with
    // the division.
    img->setHeight(96);  // nothing to scale: stays 0 and never fails
    EXPECT_EQ(img->height(), 0);
}

TEST(DisplayTree, EventListenersMayRemoveThemselvesWhileRunning) {
    EventDispatcher d;
    int a = 0, b = 0;
    ListenerId ida = 0;
    ida = d.addEventListener("e", [&](Event&) {
        ++a;
        // The callback goes on using its captures on the next line, so the dispatcher must keep it
        // alive until it returns, even though it is no longer registered.
        d.removeEventListener(ida);
        d.addEventListener("e", [&](Event&) { ++b; });  // hears the next one only
    });
    d.dispatchEventWith("e");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    d.dispatchEventWith("e");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(DisplayTree, DisposeThroughARawPointerWhenOnlyTheParentHoldsIt) {
    auto root = Sprite::create();
    DisplayObject* raw = nullptr;
    {
        auto q = Quad::create(1, 1);
        raw = q.get();
        // When the block ends q is gone, and root is the only owner left.
        root->addChild(q);
    }
    // Runs in the middle of the disposal and empties root as well, so the parent's reference is
    // gone while dispose is still working. The listener holds its own copy of the pointer to root.
    raw->addEventListener(events::Removed, [root](Event&) { root->removeChildren(); });
    raw->dispose();  // the parent held the only reference: it must survive its own dispose
    EXPECT_EQ(root->numChildren(), 0);
}
