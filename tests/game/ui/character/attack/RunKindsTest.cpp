#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "data/MainData.h"
#include "manager/R.h"
#include "ui/character/attack/FlashAttack.h"
#include "ui/character/attack/HorizontalAttack.h"
#include "ui/projectiles/Projectile.h"

namespace {

class RunKindsTest : public AttackKindEnv {
protected:
    void SetUp() override {
        AttackKindEnv::SetUp();
        MainData::SCREENHWIDTH = 640;
    }
};

// The row run on the 640-px stage lasts 2.308 s: the shooter leaves its cell's place, comes back to
// it exactly, and its cell never changes; a target in the column right of the runner, in the row in
// front, is hit once on the second leg; one two rows ahead never.
TEST_F(RunKindsTest, RowRunHitsTheRowInFront) {
    auto pigsy = hero("Pigsy", 1, 1);
    pigsy->damage = 30;
    auto kind = bind<HorizontalAttack>(pigsy, "Rakes", true);
    auto front = monster("Snake", 2, 2);
    auto far = monster("Wolf", 0, 3);
    const int home = pigsy->x();
    kind->doAction({front, far});
    const auto rake = kind->rake();
    ASSERT_TRUE(rake);
    EXPECT_EQ(pigsy->getChildByName(rake->name), rake);
    EXPECT_FALSE(rake->hasTrail);
    int hitFrame = -1;
    int leftAt = -1;
    for (int frame = 1; frame <= 150; ++frame) {
        runFrames(1);
        if (leftAt < 0 && pigsy->x() < 0) leftAt = frame;
        if (hitFrame < 0 && hurt(front)) hitFrame = frame;
    }
    EXPECT_GT(hitFrame, leftAt) << "hit on the way back";
    EXPECT_FALSE(hurt(far));
    EXPECT_EQ(pigsy->x(), home);
    EXPECT_EQ(pigsy->locX(), 1);
    EXPECT_EQ(kind->shoortCount, 1);
    runSeconds(0.5);
    EXPECT_EQ(kind->rake(), nullptr);
    EXPECT_EQ(pigsy->getChildByName("rakes"), nullptr);
    EXPECT_NEAR(kind->getShoortTime(), 2.308, 1e-9);
}

// Replayed: each result is applied 0.15 s after the runner passes its unit, through a carrier
// named shooter + "_" + the kind's hit count; a replay without results runs and hits nothing.
TEST_F(RunKindsTest, RowRunReplay) {
    auto pigsy = hero("Pigsy", 3, 1);
    auto kind = bind<HorizontalAttack>(pigsy, "Rakes", true);
    auto left = monster("Snake", 1, 2);
    results(pigsy, {left});
    kind->playAction();
    int passed = -1;
    int applied = -1;
    for (int frame = 1; frame <= 150 && applied < 0; ++frame) {
        runFrames(1);
        if (passed < 0 && particleLayer()->getChildByName(pigsy->name + "_1")) passed = frame;
        if (left->health < 100) applied = frame;
    }
    ASSERT_GT(passed, 0);
    EXPECT_NEAR(applied - passed, 0.15 * 60, 1.5);
    EXPECT_EQ(left->health, 100 - kReplayDamage);
    runSeconds(2.5);
    EXPECT_EQ(left->health, 100 - kReplayDamage) << "once per run";

    pigsy->fireObject.clear();
    kind->playAction();
    runSeconds(2.5);
    EXPECT_EQ(left->health, 100 - kReplayDamage);
    EXPECT_EQ(pigsy->locX(), 3);
}

// A friend Gnome reappears one cell above its first target, strikes it from there (96 px in 0.1 s)
// at about 0.5 s, and is home and visible again by 0.9 s; only the first target is struck.
TEST_F(RunKindsTest, BlinkStrike) {
    auto gnome = hero("Gnome", 2, 1);
    gnome->damage = 30;
    auto kind = bind<FlashAttack>(gnome, "Gnome_p");
    auto a = monster("Snake", 3, 4);
    auto b = monster("Wolf", 1, 4);
    const int homeX = gnome->x();
    const int homeY = gnome->y();
    kind->doAction({a, b});
    runFrames(13);
    EXPECT_FLOAT_EQ(gnome->alpha(), 0);
    runFrames(6);
    EXPECT_EQ(gnome->x(), a->attackPosX());
    EXPECT_EQ(gnome->y(), a->attackPosY() - 96);
    const int frame = framesUntil([&] { return hurt(a); });
    EXPECT_NEAR(19 + frame, 0.5 * 60, 3);
    runSeconds(0.5);
    EXPECT_EQ(gnome->x(), homeX);
    EXPECT_EQ(gnome->y(), homeY);
    EXPECT_FLOAT_EQ(gnome->alpha(), 1);
    EXPECT_FALSE(hurt(b));
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 1);

    // An enemy Gnome reappears one cell below its target; a boss is aimed at its middle; the replay
    // applies result 0 only.
    auto enemy = monster("Gnome", 4, 6);
    auto blink = bind<FlashAttack>(enemy, "Gnome_p");
    auto monk = hero("TangMonk", 4, 2);
    auto sha = hero("MonkSha", 5, 2);
    results(enemy, {monk, sha});
    blink->playAction();
    runFrames(19);
    EXPECT_EQ(enemy->y(), monk->attackPosY() + 96);
    runSeconds(0.4);
    EXPECT_EQ(monk->health, 100 - kReplayDamage);
    EXPECT_EQ(sha->health, 100);
    runSeconds(0.6);

    auto lion = boss("Lion", 0, 5);
    gnome->damage = 30;
    kind->doAction({lion});
    runFrames(19);
    EXPECT_EQ(gnome->x(), lion->attackPosX() + 48);
    EXPECT_EQ(gnome->y(), lion->attackPosY() + 48 - 96);

    // No first target: nothing happens.
    runSeconds(1);
    kind->doAction({});
    runFrames(19);
    EXPECT_EQ(gnome->x(), homeX);
}

}  // namespace
