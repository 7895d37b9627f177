/*
 * Feeds hand-made touches to a PolledTouchHandler and checks which callbacks it makes, and in
 * which order. The frame helper puts a touch and its phase into the MainData globals, polls the
 * probe once and clears both again, so that touch is seen by a single poll. The probe writes its
 * callbacks into a log, and idle polls let the click window counted in clickNum run down.
 */
#include "ui/PolledTouchHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "engine/Quad.h"
#include "engine/TouchEvent.h"
#include "support/UiTestEnv.h"

namespace {

// The handler alone, as a node other than the drag nodes holds it: no backdrop exception, closed
// when its owner says so, drag off until asked.
class Probe : public PolledTouchHandler {
public:
    Probe() : PolledTouchHandler(false, false, false) {}
    std::vector<std::string> log;

protected:
    void onClickHandler() override { log.push_back("tap"); }
    void onDoubleClickHandler() override { log.push_back("double"); }
    void onBeginClick() override { log.push_back("down"); }
    void followTouch() override { log.push_back("move"); }
    void stopDrag() override {
        // This replaces the base's stopDrag without calling it, so the probe has to drop hasDrag
        // itself.
        log.push_back("end");
        hasDrag = false;
    }
};

class PolledTouchHandlerTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        MainData::isPlaying = false;
        target = engine::Quad::create(10, 10, 0);
    }
    // This frame's polled touch: began, moved or ended on an object of that name.
    void frame(const std::string& phase, const std::string& on, bool open = true) {
        target->setName(on);
        auto t = std::make_shared<engine::Touch>();
        t->target = target;
        MainData::touch = t;
        MainData::touchPhase = phase;
        probe.pollTouch("unit", open);
        MainData::touch.reset();
        MainData::touchPhase = "";
    }
    void idle(int frames) {
        for (int i = 0; i < frames; ++i) probe.pollTouch("unit");
    }
    std::shared_ptr<engine::Quad> target;
    Probe probe;
};

}  // namespace

TEST_F(PolledTouchHandlerTest, ClosedFramesNeitherReactNorOpenTheWindowButCountItDown) {
    frame("ended", "unit", false);
    EXPECT_TRUE(probe.log.empty());
    EXPECT_EQ(probe.clickNum, 0);

    frame("ended", "unit");
    EXPECT_EQ(probe.clickNum, 29);
    frame("ended", "unit", false);
    EXPECT_EQ(probe.clickNum, 28);
    // The window stands at 28 here, so 28 empty polls bring it to 0 and the next release logs a
    // second "tap" instead of a "double".
    idle(28);
    frame("ended", "unit");
    EXPECT_EQ(probe.log, (std::vector<std::string>{"tap", "tap"}));
}

TEST_F(PolledTouchHandlerTest, DragStartsOnlyWhenAllowedAndTheReleaseTapsBeforeItEnds) {
    frame("began", "unit");
    frame("moved", "unit");
    frame("ended", "unit");
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down", "tap"}));

    probe.log.clear();
    probe.canDrag = true;
    // Waits out the click window opened by the release above; otherwise the next release could
    // count as a double tap.
    idle(30);
    frame("began", "unit");
    frame("moved", "unit");
    EXPECT_TRUE(probe.hasDrag);
    frame("ended", "unit");
    EXPECT_EQ(probe.log, (std::vector<std::string>{"down", "move", "tap", "end"}));
}

TEST_F(PolledTouchHandlerTest, WithoutTheBackdropExceptionABackdropNamedLikeTheNodeCounts) {
    frame("ended", "baseBackground");
    EXPECT_TRUE(probe.log.empty());  // another name
    // The frame helper polls as "unit", so this poll is written out to give the node the
    // backdrop's own name.
    Probe backdrop;
    target->setName("baseBackground");
    auto t = std::make_shared<engine::Touch>();
    t->target = target;
    MainData::touch = t;
    MainData::touchPhase = "ended";
    backdrop.pollTouch("baseBackground");
    EXPECT_EQ(backdrop.log, std::vector<std::string>{"tap"});
}
