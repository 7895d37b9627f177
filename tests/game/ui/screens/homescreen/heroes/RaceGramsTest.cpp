/*
 * Opens the race chart over a running battle and checks its pictures, its hold on touches and the
 * conditions for opening it. RaceGrams::showInBattle adds the chart to the screen as a child and
 * returns it, or returns null when it may not open. While the chart is up, taps must not reach the
 * grid beneath; closing it removes the chart and gives the grid back.
 */
#include "ui/screens/homescreen/heroes/RaceGrams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/GameProbe.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/LangManager.h"

namespace {

// The chart over the battle harness's grid, as the battle screen's race-chart button opens it.
class RaceGramsTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // The explanation is the language table's text.
        LangManager::init();
    }
    // Searches the whole stage, so a picture drawn twice by mistake shows up as a wrong count.
    int countNamed(const std::string& name) { return static_cast<int>(stage().findAll(name).size()); }
};

}  // namespace

TEST_F(RaceGramsTest, TheChartShowsTheCycleItsMarkersTextAndLegend) {
    auto chart = RaceGrams::showInBattle(screen());
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->name, "RaceGrams");
    EXPECT_EQ(screen()->getChildByName("RaceGrams"), chart);
    auto bg = stage().find("bg");
    ASSERT_TRUE(bg);
    // The background fills the 640 by 960 stage and takes touches, which keeps them from the grid.
    EXPECT_TRUE(bg->touchable());
    EXPECT_FLOAT_EQ(bg->width(), 640);
    EXPECT_FLOAT_EQ(bg->height(), 960);
    for (const char* picture : {"tx_zhongzhuxiangke", "bg_zhongzhuxiangketubiao", "bg_captal2", "tx_zhongzhuxiangkeshuoming",
                                "bg_kezhiguanxishouyi"})
        EXPECT_EQ(countNamed(picture), 1) << picture;
    // Three races form three pairings, each with its own gain, loss and reversal marker.
    EXPECT_EQ(countNamed("tx_shanghai+8"), 3);
    EXPECT_EQ(countNamed("tx_shanghai-8"), 3);
    EXPECT_EQ(countNamed("tx_duitishengfanzhi"), 3);
    // Each race once as the stronger and once as the weaker.
    for (const char* icon : {"icon_ling", "icon_xian", "icon_yao"}) EXPECT_EQ(countNamed(icon), 2) << icon;
    // Rules out a lookup that merely hands back its key, since the next check would then pass on
    // the key.
    ASSERT_NE(LangManager::lang("race_grams"), "race_grams");
    EXPECT_TRUE(testing_support::showsText(*chart->container, LangManager::lang("race_grams")));
    // The close button and its picture both answer to "close_race".
    EXPECT_TRUE(chart->getChildByName("close_race"));
    EXPECT_EQ(countNamed("close_race"), 2);
    // Everything stays on the stage.
    const auto bounds = chart->container->getBounds(nullptr);
    EXPECT_GE(bounds.x, 0);
    EXPECT_GE(bounds.y, 0);
    EXPECT_LE(bounds.x + bounds.width, 640);
    EXPECT_LE(bounds.y + bounds.height, 960);
    stage().saveScreenshot("race_chart_in_battle.png");
}

TEST_F(RaceGramsTest, WhileTheChartShowsTheGridTakesNoTouchesAndItsCloseButtonEndsIt) {
    // A first tap without the chart shows that the unit does answer, so the silence later is the
    // chart's doing.
    auto monk = hero("TangMonk", 2, 0);
    ASSERT_TRUE(tapUnit(monk->name));
    runFrames(40);
    EXPECT_EQ(patternTarget(), monk);
    BattleState::clearPattern();

    auto chart = RaceGrams::showInBattle(screen());
    ASSERT_TRUE(chart);
    // One chart at a time.
    EXPECT_FALSE(RaceGrams::showInBattle(screen()));
    runFrames(1);
    const auto cell = testing_support::TestStage::centreOf(*monk->container);
    stage().tap(cell);
    runFrames(40);
    EXPECT_EQ(patternTarget(), monk);  // the earlier tap's
    // The target still holds the monk from before, so it proves nothing here. The empty pattern
    // layer is what shows that the tap did not get through.
    EXPECT_EQ(patternLayer()->container->numChildren(), 0);

    // The test gives up its own pointer first, so the weak one expires only if closing leaves no
    // other owner.
    std::weak_ptr<RaceGrams> gone = chart;
    chart.reset();
    ASSERT_TRUE(stage().tapOn("close_race"));
    runFrames(2);
    EXPECT_FALSE(screen()->getChildByName("RaceGrams"));
    EXPECT_FALSE(gone.lock());
    EXPECT_FALSE(stage().find("bg_zhongzhuxiangketubiao"));
    // The grid answers again.
    stage().tap(cell);
    runFrames(2);
    // The same spot now draws a pattern, so the chart's hold on touches ended with it.
    EXPECT_EQ(patternLayer()->container->numChildren(), 1);
}

TEST_F(RaceGramsTest, NoChartOpensOnceTheBattleIsOver) {
    BattleState::isOver = true;
    EXPECT_FALSE(RaceGrams::showInBattle(screen()));
    EXPECT_FALSE(screen()->getChildByName("RaceGrams"));
    // Cleared again so that the last two calls depend on the screen alone: null gives no chart,
    // and the earlier refusals do not prevent a real one.
    BattleState::isOver = false;
    EXPECT_FALSE(RaceGrams::showInBattle(nullptr));
    EXPECT_TRUE(RaceGrams::showInBattle(screen()));
}
