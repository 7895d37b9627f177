// The battle screen as a person sees it, in the game's built art: a fresh battle once the heroes
// stand, and one with a speech bubble and a hero's range shown (build/<kind>/screenshots/).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/SystemData.h"
#include "dataclass/SystemDataModel.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/Misc.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "ui/screens/battlescreen/PatternLayer.h"
#include "utils/LangManager.h"

namespace {

class BattleScreenshotTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // The game's own texts, as a person reads them.
        LangManager::init();
        setAppearRow(8);
        teamHero("TangMonk", 1, 1);
        teamHero("SonGoku", 2, 0);
        teamHero("WhiteHorse", 4, 1);
        useMission({"......", "......", "..塔...", "......", "......", "......", "s...n.", ".#....", "..f..W", "......",
                    "......"},
                   "river");
        openBattleScreen();
        // The heroes come on stage, 0.2 s later for each column (the last on column 4), then the
        // entering BlackWhite's first shot holds the input.
        runSeconds(0.5 + 4 * 0.2 + 0.8 + 0.2 + 0.5);
    }
};

}  // namespace

TEST_F(BattleScreenshotTest, AFreshBattleOnceTheHeroesStand) {
    EXPECT_EQ(BattleState::heros.size(), 3u);
    EXPECT_FALSE(battleScreen()->actionLayer()->isPlaying());
    ASSERT_TRUE(stage().saveScreenshot("battle_fresh.png"));
}

TEST_F(BattleScreenshotTest, ABubbleAndAHerosRange) {
    auto monk = BattleState::heros.get("TangMonk1_1");
    auto horse = BattleState::heros.get("WhiteHorse4_1");
    ASSERT_TRUE(monk && horse);
    ASSERT_TRUE(tapUnit(monk->name));
    runFrames(2);
    EXPECT_EQ(battleScreen()->patternLayer()->container->numChildren(), 1);
    battleScreen()->dialogLayer()->addDialogBubble(horse, Misc::lang("wait_me"));
    runSeconds(0.5);
    ASSERT_TRUE(stage().saveScreenshot("battle_bubble_range.png"));
}
