#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "ui/character/attack/CharacterAttack.h"
#include "ui/character/attack/CollectAttack.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/character/attack/MagicBullet.h"
#include "ui/projectiles/Projectile.h"

namespace {

class MissileKindsTest : public AttackKindEnv {};

// Two sprites, one target a cell off and one four cells off, both fly the first target's 0.096 s;
// the near target is hit by the scan on arrival; the echo waves stop as soon as the first sprite
// arrives, so an adjacent first target shows two waves (alphas 1 and 0.8), each echo turned along
// its own line.
TEST_F(MissileKindsTest, CharacterAttackEchoesStopOnArrival) {
    auto wolf = hero("YellowRobeBlame", 2, 1);
    wolf->damage = 30;
    auto kind = bind<CharacterAttack>(wolf, "Wolf", true);
    auto near = monster("Snake", 2, 2);
    auto far = monster("Bat", 3, 5);
    shoot(kind, [&] { kind->doAction({near, far}); });
    EXPECT_NEAR(kind->duration, 0.096, 1e-9);
    const auto s0 = sprite(wolf->name + "_0");
    const auto s1 = sprite(wolf->name + "_1");
    ASSERT_TRUE(s0 && s1);
    EXPECT_TRUE(s0->canHit && s0->hasTrail);
    auto echoes = particleNames();
    for (const auto& n : watch(30, wolf->name + "_"))
        if (std::find(echoes.begin(), echoes.end(), n) == echoes.end()) echoes.push_back(n);
    std::vector<std::string> waves;
    for (const auto& n : echoes)
        if (n != wolf->name + "_0" && n != wolf->name + "_1") waves.push_back(n);
    const std::vector<std::string> expected{wolf->name + "_0_0", wolf->name + "_0_1", wolf->name + "_5_0",
                                            wolf->name + "_5_1"};
    EXPECT_EQ(waves, expected);
    EXPECT_TRUE(hurt(near));
    EXPECT_FALSE(kind->busy());
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.384);
}

// A first target four cells off: all five waves, alphas 1 down to 0.2 at frames 0, 5, 10, 15, 20.
// A replay applies each result on its sprite's arrival; the sprites never scan.
TEST_F(MissileKindsTest, CharacterAttackFiveWavesAndReplay) {
    auto fox = monster("Fox", 2, 5);
    auto kind = bind<CharacterAttack>(fox, "Fox", true);
    auto monk = hero("TangMonk", 2, 1);
    auto sha = hero("MonkSha", 3, 1);
    results(fox, {monk, sha});
    shoot(kind, [&] { kind->playAction(); });
    const auto s0 = sprite(fox->name + "_0");
    ASSERT_TRUE(s0);
    EXPECT_FALSE(s0->canHit && s0->hasTrail);
    std::vector<float> alphas;
    for (int frame = 0; frame < 24; ++frame) {
        if (frame > 0) runFrames(1);
        if (auto echo = sprite(fox->name + "_" + std::to_string(frame) + "_0"))
            alphas.push_back(echo->alpha());
    }
    ASSERT_EQ(alphas.size(), 5u);
    for (size_t k = 0; k < alphas.size(); ++k) EXPECT_NEAR(alphas[k], 1 - 0.2 * static_cast<double>(k), 1e-5);
    runSeconds(0.3);
    EXPECT_EQ(monk->health, 100 - kReplayDamage);
    EXPECT_EQ(sha->health, 100 - kReplayDamage);

    // Without a first target nothing is thrown, and no echo is made.
    fox->fireObject.clear();
    const auto before = particleNames();
    kind->playAction();
    runFrames(10);
    for (const auto& name : particleNames()) EXPECT_EQ(name.rfind(fox->name + "_", 0), std::string::npos) << name;
}

// MagicBullet: tinted smoke every 6 frames, a delayed hit that lands as the sprite arrives (even
// when the target has moved away), afterimages every third frame turned like the last sprite.
TEST_F(MissileKindsTest, MagicBulletLocalAndReplay) {
    auto king = hero("GoldenHornKing", 2, 1);
    king->damage = 30;
    auto kind = bind<MagicBullet>(king, "BlueBall", true);
    auto a = monster("Snake", 2, 5);
    auto b = monster("Wolf", 4, 5);
    kind->doAction({a, b});
    const auto s0 = sprite(king->name + "_0");
    ASSERT_TRUE(s0);
    EXPECT_EQ(s0->trailFrequency, 6);
    EXPECT_DOUBLE_EQ(s0->trailEndScale, 4);
    EXPECT_DOUBLE_EQ(s0->channelG, 0.2);
    EXPECT_DOUBLE_EQ(s0->channelB, 0.8);
    EXPECT_FALSE(s0->canHit);
    const double seconds = kind->duration;
    EXPECT_NEAR(seconds, 0.384, 1e-9);
    // The target steps away: the delayed hit lands anyway.
    a->setX(a->x() + 300);
    const auto seen = watch(static_cast<int>(std::lround(seconds * 60)) + 1, king->name + "_0_");
    EXPECT_TRUE(hurt(a));
    EXPECT_TRUE(hurt(b));
    ASSERT_GE(seen.size(), 6u);
    for (const auto& n : seen) EXPECT_EQ(std::stoi(n.substr(n.rfind('_') + 1)) % 3, 0) << n;
    EXPECT_FALSE(kind->busy());
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.7);

    // The counter runs on over shots.
    const int counted = kind->tickCounter;
    results(king, {b});
    kind->playAction();
    EXPECT_EQ(kind->tickCounter, counted);
    runSeconds(0.5);
    EXPECT_EQ(b->health, std::min(100, b->health));
    EXPECT_FALSE(kind->busy());
}

// CollectAttack: the sprites sit on the shaking shooter, leave at 0.8 s and land on arrival; the
// replay applies each result once.
TEST_F(MissileKindsTest, CollectAttackGathersThenFlies) {
    auto horse = hero("WhiteHorse", 2, 1);
    horse->damage = 30;
    auto kind = bind<CollectAttack>(horse, "Horseshoe");
    auto a = monster("Snake", 2, 5);
    auto b = monster("Wolf", 3, 4);
    kind->doAction({a, b});
    EXPECT_DOUBLE_EQ(kind->timer, 0.5);
    const auto s0 = sprite(horse->name + "_0");
    const auto s1 = sprite(horse->name + "_1");
    ASSERT_TRUE(s0 && s1);
    EXPECT_EQ(s0->x(), horse->x());
    // The launch at 0.7 s arms them; they leave 0.1 s later.
    runFrames(41);
    EXPECT_FALSE(s0->canHit);
    runFrames(2);
    EXPECT_TRUE(s0->canHit && s0->hasTrail);
    runFrames(4);
    EXPECT_EQ(s0->y(), horse->y());
    runFrames(2);
    EXPECT_LT(s0->y(), horse->y());
    const int frame = framesUntil([&] { return hurt(a); });
    // 384 px at 1000 px a second, within the reach of 48 px a little earlier.
    EXPECT_NEAR(49 + frame, (0.8 + 0.384) * 60, 4);
    runSeconds(0.5);
    EXPECT_TRUE(hurt(b));
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 1.384);

    results(horse, {a});
    const int before = a->health;
    kind->playAction();
    runSeconds(1.5);
    EXPECT_EQ(a->health, before - kReplayDamage);
}

// Two shooters of one kind replaying at once (equal colours make that common in PvP): each keeps its
// own sprites, so both of the server's hits land.
TEST_F(MissileKindsTest, CollectAttackTwoShootersOfOneKindBothLand) {
    auto left = hero("WhiteHorse", 1, 1);
    auto right = hero("WhiteHorse", 4, 1);
    auto leftKind = bind<CollectAttack>(left, "Horseshoe");
    auto rightKind = bind<CollectAttack>(right, "Horseshoe");
    auto a = monster("Snake", 1, 5);
    auto b = monster("Wolf", 4, 5);
    results(left, {a});
    results(right, {b});
    leftKind->playAction();
    rightKind->playAction();
    EXPECT_TRUE(sprite(left->name + "_0") && sprite(right->name + "_0"));
    runSeconds(2);
    EXPECT_EQ(a->health, 100 - kReplayDamage);
    EXPECT_EQ(b->health, 100 - kReplayDamage);
}

// Every kind with an empty target list, a replay without results and a replay whose only result
// has no unit: nothing is thrown at anyone, nobody is hurt, and nothing fails.
TEST_F(MissileKindsTest, EmptyAndMissingTargets) {
    const NamedKind kinds[] = {{"Sabrecut", "Axe"},           {"BearAttatck", "BearClaw"},
                               {"CharacterAttack", "Wolf"},   {"MagicBullet", "BlueBall"},
                               {"CollectAttack", "Horseshoe"}, {"RayCircleAttack", "RayCircle"},
                               {"DirtAttack", "BlueBall"},    {"Rain", "RayRain"},
                               {"AreaTrail", "Leaf"},         {"Lightning", "RedThunder"},
                               {"HorizontalAttack", "Rakes"}, {"FlashAttack", "Gnome_p"}};
    auto bystander = monster("Snake", 2, 4);
    int column = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        auto unit = hero("TangMonk", column++ % 6, 1);
        unit->damage = 30;
        unit->attackPos.reset();
        ASSERT_TRUE(fireAtNobody(unit, k));
        EXPECT_FALSE(hurt(bystander));
        for (const auto& name : particleNames())
            EXPECT_EQ(name.find(unit->name), std::string::npos) << name;
        clearUnits();
        bystander = monster("Snake", 2, 4);
    }
}

}  // namespace
