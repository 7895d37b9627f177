#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "engine/QuadBatch.h"
#include "ui/Misc.h"
#include "ui/character/attack/FlightTiming.h"
#include "ui/character/attack/BoarAttack.h"
#include "ui/character/attack/JetLiquid.h"
#include "ui/character/attack/SpiderAttack.h"
#include "ui/character/attack/TrailDown.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

class ChargeDiveKindsTest : public AttackKindEnv {
protected:
    static int recordedRow(const std::shared_ptr<Character>& unit) {
        const auto* record = BattleState::actionCharacters.find(unit->name);
        return record ? static_cast<int>(engine::jint(*record, "y", -99)) : -99;
    }
    // The silk lines on the particle layer's container now.
    std::vector<std::shared_ptr<engine::QuadBatch>> lines() const {
        std::vector<std::shared_ptr<engine::QuadBatch>> out;
        const auto& box = *particleLayer()->container;
        for (int k = 0; k < box.numChildren(); ++k)
            if (auto line = std::dynamic_pointer_cast<engine::QuadBatch>(box.getChildAt(k)))
                out.push_back(line);
        return out;
    }
};

// A boar two rows above its target takes the row in front of it at once, runs there in 0.2 s with
// its change recorded before and after the run, and its tusks strike the target; a hero in the next
// column is not touched. A replayed shot stages nothing.
TEST_F(ChargeDiveKindsTest, BoarChargesToTheRowInFront) {
    auto boar = monster("Boar", 2, 6);
    boar->damage = 30;
    auto kind = bind<BoarAttack>(boar, "Tusks");
    auto monk = hero("TangMonk", 2, 4);
    auto sha = hero("MonkSha", 3, 5);
    kind->doAction({monk, sha});
    EXPECT_EQ(boar->locY(), 5);
    EXPECT_EQ(recordedRow(boar), 6) << "recorded before the run";
    EXPECT_NE(boar->y(), monk->y() - 96);
    runFrames(12);
    EXPECT_EQ(boar->y(), monk->y() - 96);
    const auto tusks = sprite(boar->name + "_p_" + monk->name);
    ASSERT_TRUE(tusks);
    EXPECT_TRUE(tusks->canHit && tusks->hasTrail);
    EXPECT_EQ(recordedRow(boar), 5);
    const int frame = framesUntil([&] { return hurt(monk); }, 10);
    EXPECT_GE(frame, 1);
    EXPECT_LE(frame, 5);
    EXPECT_FALSE(hurt(sha));
    EXPECT_NEAR(kind->duration, 0.064, 1e-9);

    results(boar, {sha});
    kind->playAction();
    runSeconds(0.5);
    EXPECT_FALSE(hurt(sha));
    EXPECT_EQ(boar->locY(), 5);
}

// A boar in its target's own row strikes at once: the hit lands 0.064 s later as a delayed hit, the
// tusks end with their tween, and the next strike's tusks take the same name.
TEST_F(ChargeDiveKindsTest, BoarInTheTargetsRowStrikesAtOnce) {
    auto boar = monster("Boar", 2, 4);
    boar->damage = 30;
    auto kind = bind<BoarAttack>(boar, "Tusks");
    auto monk = hero("TangMonk", 3, 4);
    kind->doAction({monk});
    const std::string name = boar->name + "_p_" + monk->name;
    ASSERT_TRUE(sprite(name));
    EXPECT_FALSE(sprite(name)->canHit);
    EXPECT_EQ(boar->locY(), 4);
    runFrames(3);
    EXPECT_FALSE(hurt(monk));
    runFrames(2);
    const int first = monk->health;
    EXPECT_LT(first, 100);
    runFrames(2);
    EXPECT_EQ(sprite(name), nullptr);
    kind->doAction({monk});
    EXPECT_NE(sprite(name), nullptr);
    runSeconds(0.2);
    EXPECT_LT(monk->health, first);
    EXPECT_EQ(sprite(name), nullptr);
}

// BlackWhite's dive: counted killed at once and hidden; the diver weaves down its column and strikes
// each hero below it once, 0.2 s after reaching it, never one in the next column; a second fire adds
// no diver, kill or strike; after 4.8 s the unit leaves the battle with its change recorded. The
// engine does not wait for it.
TEST_F(ChargeDiveKindsTest, BlackWhiteDivesDownItsColumn) {
    auto bw = monster("BlackWhite", 2, 7);
    bw->damage = 30;
    auto kind = bind<TrailDown>(bw, "BlackWhiteProjectile", true);
    auto near = hero("TangMonk", 2, 4);
    auto far = hero("MonkSha", 2, 1);
    auto beside = hero("Nezha", 3, 4);
    const int kills = BattleState::killNum;
    shoot(kind, [&] { kind->doAction({}); });
    EXPECT_EQ(BattleState::killNum, kills + 1);
    EXPECT_FALSE(bw->container->visible());
    const auto diver = kind->diver();
    ASSERT_TRUE(diver);
    EXPECT_EQ(diver->name, bw->name + "_pro");
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0);
    int reached[2] = {-1, -1};
    int struck[2] = {-1, -1};
    int health[2] = {0, 0};
    const std::shared_ptr<Character> below[2] = {near, far};
    int widest = 0;
    for (int frame = 1; frame <= 4.8 * 60 + 5; ++frame) {
        runFrames(1);
        if (frame == 30) kind->doAction({});
        if (auto d = kind->diver()) {
            widest = std::max(widest, std::abs(d->x() - bw->x()));
            for (int k = 0; k < 2; ++k)
                if (reached[k] < 0 && Misc::distance(engine::Point{static_cast<float>(d->x()), static_cast<float>(d->y())}, FlightTiming::corner(*below[k])) <= 45)
                    reached[k] = frame;
        }
        for (int k = 0; k < 2; ++k)
            if (struck[k] < 0 && hurt(below[k])) {
                struck[k] = frame;
                health[k] = below[k]->health;
            }
    }
    for (int k = 0; k < 2; ++k) {
        ASSERT_GT(reached[k], 0) << k;
        EXPECT_NEAR(struck[k] - reached[k], 12, 1) << k;
        EXPECT_EQ(below[k]->health, health[k]) << "struck once";
    }
    EXPECT_FALSE(hurt(beside));
    EXPECT_EQ(BattleState::killNum, kills + 1);
    EXPECT_EQ(count(bw->name + "_pro"), 0);
    EXPECT_NEAR(widest, 30, 1);
    EXPECT_TRUE(bw->die);
    EXPECT_NE(BattleState::actionCharacters.find(bw->name), nullptr);
    kind->doAction({});
    EXPECT_EQ(kind->diver(), nullptr) << "a unit dives once";
}

// A replayed dive sends each record once, to the hero the diver has passed.
TEST_F(ChargeDiveKindsTest, BlackWhiteReplay) {
    auto bw = monster("BlackWhite", 2, 7);
    auto kind = bind<TrailDown>(bw, "BlackWhiteProjectile", true);
    auto near = hero("TangMonk", 2, 4);
    auto far = hero("MonkSha", 2, 1);
    results(bw, {far, near});
    shoot(kind, [&] { kind->playAction(); });
    runSeconds(2);
    EXPECT_EQ(near->health, 100 - kReplayDamage);
    EXPECT_EQ(far->health, 100);
    runSeconds(3);
    EXPECT_EQ(near->health, 100 - kReplayDamage);
    EXPECT_EQ(far->health, 100 - kReplayDamage);
}

// The spit strikes only the first target: a gob flying 480 px arrives after 0.24 s and the hit lands
// 0.2 s later; a replayed record 0.3 s after the arrival. The shooter's results are cleared when the
// gob has faded. Without a first target nothing is spat.
TEST_F(ChargeDiveKindsTest, JetLiquidSpitsAtTheFirst) {
    auto snake = monster("Snake", 2, 7);
    snake->damage = 30;
    auto kind = bind<JetLiquid>(snake, "Venom", true);
    auto monk = hero("TangMonk", 2, 2);
    auto sha = hero("MonkSha", 3, 6);
    shoot(kind, [&] { kind->doAction({monk, sha}); });
    EXPECT_NEAR(kind->duration, 0.24, 1e-9);
    const int frame = framesUntil([&] { return hurt(monk); }, 60);
    EXPECT_NEAR(frame, (0.24 + 0.2) * 60, 1.5);
    EXPECT_FALSE(hurt(sha));
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.8);

    runSeconds(1);
    const int before = monk->health;
    results(snake, {monk, sha});
    shoot(kind, [&] { kind->playAction(); });
    const int applied = framesUntil([&] { return monk->health != before; }, 60);
    EXPECT_NEAR(applied, (0.24 + 0.3) * 60, 1.5);
    runSeconds(0.3);
    EXPECT_EQ(monk->health, before - kReplayDamage);
    EXPECT_FALSE(hurt(sha));
    EXPECT_TRUE(snake->fireObject.empty());

    kind->doAction({});
    runFrames(2);
    EXPECT_EQ(count(snake->name + "pro"), 0);
    EXPECT_FALSE(kind->busy());
}

// Silk lines to two targets: one line each per frame, aimed at its own target; each target struck
// once, on the 16th frame plus 0.02 s, when a line four cells long is 336 px; the 33rd frame's line
// of negative length is its head alone, and nothing is left after the 34th frame.
TEST_F(ChargeDiveKindsTest, SpiderSilkOutAndBack) {
    auto spider = monster("SpiderMonster", 2, 7);
    spider->damage = 30;
    auto kind = bind<SpiderAttack>(spider, "SpiderMonster_p", true);
    auto monk = hero("TangMonk", 2, 3);
    auto sha = hero("MonkSha", 4, 5);
    shoot(kind, [&] { kind->doAction({monk, sha}); });
    ASSERT_EQ(kind->proPool.size(), 2u);
    EXPECT_EQ(kind->proPool[0].distance, 336);
    EXPECT_GT(kind->topHeight, 0);
    EXPECT_EQ(lines().size(), 2u);
    int struck = -1;
    for (int tick = 2; tick <= 34; ++tick) {
        runFrames(1);
        if (tick <= 33) {
            ASSERT_EQ(lines().size(), 2u) << tick;
        }
        if (tick == 16) {
            const auto line = kind->proPool[0].pro;
            ASSERT_TRUE(line);
            EXPECT_FLOAT_EQ(line->pivotY(), static_cast<float>(kind->topHeight + 336));
            EXPECT_NEAR(line->rotation(), M_PI, 1e-5) << "straight down the column";
            EXPECT_NE(kind->proPool[1].pro->rotation(), line->rotation());
        }
        if (tick == 33) {
            EXPECT_EQ(kind->proPool[0].pro->numQuads(), 1) << "the head alone";
        }
        if (struck < 0 && hurt(monk)) struck = tick;
    }
    EXPECT_NEAR(struck, 17, 1);
    EXPECT_TRUE(hurt(sha));
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(kind->busy());
    const int after = monk->health;

    results(spider, {monk});
    shoot(kind, [&] { kind->playAction(); });
    runFrames(14);
    EXPECT_EQ(monk->health, after);
    runFrames(1);
    EXPECT_EQ(monk->health, after - kReplayDamage);
    runFrames(30);
    EXPECT_EQ(monk->health, after - kReplayDamage);
    EXPECT_TRUE(lines().empty());
}

}  // namespace
