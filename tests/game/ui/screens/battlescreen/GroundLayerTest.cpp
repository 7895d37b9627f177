// The battle's ground on the headless battle harness: the strips of the mission's map, their scroll
// and the strip exchange of every second advance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Image.h"
#include "support/BattleTestEnv.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/GroundLayer.h"

namespace {

class GroundLayerTest : public testing_support::BattleTestEnv {
protected:
    GroundLayer& ground() { return *battleScreen()->groundLayer(); }
    // The strips bottom to top: picture name and y.
    std::vector<std::pair<std::string, int>> strips() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& strip : ground().strips()) out.emplace_back(strip->name(), static_cast<int>(strip->y()));
        return out;
    }
};

using Strips = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST_F(GroundLayerTest, TheMapsStripsStandBottomToTopTheTopmostAboveTheScreen) {
    const struct {
        const char* map;
        const char* atlas;
    } cases[] = {{"river", "river"}, {"0", "plain"}, {"", "plain"}, {"no_such_ground", "plain"}};
    for (const auto& c : cases) {
        useMission({"..s..."}, c.map);
        openBattleScreen();
        const std::string a = c.atlas;
        EXPECT_EQ(strips(), (Strips{{a + "_1", 768}, {a + "_5", 576}, {a + "_4", 384}, {a + "_3", 192}, {a + "_2", 0},
                                    {a + "_1", -192}}))
            << c.map;
        EXPECT_FALSE(ground().container->touchable()) << c.map;
    }
}

TEST_F(GroundLayerTest, EverySecondAdvanceExchangesOneStripSoThePicturesRepeat) {
    useMission({"..s..."}, "river");
    openBattleScreen();
    ground().scroll();
    EXPECT_TRUE(ground().isScrolling());
    runSeconds(0.2);
    EXPECT_GT(ground().strips().front()->y(), 768);
    EXPECT_LT(ground().strips().front()->y(), 864);
    runSeconds(0.3);
    EXPECT_FALSE(ground().isScrolling());
    // One advance: the strips are one row lower, none exchanged.
    EXPECT_EQ(strips(), (Strips{{"river_1", 864}, {"river_5", 672}, {"river_4", 480}, {"river_3", 288},
                                {"river_2", 96}, {"river_1", -96}}));
    ground().scroll();
    runSeconds(0.5);
    // The second: the strip below the screen is gone and the new bottom's picture enters above the top.
    EXPECT_EQ(strips(), (Strips{{"river_5", 768}, {"river_4", 576}, {"river_3", 384}, {"river_2", 192},
                                {"river_1", 0}, {"river_5", -192}}));
    EXPECT_EQ(ground().container->numChildren(), 6);
    for (int i = 0; i < 4; ++i) {
        ground().scroll();
        runSeconds(0.5);
    }
    EXPECT_EQ(strips(), (Strips{{"river_3", 768}, {"river_2", 576}, {"river_1", 384}, {"river_5", 192},
                                {"river_4", 0}, {"river_3", -192}}));
}

TEST_F(GroundLayerTest, AScrollAskedForWhileOneRunsIsLost) {
    useMission({"..s..."}, "river");
    openBattleScreen();
    ground().scroll();
    runSeconds(0.3);
    ground().scroll();
    runSeconds(0.5);
    // The ground stays one row behind, and the lost scroll counts for no exchange.
    EXPECT_EQ(ground().strips().front()->y(), 864);
    EXPECT_EQ(ground().strips().front()->name(), "river_1");
    ground().scroll();
    runSeconds(0.5);
    EXPECT_EQ(strips().front(), (std::pair<std::string, int>{"river_5", 768}));
}
