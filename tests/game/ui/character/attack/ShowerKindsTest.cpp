#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "ui/character/attack/AreaTrail.h"
#include "ui/character/attack/Lightning.h"
#include "ui/character/attack/Rain.h"
#include "ui/character/attack/ShowAndFade.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/ProjectileRoster.h"

namespace {

class ShowerKindsTest : public AttackKindEnv {};

// The show-and-fade tweens: invisible at both ends, clearly visible in between.
TEST_F(ShowerKindsTest, ShowAndFade) {
    for (const bool pulse : {true, false}) {
        auto sprite = ProjectileRoster::create("RayCircle", nullptr);
        sprite->setAlpha(0);
        auto tween = pulse ? ShowAndFade::pulse(*sprite, 0.5) : ShowAndFade::arc(*sprite, 0.5);
        float peak = 0;
        for (int frame = 0; frame < 30; ++frame) {
            tween->advanceTime(1.0 / 60);
            peak = std::max(peak, sprite->alpha());
        }
        EXPECT_GT(peak, 0.5f) << pulse;
        EXPECT_NEAR(sprite->alpha(), 0, 1e-4) << pulse;
    }
}

// A shower on two targets: 44 drops, two a frame for 22 frames, named shooter_i_k; only the last
// drop of each shower scans, and two hits land. A second shot while it falls is ignored.
TEST_F(ShowerKindsTest, RainDropsFortyFourAndHitsTwo) {
    auto erlang = hero("Erlang", 2, 1);
    erlang->damage = 30;
    auto kind = bind<Rain>(erlang, "RayRain");
    auto a = monster("Snake", 2, 5);
    auto b = monster("Wolf", 3, 5);
    auto c = monster("Bat", 4, 4);
    kind->doAction({a, b});
    EXPECT_NEAR(kind->duration, 0.384 * 0.8, 1e-9);
    EXPECT_NE(particleLayer()->getChildByName(erlang->name + "_0_0"), nullptr);
    EXPECT_NE(particleLayer()->getChildByName(erlang->name + "_1_0"), nullptr);
    std::vector<int> perFrame;
    std::vector<std::string> seen = particleNames();
    for (int frame = 0; frame < 24; ++frame) {
        runFrames(1);
        int added = 0;
        for (const auto& n : particleNames())
            if (n.rfind(erlang->name + "_", 0) == 0 && std::find(seen.begin(), seen.end(), n) == seen.end()) {
                seen.push_back(n);
                ++added;
            }
        perFrame.push_back(added);
    }
    EXPECT_EQ(seen.size(), 44u);
    // Two at the staging, then two a frame: 22 frames in all.
    EXPECT_EQ(std::count(perFrame.begin(), perFrame.end(), 2), 21);
    EXPECT_NE(std::find(seen.begin(), seen.end(), erlang->name + "_1_21"), seen.end());
    const auto last = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(erlang->name + "_0_21"));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->canHit && last->hasTrail);
    // A shot while the shower falls is ignored.
    kind->doAction({c});
    runSeconds(0.6);
    EXPECT_TRUE(hurt(a));
    EXPECT_TRUE(hurt(b));
    EXPECT_FALSE(hurt(c));
    EXPECT_FALSE(kind->busy());
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.576);

    // Replayed: the last drop applies its result on arrival, whatever its offset: 21 frames, then
    // the fall.
    results(erlang, {c});
    kind->playAction();
    const int frame = framesUntil([&] { return c->health < 100; });
    EXPECT_NEAR(frame, 21 + 0.8 * 0.384 * 60, 2);
    EXPECT_EQ(c->health, 100 - kReplayDamage);

    // No first target: nothing staged, and the kind stays ready.
    kind->doAction({});
    EXPECT_FALSE(kind->busy());
    erlang->fireObject.clear();
    kind->playAction();
    EXPECT_FALSE(kind->busy());
}

// The spray: seven attack cells make 35 sprites, shooter + "_ATFX_" + i + "_" + j, the cells'
// sprites leaving 0.02 s apart; a friend's spray ends about four rows above it, an enemy's about
// six below; nobody is hurt, whatever the mode.
TEST_F(ShowerKindsTest, AreaTrailSprayHurtsNobody) {
    auto fan = hero("PrincessIronFan", 2, 1);
    fan->damage = 30;
    fan->attackPos = std::make_shared<Character::Cells>(
        Character::Cells{{-1, 1}, {0, 1}, {1, 1}, {0, 2}, {-1, 3}, {0, 3}, {1, 3}});
    auto kind = bind<AreaTrail>(fan, "Leaf");
    auto a = monster("Snake", 2, 2);
    kind->doAction({a});
    EXPECT_EQ(kind->type, 0);
    std::vector<std::string> names;
    for (const auto& n : particleNames())
        if (n.rfind(fan->name + "_ATFX_", 0) == 0) names.push_back(n);
    EXPECT_EQ(names.size(), 35u);
    EXPECT_NE(std::find(names.begin(), names.end(), fan->name + "_ATFX_6_5"), names.end());
    const auto first = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(fan->name + "_ATFX_0_1"));
    const auto late = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(fan->name + "_ATFX_6_1"));
    ASSERT_TRUE(first && late);
    runFrames(3);
    EXPECT_NE(first->y(), fan->attackPosY());
    EXPECT_EQ(late->y(), fan->attackPosY()) << "the seventh cell's sprites wait 0.12 s";
    int lowest = 0;
    int highest = 10000;
    std::vector<std::shared_ptr<Projectile>> sprites;
    for (const auto& n : names) sprites.push_back(std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(n)));
    runFrames(65);
    for (const auto& s : sprites) {
        lowest = std::max(lowest, s->y());
        highest = std::min(highest, s->y());
    }
    // 4 - r rows above the shooter's own y, r within half a row.
    EXPECT_GE(fan->y() - lowest, static_cast<int>(3.5 * 96) - 1);
    EXPECT_LE(fan->y() - highest, static_cast<int>(4.5 * 96) + 1);
    runSeconds(0.2);
    EXPECT_FALSE(hurt(a));
    for (const auto& n : particleNames()) EXPECT_EQ(n.rfind(fan->name + "_ATFX_", 0), std::string::npos);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 1);

    auto stoner = monster("Stoner", 3, 7);
    stoner->attackPos = fan->attackPos;
    auto rock = bind<AreaTrail>(stoner, "Stone");
    auto monk = hero("TangMonk", 3, 4);
    rock->playAction();
    auto s0 = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(stoner->name + "_ATFX_0_1"));
    ASSERT_TRUE(s0);
    runSeconds(1.2);
    EXPECT_GE(s0->y() - stoner->y(), static_cast<int>(5.5 * 96) - 1);
    EXPECT_LE(s0->y() - stoner->y(), static_cast<int>(6.5 * 96) + 1);
    EXPECT_FALSE(hurt(monk));
}

// The bolt: stretched in 0.2 s to the distance plus a cell (two cells ahead: 288 px, scale 3),
// turned along the line, faded by 0.5 s; the local hit lands at 0.3 s, the replayed one at 0.5 s.
TEST_F(ShowerKindsTest, LightningStretchesToItsTarget) {
    auto thunder = hero("Thunder", 2, 1);
    thunder->damage = 30;
    auto kind = bind<attack::Lightning>(thunder, "RedThunder");
    auto a = monster("Snake", 2, 3);
    kind->doAction({a, nullptr});
    const auto bolt = std::dynamic_pointer_cast<Projectile>(particleLayer()->getChildByName(thunder->name + "_0"));
    ASSERT_TRUE(bolt);
    EXPECT_EQ(particleLayer()->getChildByName(thunder->name + "_1"), nullptr) << "a missing target gets no bolt";
    EXPECT_NEAR(bolt->rotation(), std::atan2(-192.0, 0.0) - M_PI / 2, 1e-5);
    runFrames(12);
    EXPECT_NEAR(bolt->scaleY(), 3, 1e-4);
    // A cell-long picture: the bolt runs 288 px, from half a cell behind the shooter's middle to
    // half a cell beyond its target's.
    EXPECT_NEAR(bolt->projectileImage->height(), 288, 1e-3);
    runFrames(5);
    EXPECT_FALSE(hurt(a));
    runFrames(1);
    EXPECT_TRUE(hurt(a));
    runFrames(12);
    EXPECT_TRUE(bolt->die);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.7);

    auto b = monster("Wolf", 3, 3);
    results(thunder, {b});
    kind->playAction();
    runFrames(29);
    EXPECT_EQ(b->health, 100);
    runFrames(1);
    EXPECT_EQ(b->health, 100 - kReplayDamage);
}

}  // namespace
