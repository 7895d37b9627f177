#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "support/NewbieTestEnv.h"
#include "ui/newbie/Arrow.h"
#include "ui/newbie/DialogueBox.h"
#include "ui/newbie/Direction.h"
#include "ui/newbie/ExplainBox.h"
#include "ui/newbie/NewbieText.h"

namespace {

using testing_support::NewbieTestEnv;

TEST(NewbieText, LinesAreSplitAtEveryLineMark) {
    EXPECT_EQ(NewbieText::lines("one line"), (std::vector<std::string>{"one line"}));
    EXPECT_EQ(NewbieText::lines("two&nwords"), (std::vector<std::string>{"two", "words"}));
    EXPECT_EQ(NewbieText::lines("a&n&nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(NewbieText::length("点击关卡ab"), 6);
}

class NewbieWidgetsTest : public NewbieTestEnv {};

TEST_F(NewbieWidgetsTest, ThePointerPulsesTowardsItsTargetForAsLongAsItIsShown) {
    auto arrow = std::make_shared<Arrow>(Direction::TOP);
    ASSERT_TRUE(arrow->hand);
    const float w = arrow->hand->width(), h = arrow->hand->height();
    EXPECT_FLOAT_EQ(arrow->width(), w);
    EXPECT_FALSE(arrow->container->touchable());
    // Starts half its height low and rises into place during the first pulse.
    EXPECT_FLOAT_EQ(arrow->hand->y(), h / 2);
    seconds(0.5);
    EXPECT_NEAR(arrow->hand->scaleX(), 0.8f, 0.02f);
    EXPECT_NEAR(arrow->hand->x(), 10, 0.5f);
    EXPECT_NEAR(arrow->hand->y(), 0, 0.5f);
    // Each half starts on the frame after the one before ended.
    seconds(0.5);
    frames(3);
    EXPECT_NEAR(arrow->hand->scaleX(), 1, 0.03f);
    EXPECT_NEAR(arrow->hand->x(), 0, 1.5f);
    // At rest the picture's corner lies half its size right of and below the node.
    const auto bounds = arrow->hand->getBounds(arrow->container.get());
    EXPECT_NEAR(bounds.x, w / 2, 2);
    EXPECT_NEAR(bounds.y, h / 2, 2);
    seconds(0.5);
    EXPECT_NEAR(arrow->hand->scaleX(), 0.8f, 0.02f) << "pulses repeat";
    const auto before = stage().juggler().size();
    arrow->dispose();
    arrow.reset();
    seconds(1);
    EXPECT_LT(stage().juggler().size(), before) << "the pulse leaves the frame clock with the pointer";
}

TEST_F(NewbieWidgetsTest, TheExplanationSitsLevelWithItsGuideAndWrapsAtLineMarks) {
    ExplainBox box("第一行&n第二行", {0, 0, 552, 120}, ExplainBox::DIRECTION_RIGHT);
    ASSERT_TRUE(box.guide);
    const float gh = box.guide->height();
    EXPECT_FALSE(box.container->touchable());
    EXPECT_FLOAT_EQ(box.panel->y(), gh - 120);
    EXPECT_FLOAT_EQ(box.panel->alpha(), 0.5f);
    // Mirrored, the guide's right edge stands 50 points past the panel's end.
    EXPECT_FLOAT_EQ(box.guide->scaleX(), -1);
    const auto guide = box.guide->getBounds(box.container.get());
    EXPECT_FLOAT_EQ(guide.x + guide.width, 602);
    ASSERT_EQ(box.lines.size(), 2u);
    EXPECT_EQ(box.lines[1]->text(), "第二行");
    EXPECT_FLOAT_EQ(box.lines[0]->y(), gh - 120 + 10);
    EXPECT_FLOAT_EQ(box.lines[1]->y(), gh - 120 + 38);
    EXPECT_EQ(box.lines[0]->fontSize(), 22);

    ExplainBox left("one", {0, 0, 300, 80}, ExplainBox::DIRECTION_LEFT);
    EXPECT_FLOAT_EQ(left.guide->scaleX(), 1);
    EXPECT_FLOAT_EQ(left.guide->x(), 0);
    EXPECT_EQ(left.lines.size(), 1u);
}

TEST_F(NewbieWidgetsTest, TheBubbleGrowsWithItsLongestLine) {
    DialogueBox one("0123456789");
    EXPECT_FLOAT_EQ(one.innerWidth, 200);
    EXPECT_FLOAT_EQ(one.innerHeight, 30);
    DialogueBox two("短&n十个汉字的一行文字啊");
    EXPECT_FLOAT_EQ(two.innerWidth, 200);
    EXPECT_FLOAT_EQ(two.innerHeight, 60);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_FLOAT_EQ(two.lines[1]->y(), 50);
    EXPECT_EQ(two.lines[0]->fontSize(), 18);
    // The height a step reads is the frame's, without the tail, and grows by the corners.
    const float frame = two.height();
    EXPECT_GT(frame, 60);
    const auto all = two.container->getBounds(two.container.get());
    EXPECT_GT(all.y + all.height, frame) << "the tail hangs below the frame";
    // Facing down the speaker stands above: the tail rises over the frame's top.
    DialogueBox under("0123456789", Direction::BOTTOM);
    EXPECT_LT(under.container->getBounds(under.container.get()).y, 0);
}

}  // namespace
