/*
 * Pins down what an untouched hit record holds and how one hit carries others. deliverDamager
 * holds shared pointers to further FireModel records, so each spread hit has a target, damage and
 * death flag of its own, apart from those of the hit that caused it.
 */
#include "dataclass/FireModel.h"

#include <gtest/gtest.h>

#include "ui/character/monsters/Monster.h"

namespace {

TEST(FireModel, ANewRecordIsAPlainHitWithNothingPassedOn) {
    FireModel hit;
    EXPECT_EQ(hit.character, nullptr);
    EXPECT_EQ(hit.damage, 0);
    EXPECT_FALSE(hit.pushBackPos);
    EXPECT_EQ(hit.die, 0);
    EXPECT_TRUE(hit.deliverDamager.empty());
    EXPECT_FALSE(hit.hasAttack);
    EXPECT_FALSE(hit.asset);
    EXPECT_EQ(hit.assetNum, 0);
    EXPECT_FALSE(hit.dodge);
    EXPECT_FALSE(hit.HYP);
}

TEST(FireModel, SpreadHitsCarryTheirOwnTargets) {
    auto target = std::make_shared<Monster>();
    auto neighbour = std::make_shared<Monster>();
    FireModel hit;
    hit.character = target;
    hit.damage = 120;
    // pushBackPos and asset start out empty and test false until set, so they may be dereferenced,
    // as below, only after an assignment.
    hit.pushBackPos = Cell{2, 5};
    hit.asset = "e_m_Bar";
    hit.assetNum = 1;
    auto spread = std::make_shared<FireModel>();
    spread->character = neighbour;
    spread->damage = 36;
    spread->die = 1;
    hit.deliverDamager.push_back(spread);
    ASSERT_EQ(hit.deliverDamager.size(), 1u);
    EXPECT_EQ(hit.deliverDamager[0]->character, neighbour);
    EXPECT_TRUE(hit.deliverDamager[0]->deliverDamager.empty());
    EXPECT_EQ(*hit.pushBackPos, (Cell{2, 5}));
    EXPECT_EQ(*hit.asset, "e_m_Bar");
}

}  // namespace
