#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "data/MainData.h"
#include "ui/character/attack/BearAttatck.h"
#include "ui/character/attack/Sabrecut.h"
#include "ui/projectiles/Projectile.h"

namespace {

class SwingKindsTest : public AttackKindEnv {};

// A swing at three targets lands three hits, all 0.4 s after the start; the weapon, named after its
// picture and the shooter, turns about the shooter and is gone when its second turn ends.
TEST_F(SwingKindsTest, SwingHitsEveryTargetAtPointFour) {
    auto bull = hero("Bull", 2, 1);
    bull->damage = 30;
    auto kind = bind<Sabrecut>(bull, "Axe");
    // The diagonal neighbours count as next to the shooter.
    const std::vector<std::shared_ptr<Character>> targets{monster("Snake", 2, 2), monster("Wolf", 3, 2),
                                                          monster("Bat", 1, 2)};
    kind->doAction(targets);
    EXPECT_EQ(kind->actionType, 2);
    EXPECT_TRUE(kind->busy());
    const std::string weapon = "axe_" + bull->name;
    ASSERT_NE(particleLayer()->getChildByName(weapon), nullptr);
    runFrames(23);
    for (const auto& t : targets) EXPECT_FALSE(hurt(t)) << t->name;
    runFrames(1);
    for (const auto& t : targets) EXPECT_TRUE(hurt(t)) << t->name << " at frame 24 (0.4 s)";
    runFrames(2);
    EXPECT_FALSE(kind->busy());
    EXPECT_EQ(particleLayer()->getChildByName(weapon), nullptr);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.6);
}

// A throw at the same three targets, the first two rows off, lands one hit on the first unit the
// weapon passes; the weapon arrives after 0.192 s whatever the distance.
TEST_F(SwingKindsTest, ThrowLandsOneHit) {
    auto bull = hero("Bull", 2, 1);
    bull->damage = 30;
    auto kind = bind<Sabrecut>(bull, "Axe");
    auto first = monster("Snake", 2, 3);
    auto second = monster("Wolf", 3, 3);
    auto third = monster("Bat", 1, 3);
    kind->doAction({first, second, third});
    const auto weapon = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName("axe_" + bull->name));
    ASSERT_TRUE(weapon);
    EXPECT_TRUE(weapon->canHit && weapon->hasTrail);
    const int frame = framesUntil([&] { return hurt(first); });
    EXPECT_GE(frame, 1);
    EXPECT_LE(frame, 12);
    runSeconds(0.5);
    EXPECT_TRUE(hurt(first));
    EXPECT_FALSE(hurt(second));
    EXPECT_FALSE(hurt(third));
    EXPECT_FALSE(kind->busy());
}

// Replayed: a swing applies every result at 0.4 s through carriers named shooter + "_trans_" + i;
// a throw applies only the first result, on arrival after 0.192 s.
TEST_F(SwingKindsTest, ReplayedSwingAndThrow) {
    auto bull = hero("Bull", 2, 1);
    auto kind = bind<Sabrecut>(bull, "Axe");
    auto a = monster("Snake", 2, 2);
    auto b = monster("Wolf", 3, 2);
    results(bull, {a, b});
    kind->playAction();
    EXPECT_EQ(kind->actionType, 1);
    runFrames(19);
    EXPECT_NE(particleLayer()->getChildByName(bull->name + "_trans_0"), nullptr);
    EXPECT_NE(particleLayer()->getChildByName(bull->name + "_trans_1"), nullptr);
    runFrames(4);
    EXPECT_EQ(a->health, 100);
    runFrames(2);
    EXPECT_EQ(a->health, 100 - kReplayDamage);
    EXPECT_EQ(b->health, 100 - kReplayDamage);
    runSeconds(0.5);

    auto far = monster("Bat", 2, 5);
    auto farther = monster("Fox", 3, 5);
    results(bull, {far, farther});
    kind->playAction();
    runFrames(11);
    EXPECT_EQ(far->health, 100);
    runFrames(2);
    EXPECT_EQ(far->health, 100 - kReplayDamage);
    runSeconds(0.5);
    EXPECT_EQ(farther->health, 100);
    EXPECT_EQ(a->health, 100 - kReplayDamage);
}

// A second shot during a swing is ignored; an empty list does nothing; a replay without results
// leaves the kind ready.
TEST_F(SwingKindsTest, RefusalsAndEmptyShots) {
    auto bull = hero("Bull", 2, 1);
    bull->damage = 30;
    auto kind = bind<Sabrecut>(bull, "Axe");
    auto a = monster("Snake", 2, 2);
    auto b = monster("Wolf", 3, 2);
    kind->doAction({a});
    runFrames(5);
    kind->doAction({b});
    runSeconds(0.6);
    EXPECT_TRUE(hurt(a));
    EXPECT_FALSE(hurt(b)) << "the second shot came while the first swing turned";

    kind->doAction({});
    EXPECT_FALSE(kind->busy());
    EXPECT_TRUE(particleNames().empty() || particleNames().back().find("axe_") == std::string::npos);
    bull->fireObject.clear();
    kind->playAction();
    EXPECT_FALSE(kind->busy());
    kind->doAction({b});
    runSeconds(0.5);
    EXPECT_TRUE(hurt(b));
}

// setWave(1) puts the weapon picture half its width left of the pivot and one height above it, so
// that it turns about its handle; without it the row's own anchor stands.
TEST_F(SwingKindsTest, SetWaveTurnsAboutTheHandle) {
    auto general = monster("Generals", 2, 5);
    auto kind = bind<Sabrecut>(general, "Generals_p");
    auto monk = hero("TangMonk", 2, 4);
    kind->doAction({monk});
    const auto weapon =
        std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName("generals_p_" + general->name));
    ASSERT_TRUE(weapon);
    ASSERT_TRUE(weapon->projectileImage);
    const auto& picture = *weapon->projectileImage;
    const float before = picture.y();
    kind->setWave(1);
    EXPECT_FLOAT_EQ(picture.x(), -picture.width() / 2);
    EXPECT_FLOAT_EQ(picture.y(), -picture.height());
    EXPECT_NE(before, picture.y());
}

// The claws: only the first of three targets is hit, at 0.4 s; both claws are opaque from 0.1 s
// and end their turns at 0.4 s; the shot time is 0.5 s. Every call stages a swipe.
TEST_F(SwingKindsTest, BearClawsHitTheFirstTargetOnly) {
    auto bear = hero("BlackBearsFine", 2, 1);
    bear->damage = 30;
    auto kind = bind<BearAttatck>(bear, "BearClaw");
    auto a = monster("Snake", 2, 3);
    auto b = monster("Wolf", 3, 2);
    auto c = monster("Bat", 1, 2);
    kind->doAction({a, b, c});
    const auto left = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(bear->name + "_bearclaw_-1"));
    const auto right = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(bear->name + "_bearclaw_1"));
    ASSERT_TRUE(left && right);
    EXPECT_LT(left->projectileImage->scaleX(), 0);
    EXPECT_GT(right->projectileImage->scaleX(), 0);
    EXPECT_LT(left->x(), right->x());
    EXPECT_FLOAT_EQ(left->rotation(), static_cast<float>(-std::numbers::pi));
    runFrames(6);
    EXPECT_FLOAT_EQ(left->alpha(), 1);
    EXPECT_FLOAT_EQ(right->alpha(), 1);
    runFrames(17);
    EXPECT_FALSE(hurt(a));
    runFrames(1);
    EXPECT_TRUE(hurt(a));
    EXPECT_TRUE(left->die && right->die);
    EXPECT_NEAR(right->rotation(), -0.1, 1e-4);
    runSeconds(0.5);
    EXPECT_FALSE(hurt(b));
    EXPECT_FALSE(hurt(c));
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.5);

    // Replayed: the right claw carries the first result only.
    results(bear, {b, c});
    kind->playAction();
    runFrames(23);
    EXPECT_EQ(b->health, 100);
    runFrames(1);
    EXPECT_EQ(b->health, 100 - kReplayDamage);
    runSeconds(0.5);
    EXPECT_EQ(c->health, 100);

    // No first target: nothing shown, nothing landed.
    const auto before = particleNames().size();
    kind->doAction({});
    bear->fireObject.clear();
    kind->playAction();
    EXPECT_EQ(particleNames().size(), before);
}

}  // namespace
