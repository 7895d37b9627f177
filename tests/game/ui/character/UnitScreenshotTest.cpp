#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Quad.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/character/Character.h"
#include "ui/screens/GameScreen.h"

namespace {

class UnitScreenshotTest : public testing_support::BattleTestEnv {
protected:
    static std::shared_ptr<FireModel> hit(const std::shared_ptr<Character>& target, double damage) {
        auto m = std::make_shared<FireModel>();
        m->character = target;
        m->damage = damage;
        return m;
    }
};

}  // namespace

// A hero with its range overlay, a monster tinted by a hit, a barrier, a boss on its 2 x 2 block and
// a health stone, on their grounds with their bars, in the game's built art, for a person to look at
// (build/<kind>/screenshots/units_on_the_grid.png).
TEST_F(UnitScreenshotTest, UnitsOnTheGrid) {
    screen()->container->addChildAt(engine::Quad::create(640, 960, 0x3b5e3a), 0);
    auto monk = hero("TangMonk", 1, 1);
    monk->race = std::string(R::RACE_HUMAN);
    monk->attackPos = std::make_shared<const Character::Cells>(Character::Cells{{0, 1}, {0, 2}, {-1, 1}, {1, 1}});
    auto snake = monster("Snake", 3, 3);
    auto rock = barrier("Rock", 4, 1);
    auto tuo = boss("TuoDaPop", 2, 6);
    auto wounded = monster("Wolf", 0, 4);
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {4, 4}, 30);
    monk->setHealth(-30);
    tuo->setHealth(-45);
    wounded->setHealth(-80);
    ASSERT_TRUE(tapUnit(monk->name));
    runSeconds(1);
    snake->takeDamage(hit(snake, 40));
    runFrames(8);  // the tint at its peak, the back bar still full

    EXPECT_EQ(snake->red, 255);
    EXPECT_EQ(patternLayer()->container->numChildren(), 1);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(stage().renderPixels(rgba, w, h));
    // The tinted monster's ground is redder than an untinted one's.
    const auto tinted = testing_support::pixelAt(rgba, w, snake->x() + 8, snake->y() + 56);
    const auto plain = testing_support::pixelAt(rgba, w, wounded->x() + 8, wounded->y() + 56);
    EXPECT_GT(tinted.r - tinted.g, plain.r - plain.g + 60);
    ASSERT_TRUE(stage().saveScreenshot("units_on_the_grid.png"));
}
