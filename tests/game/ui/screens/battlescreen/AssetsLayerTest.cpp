/*
 * Adds pickups and loot icons to the battle's assets layer, steps time, and checks scale, position
 * and child list at chosen moments of their animations. Pickups enter through addAsset and are
 * found again by kind and number; loot icons enter through addDrops under the name icon() gives
 * them. The checks within a test share one running timeline, so changing one wait shifts the later
 * ones. Expected places come from the cell and the grid row: x is column * 95 + 33, and y is (9 -
 * rows above the bottom row) * 96, so a higher row has a smaller y.
 */
#include "ui/screens/battlescreen/AssetsLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/asset/Asset.h"
#include "ui/screens/battlescreen/BattleObject.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

class AssetsLayerTest : public testing_support::BattleTestEnv {
protected:
    std::shared_ptr<Asset> pickup(const std::string& pickupName) const {
        // The result is null when no child has the name or the child is not an Asset, so the tests
        // use this both to fetch a pickup and to ask whether it is still there.
        return std::dynamic_pointer_cast<Asset>(assetsLayer()->getChildByName(pickupName));
    }
    // A loot icon as a kill shows it.
    static std::shared_ptr<BattleObject> icon(const std::string& code) {
        auto item = std::make_shared<BattleObject>();
        // addDrops takes no name, so the lookups by "Snake" depend on the one set here.
        item->name = code;
        item->draw(R::UI_EXPERIENCE, R::ATLAS_HERO);
        return item;
    }
};

}  // namespace

TEST_F(AssetsLayerTest, APickupIsNamedByItsKindAndTheChildCountAndANameHeldIsRefused) {
    EXPECT_EQ(assetsLayer()->name, "AssetsLayer");
    // The number is the child count before the add: 0, 1 and 2 children give health_0, health_1
    // and health_2.
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {0, 1}, 10);
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {1, 1}, 10);
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {2, 1}, 10);
    ASSERT_TRUE(pickup("health_0") && pickup("health_1") && pickup("health_2"));
    EXPECT_EQ(pickup("health_2")->assetImg->name(), "health_2") << "a touch on the picture finds the stone";
    pickup("health_1")->disappear();
    // Leaving is animated, so the child count drops only once this time has passed.
    runSeconds(0.25);
    ASSERT_EQ(assetsLayer()->childrens.size(), 2);
    // Two children: the new stone would be health_2, which the layer holds.
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {4, 1}, 10);
    EXPECT_EQ(assetsLayer()->childrens.size(), 2);
    // The cell tells the old stone from a replacement, which would stand on {4, 1}.
    EXPECT_EQ(pickup("health_2")->loc, (Cell{2, 1}));
    assetsLayer()->addAsset("soul", {4, 1}, 10);
    EXPECT_EQ(assetsLayer()->childrens.size(), 2) << "a kind the factory does not know adds nothing";
}

TEST_F(AssetsLayerTest, APickupPopsIn) {
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {2, 1}, 10);
    auto stone = pickup("health_0");
    ASSERT_TRUE(stone);
    // With -2 as the bottom row, cell {2, 1} is three rows up, which gives x 223 and y 576.
    EXPECT_EQ(stone->x(), 2 * 95 + 33);
    EXPECT_EQ(stone->y(), (9 - 3) * 96);
    EXPECT_FLOAT_EQ(stone->scaleX(), 0.1f);
    runSeconds(0.2);
    EXPECT_NEAR(stone->scaleX(), 1.5f, 1e-4);
    // The scale overshoots to 1.5 at 0.2 s and settles at 1 by 0.3 s.
    runSeconds(0.1);
    EXPECT_NEAR(stone->scaleY(), 1, 1e-4);
}

TEST_F(AssetsLayerTest, GoldAndMoneyAreCountedAtOnceAndFlyToTheirCounters) {
    struct Case {
        const char* kind;
        engine::Point counter;
    };
    for (const auto& c : {Case{"gold", kGoldPos}, Case{"money", kMoneyPos}}) {
        SCOPED_TRACE(c.kind);
        assetsLayer()->addAsset(c.kind, {2, 1}, 30);
        assetsLayer()->addAsset(c.kind, {3, 1}, 20);
        // No time has been stepped yet, so 30 + 20 is counted without waiting for the tokens to
        // land.
        EXPECT_EQ(std::string(c.kind) == "gold" ? BattleState::goldNum : BattleState::moneyNum, 50);
        auto token = pickup(std::string(c.kind) + "_0");
        ASSERT_TRUE(token);
        EXPECT_FALSE(token->assetImg->touchable());
        runSeconds(0.8);
        EXPECT_NEAR(token->handleCenter->scaleX(), 0.3f, 1e-4) << "shrunk from 0.5 s to 0.8 s";
        EXPECT_EQ(token->x(), 2 * 95 + 33) << "not yet flying";
        runFrames(1);
        EXPECT_FLOAT_EQ(token->handleCenter->scaleX(), 0.1f) << "squeezed across";
        EXPECT_FLOAT_EQ(token->handleCenter->scaleY(), 1);
        runSeconds(0.2);
        // The picture's middle on the counter's text.
        EXPECT_EQ(token->x(), static_cast<int>(c.counter.x - 48));
        EXPECT_EQ(token->y(), static_cast<int>(c.counter.y - 48));
        // The layer must be empty before the next kind: with two tokens left over, the first money
        // token would be money_2 and the lookup of money_0 would fail.
        runFrames(1);
        EXPECT_TRUE(assetsLayer()->childrens.isEmpty());
    }
    const auto sounds = playedSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "gold"), 4);
}

TEST_F(AssetsLayerTest, RemoveByPosLeavesTheLootIconsAlone) {
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {2, 1}, 10);
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {3, 1}, 10);
    // The icon shares the stone's cell, so a removal going by position alone would take it too.
    assetsLayer()->addDrops(icon("Snake"), {2, 1});
    runSeconds(0.3);  // popped in
    assetsLayer()->removeByPos(2, 1);
    runSeconds(0.1);
    // Growing to three times its size about the middle of its cell while it fades.
    EXPECT_NEAR(pickup("health_0")->handleCenter->scaleX(), 2, 1e-3);
    EXPECT_LT(pickup("health_0")->alpha(), 1);
    runSeconds(0.15);
    EXPECT_FALSE(pickup("health_0"));
    EXPECT_TRUE(pickup("health_1"));
    EXPECT_TRUE(assetsLayer()->getChildByName("Snake"));
}

TEST_F(AssetsLayerTest, ALootIconPopsBobsAndFades) {
    auto item = icon("Snake");
    assetsLayer()->addDrops(item, {2, 1});
    EXPECT_EQ(item->x(), 2 * 95 + 33);
    EXPECT_FALSE(item->container->touchable());
    auto& holder = *item->handleCenter;
    EXPECT_FLOAT_EQ(holder.scaleX(), 0.1f);
    runSeconds(0.2);
    EXPECT_NEAR(holder.scaleX(), 1, 1e-4);
    runSeconds(0.1);
    EXPECT_NEAR(holder.scaleX(), 0.6f, 1e-4);
    EXPECT_NEAR(holder.y(), 48 + 10, 1e-3) << "sunk 10 points";
    runSeconds(0.2);
    EXPECT_NEAR(holder.y(), 48 - 5, 1e-3) << "risen 15";
    runSeconds(0.2);
    EXPECT_NEAR(holder.y(), 48, 1e-3) << "back where it was placed";
    // This brings the total to 1.0 s, where the fade starts; it ends at 1.5 s.
    runSeconds(0.3);
    EXPECT_FLOAT_EQ(item->alpha(), 1);
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(item->alpha(), 0);
    runFrames(1);
    EXPECT_FALSE(assetsLayer()->getChildByName("Snake"));
}

TEST_F(AssetsLayerTest, ANewerIconOfTheSameNameIsShownToo) {
    auto older = icon("Snake");
    assetsLayer()->addDrops(older, {2, 1});
    runSeconds(0.5);
    auto newer = icon("Snake");
    assetsLayer()->addDrops(newer, {3, 1});
    // The name now leads to the newer icon, so the older one can be followed only through its
    // container's parent.
    EXPECT_EQ(assetsLayer()->getChildByName("Snake"), newer);
    EXPECT_EQ(older->container->parent(), assetsLayer()->container.get()) << "still fading";
    // The older icon is now 1.55 s old and past its 1.5 s life, while the newer is 1.05 s old and
    // just fading.
    runSeconds(1.05);
    EXPECT_EQ(older->container->parent(), nullptr) << "left on its own";
    EXPECT_EQ(assetsLayer()->getChildByName("Snake"), newer);
    runSeconds(0.5);
    EXPECT_TRUE(assetsLayer()->childrens.isEmpty());
}

TEST_F(AssetsLayerTest, ForwardMovesEverythingWithTheGridAndDropsWhatFellBelow) {
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {1, -2}, 10);  // the bottom row
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {2, -1}, 10);
    auto loot = icon("Snake");
    assetsLayer()->addDrops(loot, {2.5f, 1.5f});
    // The row goes from -2 to -1 before forward() is called, and the expected places below are
    // measured from the new row.
    UserData::currentGridRow = -1;
    assetsLayer()->forward();
    runSeconds(0.45);
    runFrames(1);
    EXPECT_FALSE(pickup("health_0")) << "below the view now";
    ASSERT_TRUE(pickup("health_1"));
    EXPECT_EQ(pickup("health_1")->y(), 9 * 96) << "on the bottom row";
    // Row 1.5 is 2.5 rows above row -1, so y is 6.5 * 96 = 624.
    EXPECT_EQ(loot->y(), static_cast<int>((9 - 2.5f) * 96)) << "between its rows still";
}
