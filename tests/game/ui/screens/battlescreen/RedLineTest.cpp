// The guide lines of the hero drag zone: their pulse while shown.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/BattleTestEnv.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/RedLine.h"

namespace {

class RedLineTest : public testing_support::BattleTestEnv {};

}  // namespace

TEST_F(RedLineTest, AShownLineFadesFromFullThenPulsesAndAHiddenOneKeepsItsAlpha) {
    useMission({"..s..."});
    openBattleScreen();
    auto line = battleScreen()->redLine();
    EXPECT_EQ(line->name, "redline");
    EXPECT_EQ(battleScreen()->belowLine()->name, "belowLine");
    EXPECT_EQ(line->width(), 576);
    EXPECT_EQ(line->height(), 5);
    // Hidden: no pulse.
    runFrames(10);
    EXPECT_FLOAT_EQ(line->alpha(), 1);
    line->setVisible(true);
    // The alpha drops by 0.01 a frame: ten frames take it from 1 to 0.9.
    runFrames(10);
    EXPECT_NEAR(line->alpha(), 0.9, 1e-4);
    line->setVisible(false);
    runFrames(30);
    EXPECT_NEAR(line->alpha(), 0.9, 1e-4);
    line->setVisible(true);
    // Showing the line again resumes from the alpha it was hidden with, so one frame gives 0.89
    // and not 0.99.
    runFrames(1);
    EXPECT_NEAR(line->alpha(), 0.89, 1e-4);
    // Down to about 0.2, then between about 0.2 and 0.62, some 84 frames a cycle.
    runFrames(69);
    EXPECT_NEAR(line->alpha(), 0.2, 1e-3);
    EXPECT_FALSE(line->fading);
    float low = 1, high = 0;
    int turns = 0;
    bool wasFading = line->fading;
    // From 0.2 up to 0.62 is 42 steps of 0.01, and as many back, which makes the 84 frames. Three
    // cycles with two turns each give the six turns counted.
    for (int i = 0; i < 84 * 3; ++i) {
        runFrames(1);
        low = std::min(low, line->alpha());
        high = std::max(high, line->alpha());
        if (line->fading != wasFading) ++turns;
        wasFading = line->fading;
    }
    // The margin is just over one step of 0.01, since a turn may come one frame past its limit.
    EXPECT_NEAR(low, 0.2, 0.011);
    EXPECT_NEAR(high, 0.62, 0.011);
    EXPECT_EQ(turns, 6);
}
