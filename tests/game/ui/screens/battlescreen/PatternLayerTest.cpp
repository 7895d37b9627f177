// The range overlay layer and the particle layer of the battle screen.

#include <gtest/gtest.h>

#include "engine/Juggler.h"
#include "engine/Quad.h"
#include "engine/Tween.h"
#include "support/BattleTestEnv.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/battlescreen/PatternLayer.h"

namespace {

class PatternLayerTest : public testing_support::BattleTestEnv {};

}  // namespace

TEST_F(PatternLayerTest, TheRangeFollowsItsUnitAndClearingKeepsThePicture) {
    teamHero("TangMonk", 2, 1);
    useMission({"..s..."});
    openBattleScreen();
    // The entrance: column 2 waits 0.4 s, then walks 0.8 s.
    runSeconds(0.5 + 2 * 0.2 + 0.8 + 0.1);
    auto monk = BattleState::heros.get("TangMonk2_1");
    ASSERT_TRUE(monk);
    // The tap on the unit is what fills the layer; the frame run after it lets the range picture
    // appear before the layer is examined.
    ASSERT_TRUE(tapUnit(monk->name));
    runFrames(1);
    auto layer = battleScreen()->patternLayer();
    EXPECT_EQ(layer->name, "PatternLayer");
    // The container must not be touchable, or the overlay could catch taps meant for the units on
    // the board.
    EXPECT_FALSE(layer->container->touchable());
    ASSERT_EQ(layer->container->numChildren(), 1);
    EXPECT_EQ(PatternLayer::targetCharacter.lock(), monk);
    auto range = layer->container->getChildAt(0);
    // Dragged: the picture stands at the hero every frame.
    monk->setX(100);
    monk->setY(300);
    runFrames(1);
    EXPECT_FLOAT_EQ(range->x(), 100);
    EXPECT_FLOAT_EQ(range->y(), 300);
    // clear() only takes the picture off the layer. The local range still holds it, so a new
    // picture could not reuse its address, and the pointer comparison at the end really proves
    // that the unit handed back the same one.
    layer->clear();
    EXPECT_EQ(layer->container->numChildren(), 0);
    EXPECT_FALSE(range->parent());
    // Kept by its unit for the next time.
    runSeconds(1);
    ASSERT_TRUE(tapUnit(monk->name));
    runFrames(1);
    ASSERT_EQ(layer->container->numChildren(), 1);
    EXPECT_EQ(layer->container->getChildAt(0), range);
}

TEST_F(PatternLayerTest, TheParticleLayerFindsWhatStandsOnACellAndDropsAProjectileWhenItsTweenEnds) {
    useMission({"..s..."});
    openBattleScreen();
    auto layer = battleScreen()->particleLayer();
    EXPECT_EQ(layer->name, "ParticleLayer");
    auto marker = std::make_shared<BattleObject>();
    marker->name = "hold_marker";
    // The lookup goes by these cell coordinates and not by the pixel position, which the flight
    // below changes.
    marker->setLocX(3);
    marker->setLocY(4);
    auto smoke = std::make_shared<GameObject>();
    smoke->name = "smoke";
    layer->addChild(marker);
    layer->addChild(smoke);
    EXPECT_EQ(layer->getProjectileByPos({3, 4}), marker);
    // Smoke is never given a cell: it stands at (0, 0).
    EXPECT_EQ(layer->getProjectileByPos({0, 0}), smoke);
    // A cell with nothing on it gives null, not the nearest object.
    EXPECT_EQ(layer->getProjectileByPos({1, 1}), nullptr);

    bool ownEnd = false;
    auto flight = engine::Tween::create(marker->container, 0.2);
    flight->moveTo(50, 50);
    flight->onComplete = [&ownEnd] { ownEnd = true; };
    // removeProjectile puts its own callback in place of the tween's onComplete, so ownEnd stays
    // false below. The call with a null projectile must be harmless and must not undo the removal
    // just arranged for the marker.
    layer->removeProjectile(marker, flight);
    layer->removeProjectile(nullptr, flight);
    // The tween moves only once the frame clock has it. After 0.1 s of its 0.2 s the marker is
    // still there; after 0.3 s it is gone.
    BattleScreen::frameClock()->add(flight);
    runSeconds(0.1);
    EXPECT_TRUE(layer->getChildByName("hold_marker"));
    runSeconds(0.2);
    EXPECT_FALSE(ownEnd);
    EXPECT_EQ(layer->getChildByName("hold_marker"), nullptr);
    EXPECT_EQ(layer->getProjectileByPos({3, 4}), nullptr);
}
