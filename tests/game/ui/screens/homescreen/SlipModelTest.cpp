#include "ui/screens/homescreen/SlipModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "engine/Quad.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "ui/screens/GameScreen.h"

namespace {

// A drag node whose hooks write what ran into a log; its touch area is a 100 x 100 quad of its name.
class LoggedSlip : public SlipModel {
public:
    LoggedSlip(const std::string& n, float x, float y) {
        name = n;
        auto pad = engine::Quad::create(100, 100, 0x336699);
        pad->setName(n);
        container->addChild(pad);
        setX(static_cast<int>(x));
        setY(static_cast<int>(y));
    }
    std::vector<std::string> log;
    int slithers = 0;
    int countdown() const { return clickNum; }

protected:
    void onClickHandler() override { log.push_back("tap"); }
    void onDoubleClickHandler() override { log.push_back("double"); }
    void onBeginClick() override { log.push_back("down"); }
    void followTouch() override { log.push_back("move"); }
    void stopDrag() override { log.push_back("end"); }
    void onSlither() override { ++slithers; }
};

class SlipModelTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        MainData::isPlaying = false;
    }
    std::shared_ptr<LoggedSlip> node(const std::string& n, float x = 100, float y = 100) {
        auto s = std::make_shared<LoggedSlip>(n, x, y);
        screen()->addChild(s);
        return s;
    }
    // The taps of a log, without the touch-down and drag-end entries every touch brings.
    static std::vector<std::string> taps(const std::vector<std::string>& log) {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e == "tap" || e == "double") out.push_back(e);
        return out;
    }
};

}  // namespace

// Releases `gap` frames apart: within 29 frames of the first the second is a double tap, from 30 on a
// fresh tap; a third quick release after a double tap is a fresh tap again.
TEST_F(SlipModelTest, TheDoubleTapWindowIsTheTwentyNineFramesAfterATap) {
    struct Case {
        std::vector<int> gaps;  // frames from each release to the next
        std::vector<std::string> taps;
    };
    const Case cases[] = {
        {{10}, {"tap", "double"}},
        {{2}, {"tap", "double"}},
        {{29}, {"tap", "double"}},
        {{30}, {"tap", "tap"}},
        {{45}, {"tap", "tap"}},
        {{4, 4}, {"tap", "double", "tap"}},
        {{4, 4, 4}, {"tap", "double", "tap", "double"}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(round));
        auto s = node("pad" + std::to_string(round++));
        stage().tap({150, 150});
        for (int gap : c.gaps) {
            stage().press({150, 150});
            stage().runFrames(gap - 2);
            stage().release({150, 150});
        }
        EXPECT_EQ(taps(s->log), c.taps);
        stage().runFrames(40);
        s->die = true;
        stage().runFrames(1);
    }
}

TEST_F(SlipModelTest, EveryTouchEndReportsItsDragEndAfterTheTapHooks) {
    auto s = node("pad");
    stage().press({150, 150});
    stage().move({160, 150});
    stage().move({400, 600});  // off the node: the touch still belongs to it
    stage().release({400, 600});
    EXPECT_EQ(s->log, (std::vector<std::string>{"down", "move", "move", "tap", "end"}));

    // Dragging switched off: moves report nothing, the release still taps and ends.
    s->log.clear();
    s->canDrag = false;
    stage().runFrames(40);
    stage().press({150, 150});
    stage().move({170, 150});
    stage().release({170, 150});
    EXPECT_EQ(s->log, (std::vector<std::string>{"down", "tap", "end"}));
}

TEST_F(SlipModelTest, ATouchThatBeganElsewhereIsNeverTheNodes) {
    auto s = node("pad");
    node("other", 300, 100);
    stage().press({350, 150});
    stage().move({150, 150});
    stage().release({150, 150});
    EXPECT_TRUE(s->log.empty());
}

TEST_F(SlipModelTest, TheHomeBackdropNeverReacts) {
    auto s = node("baseBackground");
    stage().press({150, 150});
    stage().move({160, 150});
    stage().release({160, 150});
    EXPECT_TRUE(s->log.empty());
    EXPECT_EQ(s->countdown(), 0);
}

TEST_F(SlipModelTest, WhileABattleAnimationPlaysTheNodeIsInertButItsWindowCountsDown) {
    auto s = node("pad");
    stage().tap({150, 150});
    ASSERT_EQ(taps(s->log), std::vector<std::string>{"tap"});
    EXPECT_EQ(s->countdown(), 29);

    MainData::isPlaying = true;
    const int slithers = s->slithers;
    stage().press({150, 150});
    stage().move({170, 150});
    stage().release({170, 150});
    EXPECT_EQ(s->log, (std::vector<std::string>{"down", "tap", "end"}));  // nothing new
    EXPECT_EQ(s->countdown(), 26);
    stage().runFrames(30);
    EXPECT_EQ(s->countdown(), 0);
    EXPECT_EQ(s->slithers, slithers + 33);

    // The window shut meanwhile: the next release is a tap, not a double tap.
    MainData::isPlaying = false;
    stage().tap({150, 150});
    EXPECT_EQ(taps(s->log), (std::vector<std::string>{"tap", "tap"}));
}

TEST_F(SlipModelTest, TheTouchIsLeftForTheNodesUpdatedAfterIt) {
    auto s = node("pad");
    std::string seen;
    stage().app().setFrameRoutine([&] {
        screen()->update();
        seen = MainData::touchPhase;
        MainData::touchPhase = "";
        MainData::touch.reset();
    });
    stage().press({150, 150});
    EXPECT_EQ(seen, "began");
    stage().release({150, 150});
    EXPECT_EQ(seen, "ended");
}
