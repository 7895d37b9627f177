/*
 * Checks the overlay that the guide steps share, and the dispatcher that puts it up. Part of the
 * tests write MainData::newbieType and let the dispatcher build a step, which shows when a request
 * is shown, dropped or refused. The others place a small counting step straight on the screen to
 * look at the mask: bands around a hole, with an optional touch quad over it. Touches then go
 * through the stage, and counters on the step and on a window button beneath tell who received
 * them. An overlay is taken down by its die flag, which acts on the next frame.
 */
#include "ui/newbie/NewbieBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "manager/R.h"
#include "support/NewbieTestEnv.h"
#include "ui/UIButton.h"
#include "ui/screens/homescreen/BaseWindow.h"
#include "ui/newbie/MissionEntryway.h"
#include "ui/newbie/MissionSelect.h"

namespace {

using testing_support::NewbieTestEnv;

// A step of one hole that counts its calls.
class CountingStep : public NewbieBase {
public:
    // canClickRect decides whether a touch quad is laid over the hole. It is set here, before the
    // step reaches the screen, because the mask is built from init().
    explicit CountingStep(engine::Rect hole, bool quad = true) : hole_(hole) { canClickRect = quad; }
    // The order counts: a hole registered before rendType is TYPE_REND would be ignored, and
    // show() comes last so that the hole and its handler are already in place.
    void init() override {
        rendType = TYPE_REND;
        registerClickRect(hole_);
        registerClickHandler([this] { ++clicks; });
        show();
    }
    void onMoveHandler() override { ++moves; }
    void onEndHandler() override { ++ends; }
    int clicks = 0, moves = 0, ends = 0;

private:
    engine::Rect hole_;
};

class NewbieBaseTest : public NewbieTestEnv {
protected:
    void SetUp() override {
        NewbieTestEnv::SetUp();
        // The state is written before home is opened, so home comes up on the window that the
        // probe button is later added to.
        MainData::setWStatus(R::WINDOW_STATUS_HOME);
        openHome();
    }
    // Adds the step to the current screen directly, past the dispatcher and newbieType. Its mask
    // can be read at once, with no frame in between.
    std::shared_ptr<CountingStep> place(engine::Rect hole, bool quad = true) {
        auto step = std::make_shared<CountingStep>(hole, quad);
        game().currentScreen->addChild(step);
        return step;
    }
    // A button of the window layer at that rectangle, counting its taps.
    std::shared_ptr<UIButton> windowButton(engine::Rect r, int* taps) {
        auto button = std::make_shared<UIButton>();
        button->name = "probeButton";
        auto face = engine::Quad::create(r.width, r.height, 0x00FF00);
        face->setName("probeButton");
        face->setPosition(r.x, r.y);
        button->container->addChild(face);
        // The lambda keeps the caller's raw pointer, so the counter has to outlive the button's
        // last touch.
        button->clickHandler = [taps] { ++*taps; };
        home()->currentWindow->addChild(button);
        return button;
    }
    // Keeps the order of the mask parts: top, left, right and bottom band, then the touch quad.
    // The comparisons below depend on it.
    static std::vector<engine::Rect> rects(const NewbieBase& step) {
        std::vector<engine::Rect> out;
        for (const auto& q : step.maskParts()) out.push_back({q->x(), q->y(), q->width(), q->height()});
        return out;
    }
};

struct TestProbe : NewbieAction {
    std::vector<int> built;
    // Records each type that gets as far as being built, then lets the real dispatcher build it,
    // so refused requests leave no entry.
    std::shared_ptr<NewbieBase> createStep(int type) override {
        built.push_back(type);
        return NewbieAction::createStep(type);
    }
};

TEST_F(NewbieBaseTest, OneOverlayAtATimeAndTheLastWriteWins) {
    raise(R::NEWBIE_MISSION_ENTRYWAY);
    ASSERT_TRUE(std::dynamic_pointer_cast<MissionEntryway>(overlay()));
    raise(R::NEWBIE_MISSION_SELECT);
    EXPECT_TRUE(std::dynamic_pointer_cast<MissionEntryway>(overlay())) << "dropped while one stands";
    // The request is used up even though it was dropped, so it cannot appear once the standing
    // overlay has gone.
    EXPECT_EQ(MainData::newbieType, 0);
    overlay()->die = true;
    frames(1);
    ASSERT_EQ(overlay(), nullptr);
    // Two writes before the dispatcher runs: only the later one is shown, and it is not kept.
    MainData::newbieType = R::NEWBIE_MISSION_ENTRYWAY;
    MainData::newbieType = R::NEWBIE_MISSION_SELECT;
    frames(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<MissionSelect>(overlay()));
}

TEST_F(NewbieBaseTest, AfterTheSkipButtonOnlyTheScriptedBattleIsStillDispatched) {
    auto probe = std::make_unique<TestProbe>();
    // Ownership moves to the dispatcher on the next line; this raw pointer stays valid as long as
    // that dispatcher is kept.
    auto* seen = probe.get();
    dispatcher = std::move(probe);
    raise(R::NEWBIE_MISSION_ENTRYWAY);
    ASSERT_TRUE(overlay());
    // Put down on the skip button nothing happens; lifted there the overlay goes for the sign-in.
    auto skip = stage().find(std::string(NewbieBase::kSkipName));
    ASSERT_TRUE(skip);
    const auto p = testing_support::TestStage::centreOf(*skip);
    stage().press(p);
    EXPECT_TRUE(overlay());
    stage().release(p);
    frames(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(NewbieBase::outoGuide);
    for (int step = 1; step <= 13; ++step) raise(step);
    // The first entry dates from before the skip. Of the thirteen requests after it only the
    // battle step was built.
    EXPECT_EQ(seen->built, (std::vector<int>{R::NEWBIE_MISSION_ENTRYWAY, R::NEWBIE_BATTLE_OPERATION}));
}

TEST_F(NewbieBaseTest, TheBandsCoverAllButTheHole) {
    auto inner = place({88, 477, 120, 160});
    frames(1);
    // On a 640 by 960 screen the right band starts at 88 + 120 = 208 and is 640 - 208 = 432 wide;
    // the bottom band starts at 477 + 160 = 637 and is 960 - 637 = 323 high.
    EXPECT_EQ(rects(*inner), (std::vector<engine::Rect>{{0, 0, 640, 477},
                                                        {0, 477, 88, 160},
                                                        {208, 477, 432, 160},
                                                        {0, 637, 640, 323},
                                                        {88, 477, 120, 160}}));
    EXPECT_FLOAT_EQ(inner->maskParts()[0]->alpha(), 0.6f);
    EXPECT_EQ(inner->holeQuad()->name(), NewbieBase::kName);
    inner->die = true;
    frames(1);
    // A hole on the top-left edge leaves no top and no left band.
    auto edge = place({0, 0, 100, 50});
    // Bands of no size are left out, so the list is shorter: right band from 100, 540 wide, bottom
    // band from 50, 910 high, then the quad.
    EXPECT_EQ(rects(*edge), (std::vector<engine::Rect>{{100, 0, 540, 50}, {0, 50, 640, 910}, {0, 0, 100, 50}}));
    // Beneath everything else of the overlay: the skip button stays on top.
    for (const auto& part : edge->maskParts())
        EXPECT_LT(edge->container->getChildIndex(part.get()), edge->container->getChildIndex(edge->outBtn->container.get()));
}

TEST_F(NewbieBaseTest, TheHoleActsOnTouchDownAndABandSwallowsTheRest) {
    int windowTaps = 0;
    windowButton({300, 300, 100, 100}, &windowTaps);
    auto step = place({300, 300, 100, 100});
    stage().press({350, 350});
    EXPECT_EQ(step->clicks, 1) << "on touch-down, without waiting for the finger";
    stage().move({360, 340});
    stage().move({700, 700});  // outside the hole, still the touch that began there
    stage().release({700, 700});
    EXPECT_EQ(step->clicks, 1);
    // Both moves count, including the one outside the hole, since the touch belongs to the quad it
    // began on until it is released.
    EXPECT_EQ(step->moves, 2);
    EXPECT_EQ(step->ends, 1);
    EXPECT_EQ(windowTaps, 0) << "the control under the hole never sees the touch";
    // Outside the hole: a band takes it, neither the step nor the window reacts.
    stage().tap({100, 100});
    // Both points lie above y 300, so it is the top band that takes them; the second is straight
    // above the hole.
    stage().tap({350, 250});
    EXPECT_EQ(step->clicks, 1);
    EXPECT_EQ(windowTaps, 0);
}

TEST_F(NewbieBaseTest, WithoutTheTouchQuadTheWindowTakesTheHolesTouches) {
    int windowTaps = 0;
    windowButton({300, 300, 100, 100}, &windowTaps);
    auto step = place({300, 300, 100, 100}, false);
    EXPECT_EQ(step->holeQuad(), nullptr);
    // Four bands and no fifth part, as the touch quad was not built.
    EXPECT_EQ(step->maskParts().size(), 4u);
    stage().tap({350, 350});
    EXPECT_EQ(windowTaps, 1);
    EXPECT_EQ(step->clicks, 0);
    stage().tap({100, 100});
    EXPECT_EQ(windowTaps, 1);
}

TEST_F(NewbieBaseTest, ReRegisteringMovesTheHoleAndClearingOpensTheScreen) {
    auto step = place({300, 300, 100, 100});
    // Drops both the rectangle and the tap handler. Only the rectangle is registered again below,
    // so the new hole has nothing to call.
    step->clearRegister();
    step->registerClickRect({0, 800, 640, 160});
    step->maskAlpha = 0.5f;
    // The new rectangle and alpha show only once the mask is rebuilt here.
    step->resetClickRect();
    // The hole spans the full width and ends at 800 + 160 = 960, so only the top band and the quad
    // remain.
    EXPECT_EQ(rects(*step), (std::vector<engine::Rect>{{0, 0, 640, 800}, {0, 800, 640, 160}}));
    EXPECT_FLOAT_EQ(step->maskParts()[0]->alpha(), 0.5f);
    stage().press({320, 880});
    EXPECT_EQ(step->clicks, 0) << "the tap was cleared with the registration";
    stage().release({320, 880});
    step->clearRegister();
    step->resetClickRect();
    EXPECT_TRUE(step->maskParts().empty());
    // A step that never took TYPE_REND registers nothing and builds no mask.
    step->rendType = NewbieBase::TYPE_HIDE;
    // clickRect is already empty from the clear above, so a value found there could come only from
    // this call.
    step->registerClickRect({0, 0, 10, 10});
    EXPECT_FALSE(step->clickRect);
}

}  // namespace
