// Speech bubbles on the battle screen: which way they lean, one at a time, their pop, stay and fade,
// and how they follow their unit.

#include <gtest/gtest.h>

#include <string>

#include "engine/Image.h"
#include "engine/TextField.h"
#include "support/BattleTestEnv.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Bubble.h"
#include "ui/screens/battlescreen/DialogueLayer.h"

namespace {

class DialogueLayerTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        useMission({"..s..."});
        openBattleScreen();
    }
    DialogueLayer& bubbles() { return *battleScreen()->dialogLayer(); }
};

}  // namespace

TEST_F(DialogueLayerTest, ABubbleLeansAwayFromTheEdgeItsUnitIsNear) {
    const struct {
        int column, row;
        const char* direction;
    } cases[] = {
        {3, 1, "left"},      // x 318, lower half
        {4, 1, "right"},     // x 413
        {0, 6, "topLeft"},   // y 96, upper half: below the unit
        {5, 5, "topRight"},  // y 192
        {2, 4, "topLeft"},   // y 288
        {1, 2, "topLeft"},   // y 480: the middle itself counts as the upper half
    };
    for (const auto& c : cases) {
        clearUnits();
        auto h = hero("TangMonk", c.column, c.row);
        bubbles().addDialogBubble(h, "wait");
        EXPECT_EQ(bubbles().current()->direction(), c.direction) << c.column << "," << c.row << " at " << h->x() << "," << h->y();
    }
    clearUnits();
    EXPECT_EQ(hero("TangMonk", 3, 1)->x(), 318);
    EXPECT_EQ(hero("SonGoku", 4, 1)->x(), 413);
}

TEST_F(DialogueLayerTest, EachOrientationDrawsTheFrameAndTextOnItsOwnSide) {
    const struct {
        const char* direction;
        float a, d, tx, ty, textX, textY;
    } cases[] = {
        {"left", 1, 1, -26, -203, -6, -183},
        {"right", -1, 1, 26, -203, -230, -183},
        {"topLeft", 1, -1, -26, 203, -6, 45},
        {"topRight", -1, -1, 26, 203, -230, 45},
    };
    auto h = hero("TangMonk", 2, 1);
    bubbles().addDialogBubble(h, "wait");
    auto bubble = bubbles().current();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->frame()->width(), Bubble::kFrameWidth);
    EXPECT_EQ(bubble->frame()->height(), Bubble::kFrameHeight);
    for (const auto& c : cases) {
        bubble->setDirection(c.direction);
        EXPECT_EQ(bubble->direction(), c.direction);
        EXPECT_FLOAT_EQ(bubble->frame()->scaleX(), c.a) << c.direction;
        EXPECT_FLOAT_EQ(bubble->frame()->scaleY(), c.d) << c.direction;
        EXPECT_FLOAT_EQ(bubble->frame()->x(), c.tx) << c.direction;
        EXPECT_FLOAT_EQ(bubble->frame()->y(), c.ty) << c.direction;
        EXPECT_FLOAT_EQ(bubble->text()->x(), c.textX) << c.direction;
        EXPECT_FLOAT_EQ(bubble->text()->y(), c.textY) << c.direction;
    }
    bubble->setDirection("up");
    EXPECT_EQ(bubble->direction(), "topRight");
    EXPECT_EQ(bubble->text()->width(), 246);
    EXPECT_FALSE(bubble->container->touchable());
    EXPECT_FALSE(bubbles().container->touchable());
}

TEST_F(DialogueLayerTest, ANewBubbleReplacesTheOneShownAndLastsItsFullTime) {
    auto monk = hero("TangMonk", 2, 1);
    auto goku = hero("SonGoku", 4, 2);
    bubbles().addDialogBubble(monk, "first");
    EXPECT_EQ(bubbles().current()->name, "babble_0");
    EXPECT_FLOAT_EQ(bubbles().current()->scaleX(), 0.2f);
    runSeconds(1);
    bubbles().addDialogBubble(goku, "second");
    auto second = bubbles().current();
    EXPECT_EQ(second->name, "babble_2");
    EXPECT_EQ(second->msg(), "second");
    EXPECT_EQ(bubbles().childrens.size(), 1u);
    // Pop: 1.1 after 0.2 s, 1 after 0.3 s.
    runSeconds(0.2);
    EXPECT_NEAR(second->scaleX(), 1.1, 1e-3);
    runSeconds(0.1);
    EXPECT_NEAR(second->scaleX(), 1, 1e-3);
    // The first one's stay ended with it: the second stands its own 3 s, then fades in 0.3 s.
    runSeconds(2.65);
    EXPECT_EQ(bubbles().getChildByName("babble_2"), second);
    EXPECT_FLOAT_EQ(second->alpha(), 1);
    runSeconds(0.15);
    EXPECT_LT(second->alpha(), 1);
    runSeconds(0.3);
    EXPECT_EQ(bubbles().getChildByName("babble_2"), nullptr);
    EXPECT_EQ(bubbles().childrens.size(), 0u);
}

TEST_F(DialogueLayerTest, ABubbleFollowsItsUnitAndCanBeFadedAtOnce) {
    runSeconds(0.6);  // past the entrance, which would walk the hero placed below
    auto monk = hero("TangMonk", 2, 1);
    bubbles().addDialogBubble(monk, BattleState::heros.size() ? "wait" : "");
    auto bubble = bubbles().current();
    monk->move(2, 3);
    runSeconds(0.2);
    EXPECT_EQ(bubble->x(), monk->x());
    EXPECT_EQ(bubble->y(), monk->y());
    runSeconds(0.3);
    EXPECT_EQ(bubble->y(), (9 - (3 + 2)) * 96);
    bubbles().removeDialog();
    runSeconds(0.35);
    EXPECT_EQ(bubbles().childrens.size(), 0u);
    // Gone already: a further fade changes nothing.
    bubbles().removeDialog();
    runSeconds(0.35);
    EXPECT_EQ(bubbles().childrens.size(), 0u);
    // Nothing for no unit.
    bubbles().addDialogBubble(nullptr, "nobody");
    EXPECT_EQ(bubbles().childrens.size(), 0u);
}
