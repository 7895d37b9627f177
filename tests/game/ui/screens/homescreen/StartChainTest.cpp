/*
 * Drives a StartChain with steps that only record themselves, and checks how the chain shares the
 * global MainData::isTimeDelayed with the rest of the game. A step whose test holds acts and hands
 * over an Ends; the harness keeps it, and the test later calls end() or goOn() on it as a dialog
 * would. Between the act and that answer a case can change the latch, the owner or the chain
 * itself. Because the latch is global, the fixture clears it around each test.
 */
#include "ui/screens/homescreen/StartChain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MainData.h"

namespace {

// Three steps before a last one; each case says which tests hold and how the acting step ends.
struct Harness {
    // Index i answers the test of step i, read at the moment the chain asks. With all three false
    // the chain runs straight to "start".
    std::vector<bool> holds = {false, false, false};
    // Steps that are passed over leave no entry, so this shows both the order and the gaps.
    std::vector<std::string> acted;
    // One Ends for each step that acted, in acting order and not by step number: with steps 0 and
    // 2 holding, step 2's is pending[1]. The last step adds none.
    std::vector<StartChain::Ends> pending;
    bool started = false;
    // False stands for an owner that has gone while the chain object still exists.
    bool alive = true;
    // Read once in make(), so a case must set it before that call.
    StartChain::Latch latch = StartChain::Latch::Held;

    // The lambdas capture this, so the harness must stay in place and outlive every call into the
    // chain or a kept Ends.
    std::shared_ptr<StartChain> make() {
        std::vector<StartChain::Step> steps;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "step" + std::to_string(i);
            steps.push_back({name, [this, i] { return holds[static_cast<size_t>(i)]; },
                             [this, name](const StartChain::Ends& ends) {
                                 acted.push_back(name);
                                 // Keeping a copy leaves the step open after its action returns,
                                 // until the test answers.
                                 pending.push_back(ends);
                             }});
        }
        // No test, so it acts whenever it is reached. It ignores its Ends, which leaves the latch
        // held and acting() at "start".
        steps.push_back({"start", nullptr, [this](const StartChain::Ends&) {
                             started = true;
                             acted.push_back("start");
                         }});
        return StartChain::create(std::move(steps), [this] { return alive; }, latch);
    }
};

class StartChainTest : public testing::Test {
protected:
    void SetUp() override { MainData::isTimeDelayed = false; }
    void TearDown() override { MainData::isTimeDelayed = false; }
};

TEST_F(StartChainTest, EachStepStopsOffersOrPassesWithTheLatchHeldOnlyWhileTheChainRuns) {
    enum class How { Stop, OfferSuccess, OfferCancel, PurchaseReleasedThenSuccess };
    struct Case {
        const char* name;
        int step;
        How how;
        bool startsBattle;
    };
    const Case cases[] = {
        {"a stop ends the chain", 1, How::Stop, false},
        {"an offer's cancel ends it", 0, How::OfferCancel, false},
        {"an offer's success goes on", 2, How::OfferSuccess, true},
        {"a purchase that released the latch on its success", 1, How::PurchaseReleasedThenSuccess, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Just this step holds, so the earlier ones are passed: with step 2 the first to act is
        // "step2", and pending still has one entry.
        h.holds[static_cast<size_t>(c.step)] = true;
        auto chain = h.make();
        ASSERT_TRUE(chain->start());
        EXPECT_TRUE(MainData::isTimeDelayed);
        ASSERT_EQ(h.pending.size(), 1u);
        EXPECT_EQ(chain->acting(), "step" + std::to_string(c.step));
        // While the step's dialog is open no second chain begins.
        EXPECT_FALSE(chain->start());
        switch (c.how) {
            case How::Stop:
            // A stop and a cancel both answer through end(), so the chain cannot tell them apart.
            case How::OfferCancel: h.pending[0].end(); break;
            case How::OfferSuccess: h.pending[0].goOn(); break;
            case How::PurchaseReleasedThenSuccess:
                MainData::isTimeDelayed = false;
                // The chain takes the latch again before it goes on, so the last step finds it held.
                h.pending[0].goOn();
                break;
        }
        EXPECT_EQ(h.started, c.startsBattle);
        if (!c.startsBattle) {
            EXPECT_FALSE(MainData::isTimeDelayed);
            EXPECT_EQ(chain->acting(), "");
        } else {
            EXPECT_TRUE(MainData::isTimeDelayed);  // the start releases it itself
            EXPECT_EQ(chain->acting(), "start");
        }
        // The harness's last step does not release the latch; left held, it would make the next
        // case's start() fail.
        MainData::isTimeDelayed = false;
    }
}

TEST_F(StartChainTest, StepsWhoseTestsDoNotHoldArePassedInOrder) {
    Harness h;
    h.holds = {true, false, true};
    auto chain = h.make();
    chain->start();
    h.pending[0].goOn();
    // This entry exists because the first goOn() already ran on to step 2 before returning.
    h.pending[1].goOn();
    EXPECT_EQ(h.acted, (std::vector<std::string>{"step0", "step2", "start"}));
}

TEST_F(StartChainTest, AHeldLatchRefusesTheStart) {
    Harness h;
    auto chain = h.make();
    // No step holds here, so a start that was not refused would show up as "start" in acted.
    MainData::isTimeDelayed = true;
    EXPECT_FALSE(chain->start());
    EXPECT_TRUE(h.acted.empty());
}

TEST_F(StartChainTest, EndsAnswerOnceAndNeverStrandTheLatch) {
    {
        SCOPED_TRACE("a second goOn of one offer does not run the chain twice");
        Harness h;
        h.holds[0] = true;
        auto chain = h.make();
        chain->start();
        h.pending[0].goOn();
        // An Ends is spent by its first answer; if this one counted, "start" would be listed
        // twice.
        h.pending[0].goOn();
        EXPECT_EQ(h.acted, (std::vector<std::string>{"step0", "start"}));
        MainData::isTimeDelayed = false;
    }
    {
        SCOPED_TRACE("the owner has gone: the success releases the latch");
        Harness h;
        h.holds[0] = true;
        auto chain = h.make();
        chain->start();
        h.alive = false;
        h.pending[0].goOn();
        EXPECT_FALSE(h.started);
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    {
        SCOPED_TRACE("the chain itself has gone");
        Harness h;
        h.holds[0] = true;
        auto chain = h.make();
        chain->start();
        // The copy is answered after the test has dropped its chain, and must still clear the
        // latch.
        auto ends = h.pending[0];
        chain.reset();
        ends.goOn();
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
    {
        SCOPED_TRACE("an old run's success leaves a newer run's latch alone");
        Harness h;
        h.holds[0] = true;
        auto chain = h.make();
        chain->start();
        auto old = h.pending[0];
        // A purchase's cancel released the latch on its own, without ending the step.
        MainData::isTimeDelayed = false;
        // The latch decides whether a run may begin, not the unanswered step: step 0 acts again
        // and its new Ends is pending[1].
        ASSERT_TRUE(chain->start());
        old.goOn();
        EXPECT_TRUE(MainData::isTimeDelayed);
        EXPECT_FALSE(h.started);
        h.pending[1].end();
        EXPECT_FALSE(MainData::isTimeDelayed);
    }
}

}  // namespace

TEST_F(StartChainTest, AChainThatLeavesTheLatchNeitherTestsTakesNorReleasesIt) {
    // Both values are needed: a chain that took the latch would show when it is clear, one that
    // tested or released it when it is held.
    for (bool heldElsewhere : {false, true}) {
        SCOPED_TRACE(heldElsewhere ? "held elsewhere" : "clear");
        const auto expectLatch = [&] { EXPECT_EQ(MainData::isTimeDelayed, heldElsewhere); };
        {
            SCOPED_TRACE("an offer's success goes on to the start");
            MainData::isTimeDelayed = heldElsewhere;
            Harness h;
            h.latch = StartChain::Latch::Left;
            h.holds = {true, false, true};
            auto chain = h.make();
            ASSERT_TRUE(chain->start());
            expectLatch();
            // A purchase may set or clear the latch on its own; the chain leaves it as it finds it.
            h.pending[0].goOn();
            expectLatch();
            h.pending[1].goOn();
            expectLatch();
            EXPECT_EQ(h.acted, (std::vector<std::string>{"step0", "step2", "start"}));
        }
        {
            SCOPED_TRACE("a cancel, an owner gone, the chain passed through");
            MainData::isTimeDelayed = heldElsewhere;
            Harness h;
            h.latch = StartChain::Latch::Left;
            h.holds = {true, true, false};
            auto chain = h.make();
            chain->start();
            h.pending[0].end();
            expectLatch();
            EXPECT_EQ(chain->acting(), "");
            chain->start();
            h.alive = false;
            // pending[1] is step 0 again, from the second run. Step 1 holds too but does not act,
            // as the owner is gone.
            h.pending[1].goOn();
            expectLatch();
            EXPECT_FALSE(h.started);
        }
    }
}
