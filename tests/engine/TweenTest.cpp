/*
 * Drives tweens and delayed calls through a Juggler in fixed steps of a sixtieth of a second and
 * checks values and callback order at chosen frames. A tween is given its properties and options
 * first and moves only when advanceTime() runs, so 15 steps stand for 0.25 s. Start values are
 * read when the tween starts, not when it is set up. The juggler drops a completed tween and
 * starts the one chained to it. TweenFilter curves reshape the progress or add to the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ColorMatrixFilter.h"
#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/TweenFilter.h"

using namespace engine;

namespace {
constexpr double kStep = 1.0 / 60.0;
// Takes small steps rather than one jump; their rounding adds up, which is why many checks allow a
// tolerance.
void frames(Juggler& j, int n) {
    for (int i = 0; i < n; ++i) j.advanceTime(kStep);
}
}  // namespace

TEST(Tween, ValuesAtGivenTimesForTheTransitions) {
    // The cubic rows can be worked out by hand: easeIn at 0.25 is 0.25^3 = 0.015625, so 1.5625;
    // easeOut is 1 - 0.75^3 = 0.578125. easeInOut runs easeIn at double speed over half the range:
    // 0.5^3 / 2 = 0.0625. The back curve passes 100 before it settles.
    struct Case {
        const char* name;
        float quarter, half, threeQuarters;
    };
    // Values of a 0 -> 100 tween over 1 s, at 0.25, 0.5 and 0.75 s.
    const Case cases[] = {
        {"linear", 25, 50, 75},
        {"easeIn", 1.5625f, 12.5f, 42.1875f},
        {"easeOut", 57.8125f, 87.5f, 98.4375f},
        {"easeInOut", 6.25f, 50, 93.75f},
        {"easeOutIn", 43.75f, 50, 56.25f},
        {"easeOutBack", 81.74f, 108.77f, 106.41f},
        {"easeOutBounce", 47.27f, 76.56f, 97.27f},
    };
    for (const auto& c : cases) {
        Juggler j;
        auto q = Quad::create(1, 1);
        j.tween(q, 1.0, transitions::byName(c.name))->animate("x", 100);
        frames(j, 15);
        EXPECT_NEAR(q->x(), c.quarter, 0.1) << c.name;
        frames(j, 15);
        EXPECT_NEAR(q->x(), c.half, 0.1) << c.name;
        frames(j, 15);
        EXPECT_NEAR(q->x(), c.threeQuarters, 0.1) << c.name;
        frames(j, 15);
        EXPECT_NEAR(q->x(), 100, 1e-3) << c.name;
        EXPECT_EQ(j.size(), 0u) << c.name;
    }
    // Elastic ends where it should and overshoots on the way.
    EXPECT_FLOAT_EQ(transitions::easeOutElastic(1), 1);
    EXPECT_GT(transitions::easeOutElastic(0.1f), 1);
    EXPECT_LT(transitions::easeInBack(0.2f), 0);
}

TEST(Tween, AllDisplayPropertiesAndStartValuesReadAfterTheDelay) {
    Juggler j;
    auto q = Quad::create(10, 10);
    auto t = j.tween(q, 0.5);
    t->moveTo(100, 200).scaleTo(3).fadeTo(0).rotateTo(1);
    t->setDelay(0.5);
    frames(j, 15);
    EXPECT_EQ(q->x(), 0);
    q->setX(50);  // changed during the delay: the tween starts from here
    frames(j, 15);
    EXPECT_NEAR(q->x(), 50, 1e-3);
    frames(j, 15);
    // Half of the 0.5 s after the delay: x is midway from 50 to 100, y from 0 to 200, the scale
    // from 1 to 3.
    EXPECT_NEAR(q->x(), 75, 1e-3);
    EXPECT_NEAR(q->y(), 100, 1e-3);
    EXPECT_NEAR(q->scaleX(), 2, 1e-4);
    EXPECT_NEAR(q->alpha(), 0.5, 1e-4);
    frames(j, 15);
    EXPECT_NEAR(q->rotation(), 1, 1e-5);
    EXPECT_TRUE(t->isComplete());
}

TEST(Tween, ValueFilterOffsetsValuesAndProgressFilterReshapesProgress) {
    // A swing from x back to x: only the value filter moves it.
    Juggler j;
    auto q = Quad::create(1, 1);
    q->setX(100);
    auto swing = j.tween(q, 0.2);
    // Start and end are both 100, so the tween itself adds nothing; the filter adds 32 * sin(2 *
    // pi * p), which is +32 at p = 0.25 and -32 at 0.75. 0.2 s is 12 frames.
    swing->animate("x", 100).setValueFilter(TweenFilter(TweenFilter::Sine, 32, 1, 0));
    frames(j, 3);  // a quarter
    EXPECT_NEAR(q->x(), 132, 0.01);
    frames(j, 6);  // three quarters
    EXPECT_NEAR(q->x(), 68, 0.01);
    frames(j, 3);
    EXPECT_NEAR(q->x(), 100, 0.01);

    // alpha from 0 to 0 under a bump-shaped value filter and a square-root progress filter: invisible at
    // both ends, clearly visible between.
    auto p = Quad::create(1, 1);
    p->setAlpha(0);
    auto fade = j.tween(p, 1.0);
    // The progress filter runs first and the value filter sees its result. Fed with plain
    // progress, the bump centred on 0.5 would peak at frame 30 instead of 15.
    fade->fadeTo(0)
        .setValueFilter(TweenFilter(TweenFilter::Exponent, 1, 0.5f, 0))
        .setProgressFilter(TweenFilter(TweenFilter::SquareRoot, 1, 0, 0));
    frames(j, 15);  // p = 0.25 -> progress 0.5: the peak
    EXPECT_NEAR(p->alpha(), 1, 0.01);
    frames(j, 45);
    EXPECT_NEAR(p->alpha(), 0, 0.01);

    // A progress filter that keeps both ends changes only the pace.
    auto r = Quad::create(1, 1);
    auto turn = j.tween(r, 1.0);
    turn->animate("x", 100).setProgressFilter(TweenFilter(TweenFilter::Squared, 1, 1, 0));
    frames(j, 30);
    EXPECT_NEAR(r->x(), 25, 0.01);
    frames(j, 30);
    EXPECT_NEAR(r->x(), 100, 0.01);

    // A sine progress filter of half a period goes there and back.
    auto s = Quad::create(1, 1);
    j.tween(s, 1.0)->animate("y", 10).setProgressFilter(TweenFilter(TweenFilter::Sine, 1, 0.5f, 0));
    frames(j, 30);
    EXPECT_NEAR(s->y(), 10, 0.01);
    frames(j, 30);
    // A finished tween keeps the filtered progress, sin(pi) = 0, and is not forced to its end
    // value of 10.
    EXPECT_NEAR(s->y(), 0, 0.01);
}

TEST(TweenFilter, CurvesEvaluatedAlone) {
    // After the kind come the height and, for the sine, the number of cycles while p runs from 0
    // to 1. Half a cycle peaks at p = 0.5 with 336 and returns to 0.
    TweenFilter grow(TweenFilter::Sine, 336, 0.5f, 0);
    TweenFilter wave(TweenFilter::Sine, 80, 1, 0);
    EXPECT_NEAR(grow.logic(0), 0, 1e-3);
    EXPECT_NEAR(grow.logic(0.5f), 336, 1e-3);
    EXPECT_NEAR(grow.logic(1), 0, 1e-3);
    EXPECT_NEAR(wave.logic(0.25f), 80, 1e-3);
    EXPECT_NEAR(wave.logic(0.5f), 0, 1e-3);
    EXPECT_NEAR(wave.logic(0.75f), -80, 1e-3);
    // Bare kind numbers.
    EXPECT_NEAR(TweenFilter(0, 1, 1, 0).logic(0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(TweenFilter(1, 2, 0.5f, 0).logic(0.5f), 2, 1e-6);
    EXPECT_NEAR(TweenFilter(3, 1, 0, 0).logic(0.25f), 0.5f, 1e-6);
    EXPECT_NEAR(TweenFilter(2, 1, 0.5f, 0).logic(0.5f), 1, 1e-6);
}

TEST(Tween, AnimatesAnyFloatThroughGetterAndSetter) {
    Juggler j;
    auto filter = std::make_shared<ColorMatrixFilter>();
    float brightness = 0;
    auto t = std::make_shared<Tween>(filter, 0.5);
    // The getter supplies the start value and the setter takes each step, so the target needs no
    // property of that name.
    t->animate([&] { return brightness; },
               [&, f = filter.get()](float v) {
                   brightness = v;
                   // Cleared first, so that the matrix depends on v alone and not on the steps
                   // before it.
                   f->reset();
                   f->adjustBrightness(v);
               },
               1);
    j.add(t);
    frames(j, 15);
    // Entry 4 is the offset added to red, on a scale of 255: 0.5 * 255 = 127.5.
    EXPECT_NEAR(filter->entry(4), 127.5f, 0.01);
    frames(j, 15);
    EXPECT_NEAR(filter->entry(4), 255, 0.01);
}

TEST(Juggler, SameFrameCallbacksRunInSchedulingOrder) {
    Juggler j;
    std::vector<std::string> order;
    auto q = Quad::create(1, 1);
    j.delayCall([&] { order.push_back("call 0.5"); }, 0.5);
    auto t = j.tween(q, 0.5);
    t->animate("x", 1);
    t->onComplete = [&] { order.push_back("tween 0.5"); };
    frames(j, 10);
    // Scheduled later but due in the same frame: runs after the earlier ones.
    j.delayCall([&] { order.push_back("call 0.333"); }, 20 * kStep);
    j.delayCall([&] { order.push_back("call 0.334"); }, 20 * kStep);
    // 10 + 19 frames is one short of the 30 that 0.5 s takes, so nothing is due yet; the next
    // frame releases the four together.
    frames(j, 19);
    EXPECT_TRUE(order.empty());
    frames(j, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"call 0.5", "tween 0.5", "call 0.333", "call 0.334"}));
}

TEST(Tween, CallbacksReplaceableChainedRepeatAndReverse) {
    Juggler j;
    auto q = Quad::create(1, 1);
    std::vector<std::string> log;
    auto first = j.tween(q, 0.1);
    first->animate("x", 10);
    first->onStart = [&] { log.push_back("start-old"); };
    first->onStart = [&] { log.push_back("start"); };  // replaced before it ran
    first->onComplete = [&] { log.push_back("done-old"); };
    auto second = Tween::create(q, 0.1);
    // Three rounds of 6 frames with the second one reversed: 10 to 0, 0 to 10, 10 to 0. onRepeat
    // runs between rounds, hence twice.
    second->animate("x", 0).setRepeatCount(3).setReverse(true);
    second->onRepeat = [&] { log.push_back("repeat"); };
    second->onComplete = [&] { log.push_back("second"); };
    first->nextTween = second;
    frames(j, 3);
    first->onComplete = [&] { log.push_back("done"); };  // replaced while running
    frames(j, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "done"}));
    EXPECT_NEAR(q->x(), 10, 1e-4);
    EXPECT_TRUE(j.contains(second.get()));
    frames(j, 6);  // first round 10 -> 0
    EXPECT_NEAR(q->x(), 0, 1e-4);
    frames(j, 3);  // reversed round: half way back
    EXPECT_NEAR(q->x(), 5, 1e-4);
    frames(j, 3 + 6);
    EXPECT_NEAR(q->x(), 0, 1e-4);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "done", "repeat", "repeat", "second"}));
    EXPECT_EQ(j.size(), 0u);
}

TEST(Tween, KeepsTargetAliveAndCompletesOffStage) {
    Juggler j;
    std::weak_ptr<Quad> weak;
    bool done = false;
    {
        auto parent = Sprite::create();
        auto q = Quad::create(1, 1);
        weak = q;
        parent->addChild(q);
        auto t = j.tween(q, 0.5);
        t->animate("alpha", 0);
        t->onComplete = [&] { done = true; };
        parent->removeChild(q);
    }
    // The local pointers and the parent are gone, so the tween in the juggler is the last holder.
    EXPECT_FALSE(weak.expired());
    frames(j, 30);
    EXPECT_TRUE(done);
    EXPECT_TRUE(weak.expired());  // let go once finished
}

TEST(Tween, ZeroLengthCompletesOnFirstAdvance) {
    Juggler j;
    auto q = Quad::create(1, 1);
    int done = 0;
    auto t = j.tween(q, 0);
    t->animate("x", 7);
    t->onComplete = [&] { ++done; };
    frames(j, 1);
    EXPECT_EQ(q->x(), 7);
    EXPECT_EQ(done, 1);
}

TEST(Juggler, RemovingTweensOfATargetAndPurging) {
    Juggler j;
    auto a = Quad::create(1, 1), b = Quad::create(1, 1);
    j.tween(a, 1)->animate("x", 10);
    j.tween(a, 1)->animate("y", 10);
    j.tween(b, 1)->animate("x", 10);
    EXPECT_TRUE(j.containsTweens(a.get()));
    j.removeTweens(a.get());
    EXPECT_FALSE(j.containsTweens(a.get()));
    EXPECT_EQ(j.size(), 1u);
    frames(j, 30);
    EXPECT_EQ(a->x(), 0);
    EXPECT_NEAR(b->x(), 5, 1e-4);

    // A callback that purges the juggler stops everything after it in the same frame.
    int later = 0;
    j.delayCall([&] { j.purge(); }, kStep);
    j.delayCall([&] { ++later; }, kStep);
    frames(j, 1);
    EXPECT_EQ(later, 0);
    // Purging also took the tween of b, which was still under way.
    EXPECT_EQ(j.size(), 0u);

    // Refuses double adds; a removed delayed call never fires.
    auto dc = j.delayCall([&] { ++later; }, 0.1);
    EXPECT_FALSE(j.add(dc));
    j.remove(dc.get());
    frames(j, 10);
    EXPECT_EQ(later, 0);
}

TEST(Juggler, RepeatingDelayedCallAndCancel) {
    Juggler j;
    int n = 0;
    auto dc = j.delayCall([&] { ++n; }, 0.1);
    // Zero means without end: 30 frames hold five intervals of 6.
    dc->setRepeatCount(0);
    frames(j, 30);
    EXPECT_EQ(n, 5);
    dc->cancel();
    frames(j, 30);
    EXPECT_EQ(n, 5);
}

TEST(Juggler, FailingCallbackDoesNotStopTheFrame) {
    Juggler j;
    int after = 0;
    j.delayCall([] { throw std::runtime_error("boom"); }, kStep);
    j.delayCall([&] { ++after; }, kStep);
    frames(j, 1);
    // The exception is caught around the single callback, so the next one due in the same frame
    // still runs.
    EXPECT_EQ(after, 1);
}
