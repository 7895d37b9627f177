#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "ui/character/attack/DirtAttack.h"
#include "ui/character/attack/FrameVolley.h"
#include "ui/character/attack/RayCircleAttack.h"
#include "ui/projectiles/Projectile.h"

namespace {

class WaveKindsTest : public AttackKindEnv {};

// The hit wave of the volley engine: the middle one, or the last salvo.
TEST_F(WaveKindsTest, HitWaveRule) {
    const struct {
        int count;
        FrameVolley::HitWave rule;
        int wave;
    } cases[] = {{8, FrameVolley::HitWave::Middle, 4}, {6, FrameVolley::HitWave::Middle, 3},
                 {7, FrameVolley::HitWave::Middle, 4}, {4, FrameVolley::HitWave::Middle, 2},
                 {1, FrameVolley::HitWave::Middle, 1}, {40, FrameVolley::HitWave::LastSalvo, 40}};
    for (const auto& c : cases) EXPECT_EQ(FrameVolley::hitWave(c.count, c.rule), c.wave) << c.count;
    // Each wave half the one before: 1.2, 0.6, 0.3.
    const FrameVolley::Rule shrinking{FrameVolley::HitWave::Middle, false, FlightTiming::From::Corner, 1.2f, 1.2f, 0.5f};
    EXPECT_FLOAT_EQ(FrameVolley::startScale(shrinking, 3), 0.3f);
}

// Eight waves on eight consecutive frames, one ring per target; the fourth carries the hit and is
// never drawn; the hit lands, computed then, as that wave arrives (its flight timed from the
// shooter's corner); the kind is idle on frame 8.
TEST_F(WaveKindsTest, RingWavesHideTheHitWave) {
    auto jun = hero("BeholderJun", 2, 1);
    jun->damage = 30;
    auto kind = bind<RayCircleAttack>(jun, "RayCircle", true);
    auto a = monster("Snake", 2, 5);
    auto b = monster("Wolf", 3, 4);
    shoot(kind, [&] { kind->doAction({a, b}); });
    EXPECT_NEAR(kind->duration, 0.384, 1e-9);
    // A ring grows from 0.3 to 1.5 on its way and shows only between its ends.
    const auto ring = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(jun->name + "_0_1"));
    ASSERT_TRUE(ring);
    EXPECT_FLOAT_EQ(ring->scaleX(), 0.3f);
    EXPECT_FLOAT_EQ(ring->alpha(), 0);
    std::vector<std::string> seen = particleNames();
    for (const auto& n : watch(9, jun->name + "_"))
        if (std::find(seen.begin(), seen.end(), n) == seen.end()) seen.push_back(n);
    std::vector<std::string> ringsOfA;
    for (const auto& n : seen)
        if (n.rfind(jun->name + "_0_", 0) == 0) ringsOfA.push_back(n.substr(jun->name.size() + 3));
    EXPECT_EQ(ringsOfA, (std::vector<std::string>{"1", "2", "3", "5", "6", "7", "8"}));
    EXPECT_GT(ring->alpha(), 0.3f);
    EXPECT_GT(ring->scaleX(), 0.5f);
    EXPECT_LT(ring->scaleX(), 1.0f);
    EXPECT_FALSE(kind->busy());
    EXPECT_EQ(kind->shootCurrent, 8);
    // Launched on frame 3, 0.384 s of flight: 24 frames later.
    const int frame = framesUntil([&] { return hurt(a); });
    EXPECT_EQ(9 + frame, 3 + 24);
    EXPECT_TRUE(hurt(b));
    runSeconds(0.5);
    for (const auto& n : particleNames()) EXPECT_EQ(n.rfind(jun->name, 0), std::string::npos) << n;
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.384);
}

// Millipedes: six waves six frames apart, the hit on the third (frame 12); a replay applies each
// result once on the hidden wave's arrival; a unit that does not forward its update lands nothing.
TEST_F(WaveKindsTest, MillipedesReplayAndNoForward) {
    auto bug = monster("Millipedes", 2, 5);
    auto kind = bind<RayCircleAttack>(bug, "RayCircle", true);
    kind->shootRate = 6;
    kind->shootCount = 6;
    auto monk = hero("TangMonk", 2, 1);
    results(bug, {monk});
    shoot(kind, [&] { kind->playAction(); });
    std::vector<int> waveFrames{0};
    for (int frame = 1; frame <= 31; ++frame) {
        const int before = kind->shootCurrent;
        runFrames(1);
        if (kind->shootCurrent != before) waveFrames.push_back(frame);
    }
    EXPECT_EQ(waveFrames, (std::vector<int>{0, 6, 12, 18, 24, 30}));
    runSeconds(0.5);
    EXPECT_EQ(monk->health, 100 - kReplayDamage);

    auto lazy = monster("Millipedes", 4, 5);
    lazy->damage = 30;
    auto idle = bind<RayCircleAttack>(lazy, "RayCircle", false);
    auto sha = hero("MonkSha", 4, 1);
    idle->doAction({sha});
    runSeconds(1);
    EXPECT_FALSE(hurt(sha));

    // An empty list or a missing first target: no ring, no hit.
    kind->doAction({});
    EXPECT_FALSE(kind->busy());
    bug->fireObject.clear();
    kind->playAction();
    EXPECT_FALSE(kind->busy());
}

// Dirt: carriers at a third of the speed (1.152 s for four cells), named after the target's attack
// point, shown only by their smoke; clods every sixth frame of a count that runs on over shots,
// thrown 0 to 59 px with one sign on both axes.
TEST_F(WaveKindsTest, DirtCarriersAndClods) {
    auto puti = hero("MasterPuti", 2, 1);
    puti->damage = 30;
    auto kind = bind<DirtAttack>(puti, "BlueBall", true);
    auto a = monster("Snake", 2, 5);
    shoot(kind, [&] { kind->doAction({a}); });
    EXPECT_NEAR(kind->duration, 1.152, 1e-9);
    const std::string carrierName = puti->name + "_" + std::to_string(a->attackPosX()) + "_" + std::to_string(a->attackPosY());
    const auto carrier = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(carrierName));
    ASSERT_TRUE(carrier);
    EXPECT_TRUE(carrier->canHit && carrier->hasTrail);
    EXPECT_EQ(carrier->trailFrequency, 6);
    EXPECT_GE(carrier->trailDrift, -120);
    EXPECT_LT(carrier->trailDrift, 120);
    std::vector<std::shared_ptr<Projectile>> clods;
    for (int frame = 0; frame < 30; ++frame) {
        runFrames(1);
        for (const auto& n : particleNames())
            if (n.rfind(puti->name + "_" + std::to_string(kind->num) + "_0", 0) == 0 && kind->num % 6 == 0)
                if (auto clod = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(n)))
                    clods.push_back(clod);
    }
    ASSERT_GE(clods.size(), 4u);
    const int frame = framesUntil([&] { return hurt(a); }, 120);
    // The scan reaches it 48 px before the aim: (384 - 48) px at a third of 1000 px a second.
    EXPECT_NEAR(30 + frame, (384.0 - 48) / 1000 * 3 * 60, 2);
    EXPECT_TRUE(kind->busy());
    runFrames(69 - 30 - frame + 1);
    EXPECT_FALSE(kind->busy()) << "idle once the carrier reaches its aim, 1.152 s after the start";
    const int counted = kind->num;
    EXPECT_GT(counted, 60);

    // Replayed: each result once on arrival; the count goes on from where it stood.
    results(puti, {a});
    const int before = a->health;
    shoot(kind, [&] { kind->playAction(); });
    EXPECT_EQ(kind->num, counted + 1);
    runSeconds(1.3);
    EXPECT_EQ(a->health, before - kReplayDamage);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 1.5);

    kind->doAction({});
    EXPECT_TRUE(kind->trailPros.empty());
}

// The clods' offsets: both non-negative or both non-positive, each below 60 px.
TEST_F(WaveKindsTest, DirtClodOffsets) {
    auto puti = hero("MasterPuti", 2, 1);
    auto kind = bind<DirtAttack>(puti, "BlueBall", true);
    auto a = monster("Snake", 2, 7);
    shoot(kind, [&] { kind->doAction({a}); });
    int checked = 0;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        if (kind->num % 6 != 0) continue;
        const auto clod = std::dynamic_pointer_cast<Projectile>(
            particleLayer()->getChildByName(puti->name + "_" + std::to_string(kind->num) + "_0"));
        const auto carrier = kind->trailPros.empty() ? nullptr : kind->trailPros[0].lock();
        if (!clod || !carrier) continue;
        const int x0 = clod->x();
        const int y0 = clod->y();
        runSeconds(0.8);
        const int dx = clod->x() - x0;
        const int dy = clod->y() - y0;
        EXPECT_TRUE((dx >= 0 && dy >= 0) || (dx <= 0 && dy <= 0)) << dx << "," << dy;
        EXPECT_LT(std::abs(dx), 60);
        EXPECT_LT(std::abs(dy), 60);
        EXPECT_NEAR(clod->scaleX(), 0.5, 1e-5);
        ++checked;
        break;
    }
    EXPECT_EQ(checked, 1);
}

}  // namespace

#include "ui/character/attack/AttackFactory.h"
#include "ui/character/attack/Lightning.h"
#include "ui/character/attack/Rain.h"
#include "ui/character/attack/Sabrecut.h"

// The kinds by the names the rows give them; an unknown name gives nothing.
TEST(AttackFactoryTest, KindsByName) {
    EXPECT_TRUE(std::dynamic_pointer_cast<Sabrecut>(AttackFactory::create("Sabrecut")));
    EXPECT_TRUE(std::dynamic_pointer_cast<attack::Lightning>(AttackFactory::create("Lightning")));
    EXPECT_TRUE(std::dynamic_pointer_cast<Rain>(AttackFactory::create("Rain")));
    for (const char* name : {"BearAttatck", "CharacterAttack", "MagicBullet", "CollectAttack", "RayCircleAttack",
                             "DirtAttack", "AreaTrail", "HorizontalAttack", "FlashAttack"})
        EXPECT_TRUE(AttackFactory::has(name)) << name;
    EXPECT_EQ(AttackFactory::create("NoSuchKind"), nullptr);
    EXPECT_EQ(AttackFactory::create(""), nullptr);
}
