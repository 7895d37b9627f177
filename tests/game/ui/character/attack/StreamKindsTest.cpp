#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "ui/character/attack/IceScrystaAttack.h"
#include "ui/character/attack/Jet.h"
#include "ui/character/attack/RaySwordAttack.h"
#include "ui/projectiles/Projectile.h"

namespace {

class StreamKindsTest : public AttackKindEnv {
protected:
    // Names on the layer starting with the prefix, smoke puffs left out.
    std::vector<std::string> shown(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& n : particleNames())
            if (n.rfind(prefix, 0) == 0 && n.find("smoke") == std::string::npos) out.push_back(n);
        return out;
    }
};

// Local ice carriers: one tinted, scanning carrier per target, all timed by the first (four rows,
// 0.768 s); a new unit glints first on frame 5, then every sixth frame, a crystal per carrier; each
// target is hit once, and the shot ends with the carriers' arrival. The next shot glints at once.
TEST_F(StreamKindsTest, IceCarriersGlintAndHit) {
    auto lion = hero("SnowLion", 2, 1);
    lion->damage = 30;
    auto kind = bind<IceScrystaAttack>(lion, "IceCrystal", true);
    auto a = monster("Snake", 2, 5);
    auto b = monster("Wolf", 4, 6);
    shoot(kind, [&] { kind->doAction({a, b}); });
    EXPECT_NEAR(kind->duration, 0.768, 1e-9);
    const auto c0 = sprite(lion->name + "_0");
    const auto c1 = sprite(lion->name + "_1");
    ASSERT_TRUE(c0 && c1);
    EXPECT_TRUE(c0->canHit && c0->hasTrail);
    EXPECT_DOUBLE_EQ(c0->channelG, 0.3);
    EXPECT_DOUBLE_EQ(c0->channelB, 0.6);
    EXPECT_EQ(c0->trailFrequency, 4);
    EXPECT_DOUBLE_EQ(c0->trailEndScale, 4);
    EXPECT_TRUE(shown(lion->name + "_0_").empty());
    EXPECT_EQ(framesUntil([&] { return sprite(lion->name + "_0_6_0") != nullptr; }, 10), 5);
    EXPECT_NE(sprite(lion->name + "_1_6_1"), nullptr);
    const auto crystal = sprite(lion->name + "_0_6_0");
    EXPECT_FALSE(crystal->canHit);
    EXPECT_NEAR(crystal->scaleX(), 0.1, 0.05);
    runFrames(6);
    EXPECT_NE(sprite(lion->name + "_0_12_0"), nullptr);
    runSeconds(0.7);
    EXPECT_TRUE(hurt(a));
    EXPECT_TRUE(hurt(b));
    EXPECT_FALSE(kind->busy());
    EXPECT_EQ(kind->tickCounter, 0);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.768);

    shoot(kind, [&] { kind->doAction({a}); });
    EXPECT_NE(sprite(lion->name + "_0_0_0"), nullptr) << "a later shot glints on frame 0";
}

// Replayed ice carriers pass a unit on their way without hitting it and apply each record once, on
// arrival (five rows: 0.96 s, past the shot time).
TEST_F(StreamKindsTest, IceCarriersReplayOnArrival) {
    auto lion = monster("BaiZe", 2, 7);
    auto kind = bind<IceScrystaAttack>(lion, "IceCrystal", true);
    auto monk = hero("TangMonk", 2, 2);
    auto sha = hero("MonkSha", 3, 2);
    auto between = hero("Nezha", 2, 4);
    results(lion, {monk, sha});
    shoot(kind, [&] { kind->playAction(); });
    EXPECT_NEAR(kind->duration, 0.96, 1e-9);
    EXPECT_FALSE(sprite(lion->name + "_0")->canHit);
    runSeconds(0.9);
    EXPECT_EQ(monk->health, 100);
    runSeconds(0.1);
    EXPECT_EQ(monk->health, 100 - kReplayDamage);
    EXPECT_EQ(sha->health, 100 - kReplayDamage);
    runSeconds(1);
    EXPECT_EQ(monk->health, 100 - kReplayDamage);
    EXPECT_FALSE(hurt(between));
    EXPECT_FALSE(kind->busy());

    // No first target: no carrier, no crystal.
    lion->fireObject.clear();
    kind->playAction();
    runFrames(12);
    EXPECT_TRUE(shown(lion->name + "_").empty());
}

// A jet with the defaults: 40 salvos on frames 0 to 39, 40 puffs per target, and only the 40th
// scans and lands the hit; the shooter shakes 5 px up and down five times in 0.667 s and stands
// where it stood. With WhiteShowNow's settings: 20 puffs on every second frame, the 20th hits.
TEST_F(StreamKindsTest, JetSalvosAndTheLastHits) {
    auto dragon = monster("FireDragon", 2, 7);
    dragon->damage = 30;
    auto kind = bind<Jet>(dragon, "FireBall", true);
    auto a = hero("TangMonk", 2, 3);
    auto b = hero("MonkSha", 4, 3);
    const int rest = dragon->y();
    shoot(kind, [&] { kind->doAction({a, b}); });
    EXPECT_NEAR(kind->duration, 0.384, 1e-9);
    ASSERT_TRUE(sprite(dragon->name + "_1_1"));
    EXPECT_FLOAT_EQ(sprite(dragon->name + "_1_1")->rotation(), 0) << "puffs are not turned to their aim";
    std::vector<std::string> puffs = shown(dragon->name + "_0_");
    int low = rest;
    int high = rest;
    int hitFrame = -1;
    for (int frame = 1; frame <= 80; ++frame) {
        runFrames(1);
        for (const auto& n : shown(dragon->name + "_0_"))
            if (std::find(puffs.begin(), puffs.end(), n) == puffs.end()) puffs.push_back(n);
        low = std::min(low, dragon->y());
        high = std::max(high, dragon->y());
        if (frame == 39) {
            const auto last = sprite(dragon->name + "_0_40");
            ASSERT_TRUE(last);
            EXPECT_TRUE(last->canHit && last->hasTrail);
            EXPECT_FALSE(sprite(dragon->name + "_0_39")->canHit);
            EXPECT_FALSE(hurt(a));
        }
        if (frame == 40) {
            EXPECT_FALSE(kind->busy());
        }
        if (hitFrame < 0 && hurt(a)) hitFrame = frame;
    }
    EXPECT_EQ(puffs.size(), 40u);
    EXPECT_EQ(puffs.back(), dragon->name + "_0_40");
    // The last salvo leaves on frame 39 and reaches the target's reach about 0.34 s later.
    EXPECT_NEAR(hitFrame, 39 + 0.336 * 60, 3);
    EXPECT_TRUE(hurt(b));
    EXPECT_EQ(high - rest, 5);
    EXPECT_EQ(rest - low, 5);
    EXPECT_EQ(dragon->y(), rest);
    EXPECT_NEAR(kind->getShoortTime(), 4.0 / 6 + 0.288, 1e-9);

    auto snake = monster("WhiteSnake", 3, 7);
    snake->damage = 30;
    auto jet = bind<Jet>(snake, "Purplegas", true);
    jet->setTrail(20, 2, 5);
    auto c = hero("Nezha", 3, 3);
    shoot(jet, [&] { jet->doAction({c}); });
    std::vector<int> frames{0};
    for (int frame = 1; frame <= 45; ++frame) {
        runFrames(1);
        if (sprite(snake->name + "_0_" + std::to_string(frames.size() + 1))) frames.push_back(frame);
    }
    EXPECT_EQ(sprite(snake->name + "_0_21"), nullptr);
    ASSERT_EQ(frames.size(), 20u);
    for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k], static_cast<int>(2 * k));
    EXPECT_FALSE(jet->busy());
    runSeconds(0.5);
    EXPECT_TRUE(hurt(c));
}

// Replayed: the last salvo's puffs apply each record once on arrival; earlier puffs never hit. No
// first target: no puff, and the kind stays idle.
TEST_F(StreamKindsTest, JetReplayAndNoTarget) {
    auto lady = monster("PourLady", 2, 7);
    auto kind = bind<Jet>(lady, "Purplegas", true);
    auto monk = hero("TangMonk", 2, 3);
    auto sha = hero("MonkSha", 1, 2);
    results(lady, {monk, sha});
    shoot(kind, [&] { kind->playAction(); });
    EXPECT_FALSE(sprite(lady->name + "_0_1")->canHit && sprite(lady->name + "_0_1")->hasTrail);
    runFrames(39);
    EXPECT_EQ(monk->health, 100);
    runSeconds(0.5);
    EXPECT_EQ(monk->health, 100 - kReplayDamage);
    EXPECT_EQ(sha->health, 100 - kReplayDamage);

    kind->doAction({});
    EXPECT_FALSE(kind->busy());
    runFrames(5);
    EXPECT_EQ(sprite(lady->name + "_0_1"), nullptr);
}

// Ray swords on one target: volleys on frames 0, 2, 4 and 6; the second is never drawn and brings
// the hit the flight time after frame 2; the three shown swords end at 1.2, 0.6 and 0.3.
TEST_F(StreamKindsTest, RaySwordsShowThreeAndHitWithTheSecond) {
    auto fairy = hero("TownYuantaFairy", 2, 1);
    fairy->damage = 30;
    auto kind = bind<RaySwordAttack>(fairy, "RaySword", true);
    auto a = monster("Snake", 2, 5);
    shoot(kind, [&] { kind->doAction({a}); });
    EXPECT_NEAR(kind->duration, 0.384, 1e-9);
    std::vector<std::shared_ptr<Projectile>> swords;
    std::vector<std::string> names;
    int hitFrame = -1;
    for (int frame = 0; frame <= 40; ++frame) {
        if (frame > 0) runFrames(1);
        for (const auto& n : shown(fairy->name + "_0_"))
            if (std::find(names.begin(), names.end(), n) == names.end()) {
                names.push_back(n);
                swords.push_back(sprite(n));
            }
        if (hitFrame < 0 && hurt(a)) hitFrame = frame;
    }
    const std::vector<std::string> expected{fairy->name + "_0_1", fairy->name + "_0_3", fairy->name + "_0_4"};
    EXPECT_EQ(names, expected);
    const float ends[] = {1.2f, 0.6f, 0.3f};
    for (size_t k = 0; k < swords.size(); ++k) EXPECT_NEAR(swords[k]->scaleX(), ends[k], 1e-4) << names[k];
    EXPECT_NEAR(hitFrame, 2 + 0.384 * 60, 1);
    EXPECT_FALSE(kind->busy());
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.384);

    // Replayed on two targets, the second missing its unit: one record applied, once.
    auto b = monster("Wolf", 3, 4);
    results(fairy, {b, nullptr});
    shoot(kind, [&] { kind->playAction(); });
    runSeconds(1);
    EXPECT_EQ(b->health, 100 - kReplayDamage);
}

}  // namespace
