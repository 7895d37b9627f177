#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "Game.h"
#include "engine/ColorMatrixFilter.h"
#include "manager/R.h"
#include "ui/character/attack/HandAttack.h"
#include "ui/character/attack/LeopardAttack.h"
#include "ui/character/attack/RayBurst.h"
#include "ui/character/attack/SpiderLight.h"
#include "ui/projectiles/Projectile.h"

namespace {

class StrikeKindsTest : public AttackKindEnv {};

// A spider light against a hero: it shows one cell above the hero's corner, pointing straight down,
// drops half a cell in 0.1 s while it fades in and grows to 1.2, the hit lands about 0.2 s after the
// shot, and the light fades to 0.2 and goes at 0.6 s. Against a unit of the enemy side it starts a
// cell below and points up. Lights of two quick shots are both shown.
TEST_F(StrikeKindsTest, SpiderLightDropsOntoItsTarget) {
    auto spider = monster("SpiderRed", 2, 6);
    spider->damage = 30;
    auto kind = bind<SpiderLight>(spider, "SpriderLightProject");
    kind->setProject("red");
    auto monk = hero("TangMonk", 2, 2);
    kind->doAction({monk});
    const auto light = sprite(spider->name + "_light_0_1");
    ASSERT_TRUE(light);
    ASSERT_TRUE(light->projectileImage);
    EXPECT_EQ(light->projectileImage->name(), "red_sl");
    EXPECT_EQ(light->x(), monk->x());
    EXPECT_EQ(light->y(), monk->y() - R::GRID_SIZE);
    EXPECT_NEAR(light->rotation(), std::numbers::pi, 1e-5);
    EXPECT_FLOAT_EQ(light->alpha(), 0);
    runFrames(6);
    EXPECT_EQ(light->y(), monk->y() - R::GRID_SIZE / 2);
    EXPECT_FLOAT_EQ(light->alpha(), 1);
    EXPECT_NEAR(light->scaleX(), 1.2, 1e-4);
    EXPECT_FALSE(hurt(monk));
    const int frame = framesUntil([&] { return hurt(monk); }, 30);
    EXPECT_NEAR(6 + frame, 12, 1);
    kind->doAction({monk});
    EXPECT_NE(sprite(spider->name + "_light_0_2"), nullptr) << "a second shot within 0.6 s shows too";
    runFrames(35 - (6 + frame));
    EXPECT_NEAR(light->alpha(), 0.2, 0.04);
    runFrames(3);
    EXPECT_EQ(sprite(spider->name + "_light_0_1"), nullptr);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.7);

    auto other = monster("Wolf", 4, 3);
    kind->doAction({other});
    const auto up = sprite(spider->name + "_light_0_3");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->y(), other->y() + R::GRID_SIZE);
    EXPECT_NEAR(up->rotation(), 0, 1e-5);
    runFrames(6);
    EXPECT_EQ(up->y(), other->y() + R::GRID_SIZE + R::GRID_SIZE / 2);
}

// Replayed lights on two targets: each record is applied once, by a carrier that passes a unit on
// its way without hitting it.
TEST_F(StrikeKindsTest, SpiderLightReplay) {
    auto spider = monster("SpiderGreen", 2, 7);
    auto kind = bind<SpiderLight>(spider, "SpriderLightProject");
    kind->setProject("green");
    auto monk = hero("TangMonk", 2, 1);
    auto sha = hero("MonkSha", 3, 1);
    auto between = hero("Nezha", 2, 4);
    results(spider, {monk, sha});
    kind->playAction();
    EXPECT_EQ(count(spider->name + "_light_"), 2);
    runSeconds(1);
    EXPECT_EQ(monk->health, 100 - kReplayDamage);
    EXPECT_EQ(sha->health, 100 - kReplayDamage);
    EXPECT_FALSE(hurt(between));
}

// The leopard's claws cross over the first target's cell towards the row beyond it, the second
// hidden for 0.2 s; only the first target is struck, locally by the 0.3-s carrier, in a replay by
// the second claw's record at 0.6 s.
TEST_F(StrikeKindsTest, LeopardClawsStrikeTheFirstOnly) {
    auto leopard = monster("Leopard", 2, 5);
    leopard->damage = 30;
    auto kind = bind<LeopardAttack>(leopard, "Leopard_p");
    auto monk = hero("TangMonk", 2, 3);
    auto sha = hero("MonkSha", 3, 3);
    kind->doAction({monk, sha});
    EXPECT_EQ(kind->actionType, 2);
    const std::string base = leopard->name + "_" + std::string(R::WEAPON_LEOPARD) + "_";
    const auto left = sprite(base + "-1");
    const auto right = sprite(base + "1");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->x(), monk->x() + 48);
    EXPECT_EQ(left->y(), monk->y());
    EXPECT_EQ(right->x(), monk->x() - 48);
    EXPECT_FALSE(right->container->visible());
    runFrames(12);
    EXPECT_TRUE(right->container->visible());
    EXPECT_FLOAT_EQ(right->alpha(), 1);
    const int frame = framesUntil([&] { return hurt(monk); }, 30);
    EXPECT_LE(12 + frame, 18);
    runFrames(30 - 12 - frame);
    EXPECT_EQ(left->x(), monk->x() - 48);
    EXPECT_EQ(left->y(), monk->y() - R::GRID_SIZE);
    runSeconds(0.3);
    EXPECT_EQ(right->x(), monk->x() + 48);
    EXPECT_FALSE(hurt(sha));
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.4);

    const int before = monk->health;
    results(leopard, {monk, sha});
    kind->playAction();
    runFrames(35);
    EXPECT_EQ(monk->health, before);
    runFrames(2);
    EXPECT_EQ(monk->health, before - kReplayDamage);
    EXPECT_FALSE(kind->busy());
    EXPECT_FALSE(hurt(sha));

    // No first target: no claw.
    kind->doAction({});
    runFrames(1);
    EXPECT_EQ(count(base), 0);
}

// The burst on two targets: five strikes each, shown at 0.2, 0.5, 0.7, 0.8 and 0.9 s, all fully
// bright; each target hit once, at 1.0 s locally and at 0.9 s in a replay; all gone at 1.9 s.
TEST_F(StrikeKindsTest, RayBurstFiveStrikesAndOneHit) {
    auto lord = boss("DapengLord", 2, 7);
    lord->damage = 30;
    auto kind = bind<RayBurst>(lord, "", true);
    auto monk = hero("TangMonk", 2, 2);
    auto sha = hero("MonkSha", 4, 2);
    shoot(kind, [&] { kind->doAction({monk, sha}); });
    EXPECT_EQ(count(lord->name + "_"), 0);
    std::vector<int> shownAt;
    int hitFrame = -1;
    for (int frame = 1; frame <= 120; ++frame) {
        runFrames(1);
        if (shownAt.size() < 5 && sprite(lord->name + "_0_" + std::to_string(shownAt.size() + 1)))
            shownAt.push_back(frame);
        if (frame == 5) {
            EXPECT_DOUBLE_EQ(kind->flashValue, 1);
        }
        if (frame == 13) {
            const auto first = sprite(lord->name + "_1_1");
            ASSERT_TRUE(first);
            EXPECT_EQ(first->container->filter(), kind->flashFilter);
        }
        if (hitFrame < 0 && hurt(monk)) hitFrame = frame;
    }
    const std::vector<int> expected{12, 30, 42, 48, 54};
    ASSERT_EQ(shownAt.size(), 5u);
    for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(shownAt[k], expected[k], 1);
    EXPECT_NEAR(hitFrame, 60, 1);
    EXPECT_TRUE(hurt(sha));
    EXPECT_FALSE(kind->busy());
    EXPECT_EQ(count(lord->name + "_"), 0);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 2);

    const int before = monk->health;
    results(lord, {monk});
    shoot(kind, [&] { kind->playAction(); });
    const int applied = framesUntil([&] { return monk->health != before; }, 80);
    EXPECT_NEAR(applied, 54, 1);
    runSeconds(1.5);
    EXPECT_EQ(monk->health, before - kReplayDamage);
}

// Falling hands on three targets: three hits at 0.5 s, one "palm" and one shake at 0.6 s, and the
// screen back at (0, 0) after it; a shot asked for while the hands fall is dropped whole.
TEST_F(StrikeKindsTest, HandsFallSlapAndShake) {
    auto buddha = hero("Buddha", 2, 1);
    buddha->damage = 30;
    auto kind = bind<HandAttack>(buddha, "Hand");
    auto a = monster("Snake", 1, 4);
    auto b = monster("Wolf", 2, 4);
    auto c = monster("Bat", 3, 4);
    auto d = monster("Fox", 4, 4);
    kind->doAction({a, nullptr, b, c});
    EXPECT_EQ(count(buddha->name + "_hand_"), 3);
    const auto hand = sprite(buddha->name + "_hand_0");
    ASSERT_TRUE(hand);
    EXPECT_NEAR(hand->scaleX(), 8, 1e-4);
    EXPECT_FALSE(hand->canHit);
    runFrames(6);
    kind->doAction({d});
    EXPECT_EQ(count(buddha->name + "_hand_"), 3);
    runFrames(23);
    EXPECT_FALSE(hurt(a));
    runFrames(1);
    EXPECT_TRUE(hurt(a) && hurt(b) && hurt(c));
    const auto root = Game::game->container;
    auto palms = [&] {
        const auto played = playedSounds();
        return std::count(played.begin(), played.end(), std::string(R::MP3_PALM));
    };
    EXPECT_EQ(palms(), 0);
    runFrames(6);
    EXPECT_EQ(palms(), 1);
    float most = 0;
    float least = 0;
    for (int frame = 0; frame < 24; ++frame) {
        runFrames(1);
        most = std::max(most, root->x());
        least = std::min(least, root->x());
    }
    EXPECT_NEAR(most, 6, 0.5);
    EXPECT_NEAR(least, -5, 0.5);
    EXPECT_FLOAT_EQ(root->x(), 0);
    EXPECT_FLOAT_EQ(root->y(), 0);
    EXPECT_FALSE(hurt(d));
    EXPECT_FALSE(kind->busy());
    EXPECT_EQ(count(buddha->name + "_hand_"), 0);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.8);

    // Replayed: each record at 0.6 s, as its slap ends.
    results(buddha, {d});
    kind->playAction();
    runFrames(35);
    EXPECT_EQ(d->health, 100);
    runFrames(2);
    EXPECT_EQ(d->health, 100 - kReplayDamage);
    EXPECT_EQ(palms(), 2);

    // A list closed by a missing target: the last hand made ends the shot, and the next is taken.
    kind->doAction({a, nullptr});
    runSeconds(0.7);
    EXPECT_FALSE(kind->busy());
    EXPECT_EQ(palms(), 3);
    const int before = b->health;
    kind->doAction({b});
    runSeconds(0.7);
    EXPECT_LT(b->health, before);
}

}  // namespace
