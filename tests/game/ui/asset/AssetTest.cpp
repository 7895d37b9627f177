/*
 * Checks the pickups lying on the battle grid: how the factory makes them, how a hero takes them
 * by landing on their cell, and how a health stone is dragged onto a hero. Tokens are laid through
 * the assets layer, fetched back by name and then driven by simulated touches or by a direct
 * pickUp call. The results are read from the hero's health, the layer's children and the shared
 * BattleState, which holds the counters and the step's record. Time has to be run between an
 * action and a check on the layer, because tokens pop in, slide and vanish over several frames.
 */
#include "ui/asset/Asset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Misc.h"
#include "ui/asset/AssetFactory.h"
#include "ui/asset/GoldChest.h"
#include "ui/asset/HealthStone.h"
#include "ui/asset/Money.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

class AssetTest : public testing_support::BattleTestEnv {
protected:
    // A health stone of that value on the cell, as a kill leaves it.
    std::shared_ptr<Asset> stone(int column, int row, int value) {
        // The layer names a token by its kind and the number of children it had before, so the
        // name must be worked out before addAsset. On an empty layer the first stone is
        // "health_0".
        const std::string stoneName = "health_" + std::to_string(assetsLayer()->childrens.size());
        assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {column, row}, value);
        runSeconds(0.3);  // popped in
        return std::dynamic_pointer_cast<Asset>(assetsLayer()->getChildByName(stoneName));
    }
    // Drags the token so that its cell box's top-left corner lands on (x, y), and lets go.
    void dragTo(const Asset& token, float x, float y) {
        // A failed assertion here leaves only this helper; the calling test goes on and fails at
        // its own checks.
        ASSERT_TRUE(pressUnit(token.name));
        // The finger is put at the middle of the 96 px box: for the corner (33, 480) it goes to
        // (81, 528).
        const engine::Point finger{x + 48, y + 48};
        moveTouch(finger);
        releaseTouch(finger);
    }
    // What a hero landing on a cell does with the pickups there.
    static void land(const std::shared_ptr<Hero>& walker) {
        for (const auto& pickup : Misc::checkPosAsset(walker->loc)) pickup->pickUp(walker);
    }
    bool onLayer(const std::shared_ptr<Asset>& token) const {
        // Comparing the pointer as well as the name keeps a later token that took over the same
        // name from passing for this one.
        return assetsLayer()->getChildByName(token->name) == token;
    }
};

}  // namespace

TEST_F(AssetTest, TheFactoryKnowsThreeKinds) {
    struct Case {
        const char* kind;
        bool made;
        bool touch;
        bool drag;
    };
    // Kinds are matched exactly, so "Health" with a capital makes nothing. Money is the one known
    // kind that cannot be touched, and health the one that can be dragged.
    const Case cases[] = {{"gold", true, true, false},  {"health", true, true, true}, {"money", true, false, false},
                          {"soul", false, false, false}, {"", false, false, false},   {"Health", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto token = AssetFactory::getInstance().create(c.kind);
        ASSERT_EQ(token != nullptr, c.made);
        // The checks below need a token, so kinds that rightly made none stop here.
        if (!token) continue;
        EXPECT_EQ(token->assetName, c.kind);
        EXPECT_EQ(token->name, c.kind);
        EXPECT_EQ(token->canTouch, c.touch);
        EXPECT_EQ(token->canDrag, c.drag);
        ASSERT_TRUE(token->assetImg);
        EXPECT_EQ(token->assetImg->touchable(), c.touch);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<GoldChest>(AssetFactory::getInstance().create("gold")));
    EXPECT_TRUE(std::dynamic_pointer_cast<HealthStone>(AssetFactory::getInstance().create("health")));
    EXPECT_TRUE(std::dynamic_pointer_cast<Money>(AssetFactory::getInstance().create("money")));
}

TEST_F(AssetTest, AHeroLandingOnTwoStonesTakesBothAndBothVanish) {
    auto a = stone(2, 1, 30);
    auto b = stone(2, 1, 40);
    ASSERT_TRUE(a && b);
    auto monk = hero("TangMonk", 2, 1);
    monk->healthMax = 200;
    monk->health = 20;
    land(monk);
    // 20 + 30 + 40 = 90, well under the maximum of 200, so neither heal is cut short.
    EXPECT_EQ(monk->health, 90);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"+30", "+40"}));
    const auto sounds = playedSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "bottle_pick"), 2);
    runSeconds(0.2);
    runFrames(1);
    EXPECT_FALSE(onLayer(a));
    EXPECT_FALSE(onLayer(b));
    EXPECT_TRUE(Misc::checkPosAsset({2, 1}).empty());
}

TEST_F(AssetTest, AStoneGivenToAHeroAtFullHealthIsUsedUp) {
    auto s = stone(1, 3, 50);
    auto monk = hero("TangMonk", 4, 1);
    // The corner of column 4, row 1: x is 4 * 95 + 33 = 413 and y is 6 * 96 = 576. The hero stands
    // there with nothing to heal, yet the stone must still go.
    dragTo(*s, 4 * 95 + 33, (9 - 3) * 96);
    EXPECT_EQ(monk->health, 100);
    runSeconds(0.25);
    EXPECT_FALSE(onLayer(s));
}

TEST_F(AssetTest, AStoneDroppedAtTheDragZonesEdgesHealsTheHeroUnderIt) {
    struct Case {
        const char* what;
        float x, y;  // where the token's box lands
        Cell hero;   // the cell under it
    };
    // Column c starts at x = 95c + 33, so 300 is nearest to column 3 at 318. Row 2 lies at y 480,
    // and 768 is three rows of 96 px lower, which is row -1. Boxes dropped a little past an edge
    // must still reach the hero in the outermost cell.
    const Case cases[] = {
        {"the right edge", 513, 480, {5, 2}},
        {"beside the right edge, over a hero in column 5", 530, 480, {5, 2}},
        {"the left edge", 33, 480, {0, 2}},
        {"beside the left edge", 20, 480, {0, 2}},
        {"the top edge", 300, 480, {3, 2}},
        {"above the top edge", 300, 470, {3, 2}},
        {"the bottom edge", 300, 768, {3, -1}},
        {"below the bottom edge", 300, 780, {3, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = stone(1, 3, 30);
        ASSERT_TRUE(s);
        auto monk = hero("TangMonk", c.hero.x, c.hero.y);
        monk->health = 50;
        dragTo(*s, c.x, c.y);
        EXPECT_EQ(monk->health, 80);
        EXPECT_EQ(s->loc, c.hero) << "set on the hero's cell";
        runSeconds(0.25);
        runFrames(1);
        EXPECT_FALSE(onLayer(s));
        // Several cases use the same cell, so a hero left standing would share it with the next
        // one.
        clearUnits();
    }
    // Raised above the units while dragged, lowered again on the drop.
    EXPECT_EQ(assetDeps().front(), 1);
    EXPECT_EQ(assetDeps().back(), 0);
    EXPECT_TRUE(pickUpReports().empty()) << "no step, no request";
}

TEST_F(AssetTest, AStoneWithNoLivingHeroUnderItSlidesBack) {
    struct Case {
        const char* what;
        float x, y;
        bool tombstone;
    };
    // The third box lands on column 2, row 1 (x 223, y 576), exactly where the dead hero lies, so
    // only his death can make the stone slide back.
    const Case cases[] = {
        {"inside the zone", 200, 576, false},
        {"outside the zone", 560, 300, false},
        {"on a tombstone's cell", 2 * 95 + 33, 576, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = stone(1, 3, 30);
        // Home is read once the stone has popped in and before the drag moves it.
        const engine::Point home{static_cast<float>(s->x()), static_cast<float>(s->y())};
        if (c.tombstone) {
            auto dead = hero("TangMonk", 2, 1);
            dead->isDie = true;
            dead->health = 0;
        }
        dragTo(*s, c.x, c.y);
        runSeconds(0.5);
        EXPECT_TRUE(onLayer(s));
        EXPECT_EQ(s->loc, (Cell{1, 3}));
        EXPECT_FLOAT_EQ(static_cast<float>(s->x()), home.x);
        EXPECT_FLOAT_EQ(static_cast<float>(s->y()), home.y);
        const auto sounds = playedSounds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "hero_drop"), sounds.end());
        // Unlike a used stone, this one is still on the layer, so it is taken off before the next
        // case lays another on the same cell.
        assetsLayer()->removeChild(s);
        clearUnits();
    }
}

TEST_F(AssetTest, AHealFromAStoneIsPartOfTheStepsRecord) {
    auto s = stone(1, 3, 30);
    auto monk = hero("TangMonk", 3, 0);
    monk->health = 40;
    // This is column 3, row 0: x 318 and y 864 - 192 = 672. The stone then lifts the hero from 40
    // to 70, and the record must hold the health after the heal.
    dragTo(*s, 3 * 95 + 33, 9 * 96 - 96 * 2);
    ASSERT_EQ(monk->health, 70);
    const engine::Json* record = BattleState::actionCharacters.find(monk->name);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["health"], 70);
}

TEST_F(AssetTest, GoldAndMoneyCannotBeDraggedAndAHeroOnThemChangesNothing) {
    // The order of these two calls fixes the names used below: gold joins an empty layer as
    // "gold_0", money follows as "money_1".
    assetsLayer()->addAsset(R::ASSET_GOLD_CHEST, {2, 1}, 35);
    assetsLayer()->addAsset(R::ASSET_MONEY, {2, 1}, 2);
    runSeconds(0.3);
    auto gold = std::dynamic_pointer_cast<Asset>(assetsLayer()->getChildByName("gold_0"));
    auto money = std::dynamic_pointer_cast<Asset>(assetsLayer()->getChildByName("money_1"));
    ASSERT_TRUE(gold && money);
    EXPECT_FALSE(gold->canDrag);
    EXPECT_FALSE(money->canDrag);
    // The factory makes gold touchable, so this shows that touch has been switched off by now.
    EXPECT_FALSE(gold->canTouch) << "a flying token cannot be touched";
    auto monk = hero("TangMonk", 2, 1);
    monk->health = 50;
    land(monk);
    EXPECT_EQ(monk->health, 50);
    EXPECT_EQ(BattleState::goldNum, 35);
    EXPECT_EQ(BattleState::moneyNum, 2);
    ASSERT_EQ(pickUpReports().size(), 2u);
    EXPECT_EQ(pickUpReports()[0].action, "PC");
    EXPECT_EQ(pickUpReports()[0].hero, "TangMonk2_1");
    EXPECT_EQ(pickUpReports()[0].kind, "gold");
    EXPECT_EQ(pickUpReports()[0].cell, (Cell{2, 1}));
    EXPECT_EQ(pickUpReports()[1].kind, "money");
}

TEST_F(AssetTest, CheckPosAssetFindsThePickupsOfACellInLayerOrder) {
    auto a = stone(2, 1, 30);
    auto other = stone(3, 1, 30);
    // The stone on the other cell was laid between the two, so the search must skip it without
    // upsetting the order.
    auto b = stone(2, 1, 40);
    const auto found = Misc::checkPosAsset({2, 1});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_TRUE(Misc::checkPosAsset({0, 0}).empty());
    // Without a layer the search must return an empty list rather than follow a null pointer.
    BattleState::assetsLayer.reset();
    EXPECT_TRUE(Misc::checkPosAsset({2, 1}).empty()) << "no battle, no pickups";
}

TEST_F(AssetTest, ATokenFollowsTheGridAndLeavesItBelowTheView) {
    auto low = stone(1, -2, 10);
    auto up = stone(2, 0, 10);
    // With the grid row at -1, row 0 is drawn at y 768. Row -2 lies two rows of 96 px lower, at
    // 960, where the screen ends, so that stone has to leave the layer.
    UserData::currentGridRow = -1;
    low->forward();
    up->forward();
    runSeconds(0.45);
    EXPECT_EQ(up->y(), (9 - 1) * 96);
    runFrames(1);
    EXPECT_FALSE(onLayer(low));
    EXPECT_TRUE(onLayer(up));
}
