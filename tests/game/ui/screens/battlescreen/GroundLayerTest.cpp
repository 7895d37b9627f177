// The battle's ground on the headless battle harness: the strips of the mission's map, their scroll
// and the strip exchange of every second advance.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/RenderSupport.h"
#include "engine/Stage.h"
#include "engine/Sprite.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/GroundLayer.h"

namespace {

struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};

// Rows on each side of a strip edge that the seam check compares.
constexpr int kSeamRows = 3;

class GroundLayerTest : public testing_support::BattleTestEnv {
protected:
    GroundLayer& ground() { return *battleScreen()->groundLayer(); }
    // The strips bottom to top: picture name and y.
    Frame render() {
        Frame f;
        EXPECT_TRUE(stage().renderPixels(f.rgba, f.width, f.height));
        return f;
    }
    // How many pixels next to the strip edges, in the margin left of the grid where no unit stands,
    // differ from the still ground moved by a whole number of pixels next to the offset (either
    // way of rounding it): a seam shows the dark stage behind the ground through the gap.
    static int seamPixels(const Frame& still, const Frame& shaken, float offset) {
        const int lo = static_cast<int>(std::floor(offset)), hi = static_cast<int>(std::ceil(offset));
        auto near = [](testing_support::Rgba a, testing_support::Rgba b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24;
        };
        int bad = 0;
        for (int edge = GroundLayer::kStripHeight; edge < 4 * GroundLayer::kStripHeight + 1; edge += GroundLayer::kStripHeight)
            for (int y = edge + lo - kSeamRows; y <= edge + hi + kSeamRows; ++y)
                for (int x = 8; x < 30; ++x) {
                    const auto p = testing_support::pixelAt(shaken.rgba, shaken.width, x, y);
                    if (!near(p, testing_support::pixelAt(still.rgba, still.width, x - lo, y - lo)) &&
                        !near(p, testing_support::pixelAt(still.rgba, still.width, x - hi, y - hi)))
                        ++bad;
                }
        return bad;
    }
    // Where the strips' quads are drawn on the stage (top-left corners, in drawing order).
    std::vector<engine::Point> stripQuads() {
        engine::RenderBatch batch;
        engine::RenderSupport(batch).renderTree(stage().stage(), engine::Matrix{});
        std::vector<engine::Point> out;
        const auto& v = batch.vertices();
        for (size_t q = 0; q + 3 < v.size(); q += 4)
            if (std::abs(v[q + 1].x - v[q].x - 640) < 0.01f && std::abs(v[q + 2].y - v[q].y - 192) < 0.01f)
                out.push_back({v[q].x, v[q].y});
        return out;
    }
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
    EXPECT_EQ(ground().container->numChildren(), 7) << "the six strips and the backdrop beneath them";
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

// A hit shakes the screen's container by up to 5 points in fractions of a pixel; the strips stay joined.
TEST_F(GroundLayerTest, TheStripsStayJoinedAtEveryOffsetOfAShake) {
    useMission({"..s..."}, "river");
    openBattleScreen();
    auto& screen = *battleScreen();
    const Frame still = render();
    for (const float offset : {0.25f, 0.5f, 0.75f, 1.4f, 2.5f, 3.6f, 4.5f, 5.f}) {
        screen.container->setPosition(offset, offset);
        // On whole pixels, one strip's foot on the next one's head: a filtering renderer (the window's)
        // draws no edge row half blended with the clear padding around the picture.
        const auto quads = stripQuads();
        ASSERT_EQ(quads.size(), 6u);
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].x, std::round(quads[i].x)) << "offset " << offset;
            EXPECT_EQ(quads[i].y, std::round(quads[i].y)) << "offset " << offset;
            if (i > 0) {
                EXPECT_EQ(quads[i].y + GroundLayer::kStripHeight, quads[i - 1].y) << "offset " << offset;
            }
        }
        // And the rendered ground moves by whole pixels with no seam.
        EXPECT_EQ(seamPixels(still, render(), offset), 0) << "offset " << offset;
    }
    screen.container->setPosition(0, 0);
    // The shake itself, frame by frame, out and back.
    BattleState::shake();
    for (int frame = 0; frame < 5; ++frame) {
        runFrames(1);
        const float offset = screen.container->y();
        EXPECT_FLOAT_EQ(screen.container->x(), offset);
        EXPECT_EQ(seamPixels(still, render(), offset), 0) << "frame " << frame << " offset " << offset;
        if (frame == 0) stage().saveScreenshot("battle_shake_frame.png");
    }
}

// The shake moves the screen's container right and down: beside the ground's left edge the ground's
// colour shows, not the black stage.
TEST_F(GroundLayerTest, TheGroundsColourShowsBesideTheShakenScreen) {
    const struct {
        const char* map;
        std::uint32_t colour;  // the picture's ground
    } cases[] = {{"river", 0x4f9dbd}, {"plain", 0x7fb069}, {"cave", 0x5c4b3b}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        useMission({"..s..."}, c.map);
        openBattleScreen();
        auto& screen = *battleScreen();
        ASSERT_TRUE(ground().backdrop());
        EXPECT_EQ(ground().backdrop()->colour(), c.colour);
        EXPECT_EQ(ground().container->getChildIndex(ground().backdrop().get()), 0) << "beneath the strips";
        screen.container->setPosition(5, 5);
        const Frame shaken = render();
        const testing_support::Rgba want{static_cast<int>(c.colour >> 16), static_cast<int>((c.colour >> 8) & 0xFF),
                                         static_cast<int>(c.colour & 0xFF), 255};
        int black = 0, other = 0;
        for (const int y : {20, 300, 500, 700, 950})
            for (int x = 0; x < 5; ++x) {
                const auto p = testing_support::pixelAt(shaken.rgba, shaken.width, x, y);
                if (p.r + p.g + p.b < 30) ++black;
                else if (std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) > 24) ++other;
            }
        EXPECT_EQ(black, 0);
        EXPECT_EQ(other, 0);
        if (std::string_view(c.map) == "river") stage().saveScreenshot("battle_shake_edge.png");
        screen.container->setPosition(0, 0);
    }
}
