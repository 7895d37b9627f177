#include "ui/projectiles/Projectile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/UserData.h"
#include "engine/Tween.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Channels.h"
#include "ui/projectiles/SmokePuff.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/ParticleLayer.h"

namespace {

class ProjectileTest : public testing_support::BattleTestEnv {
protected:
    static std::vector<std::string> unitNames(const std::vector<std::shared_ptr<Character>>& units) {
        std::vector<std::string> out;
        for (const auto& u : units) out.push_back(u ? u->name : "");
        return out;
    }
    // A scanning shot of the shooter, placed at the pixel point and launched.
    static std::shared_ptr<Projectile> shot(const std::shared_ptr<Character>& shooter, int x, int y,
                                            const std::string& shotName = "shot") {
        auto p = std::make_shared<Projectile>(shooter);
        p->name = shotName;
        p->setX(x);
        p->setY(y);
        p->canHit = true;
        p->hasTrail = true;
        EXPECT_TRUE(p->launch());
        return p;
    }
    static std::shared_ptr<FireModel> record(const std::shared_ptr<Character>& target, double damage) {
        auto m = std::make_shared<FireModel>();
        m->character = target;
        m->damage = damage;
        return m;
    }
    // The flight of the projectile to the point in that many seconds, started.
    static void fly(const std::shared_ptr<Projectile>& p, float x, float y, double seconds) {
        auto flight = p->tweenOf(seconds);
        p->animate(*flight, Projectile::Channel::X, x).animate(*flight, Projectile::Channel::Y, y);
        p->start(flight);
    }
};

}  // namespace

// Who a shot may hit, by the shooter's side and hypnosis; barriers always come last.
TEST_F(ProjectileTest, HitListBySideAndHypnosis) {
    auto monk = hero("TangMonk", 1, 0);
    auto snake = monster("Snake", 2, 3);
    auto wolf = monster("Wolf", 4, 3);
    auto rock = barrier("Rock", 3, 2);
    struct Case {
        const char* what;
        std::shared_ptr<Character> shooter;
        int allegiance;
        bool hyp;
        std::vector<std::string> list;
    };
    auto neutral = std::make_shared<Character>();
    const Case cases[] = {
        {"a hero takes the monsters", monk, R::ALLEGIANCE_FRIEND, false, {snake->name, wolf->name, rock->name}},
        {"a hypnotised hero still takes the monsters", monk, R::ALLEGIANCE_FRIEND, true,
         {snake->name, wolf->name, rock->name}},
        {"a monster takes the heroes", snake, R::ALLEGIANCE_ENEMY, false, {monk->name, rock->name}},
        {"a hypnotised monster takes the monsters, itself too", snake, R::ALLEGIANCE_ENEMY, true,
         {snake->name, wolf->name, rock->name}},
        {"another side takes the barriers alone", neutral, R::ALLEGIANCE_NEUTRAL, false, {rock->name}},
    };
    for (const auto& c : cases) {
        c.shooter->allegiance = c.allegiance;
        c.shooter->HYP = c.hyp;
        Projectile p(c.shooter);
        EXPECT_EQ(unitNames(p.hitObjects), c.list) << c.what;
        c.shooter->HYP = false;
    }
    // No shooter, no list.
    EXPECT_TRUE(Projectile().hitObjects.empty());
}

// A hypnotised monster's shot launched from its own place hits it on its first scanning frame.
TEST_F(ProjectileTest, HypnotisedMonsterHitsItself) {
    auto monk = hero("TangMonk", 2, 0);
    auto snake = monster("Snake", 2, 3);
    snake->damage = 30;
    snake->HYP = true;
    auto p = shot(snake, snake->x(), snake->y());
    fly(p, static_cast<float>(monk->x()), static_cast<float>(monk->y()), 0.5);
    snake->z = 1;
    runFrames(1);
    EXPECT_LT(snake->health, 100);
    EXPECT_EQ(monk->health, 100);
    EXPECT_EQ(snake->z, 0);
    EXPECT_EQ(particleLayer()->getChildByName("shot"), nullptr);
}

// A hypnotised hero's shot aimed at the heroes meets no monster: it stops at its end point and goes
// on its third still frame without damage.
TEST_F(ProjectileTest, HypnotisedHeroShotEndsWithoutDamage) {
    auto monk = hero("TangMonk", 2, 0);
    auto friendHero = hero("MonkSha", 2, 2);
    monk->damage = 30;
    monk->HYP = true;
    auto p = shot(monk, monk->x(), monk->y());
    fly(p, static_cast<float>(friendHero->x()), static_cast<float>(friendHero->y()), 0.2);
    runSeconds(0.2);
    const int still = p->clearTime;
    EXPECT_FALSE(p->die);
    runFrames(3 - still);
    EXPECT_EQ(friendHero->health, 100);
    EXPECT_TRUE(p->die);
    EXPECT_EQ(p->clearTime, 3);
}

// The reach: under 48 px for an ordinary unit, under 96 for a boss, both coordinate differences cut
// to whole pixels before the length is taken.
TEST_F(ProjectileTest, ScanReach) {
    struct Case {
        const char* what;
        bool boss;
        int dx;
        int dy;
        bool hit;
    };
    const Case cases[] = {
        {"47 px hits an ordinary unit", false, 47, 0, true},
        {"48 px does not", false, 48, 0, false},
        {"47.4 px on a slant hits", false, 33, 34, true},
        {"48.08 px on a slant does not", false, 34, 34, false},
        {"95 px hits a boss", true, 0, 95, true},
        {"96 px does not", true, 0, 96, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        clearUnits();
        auto monk = hero("TangMonk", 0, 0);
        monk->damage = 30;
        auto target = c.boss ? boss("TuoDaPop", 2, 5) : monster("Snake", 2, 4);
        auto p = shot(monk, target->attackPosX() + c.dx, target->attackPosY() + c.dy, "shot" + std::to_string(n++));
        runFrames(1);
        EXPECT_EQ(target->health < 100 || p->die, c.hit) << c.what;
        EXPECT_EQ(p->die, c.hit) << c.what;
    }
}

// A dead hero in the path is passed through; a monster removed from the battle still stops the
// shot at its last place, and its hit intake ignores the hit.
TEST_F(ProjectileTest, DeadAndRemovedUnits) {
    auto snake = monster("Snake", 2, 5);
    snake->damage = 30;
    auto fallen = hero("TangMonk", 2, 3);
    auto behind = hero("MonkSha", 2, 1);
    fallen->isDie = true;
    auto p = shot(snake, snake->x(), snake->y());
    fly(p, static_cast<float>(behind->x()), static_cast<float>(behind->y()), 0.4);
    runSeconds(0.4);
    EXPECT_EQ(fallen->health, 100);
    EXPECT_LT(behind->health, 100);

    auto monk = hero("Nezha", 0, 0);
    monk->damage = 30;
    auto wolf = monster("Wolf", 4, 4);
    auto q = shot(monk, monk->x(), monk->y(), "second");
    // The wolf leaves after the shot took its list.
    wolf->die = true;
    BattleState::monsters.remove(wolf->name);
    characterLayer()->removeChild(wolf);
    fly(q, static_cast<float>(wolf->x()), static_cast<float>(wolf->y()), 0.3);
    runSeconds(0.3);
    EXPECT_TRUE(q->die);
    EXPECT_EQ(wolf->health, 100);
}

// The stuck count: frames standing still after leaving the start add up over the whole flight, and
// the third ends the shot (and clears its shooter's z); a shot that never leaves its start stays.
TEST_F(ProjectileTest, StuckCount) {
    auto monk = hero("TangMonk", 0, 0);
    monk->z = 1;
    auto p = shot(monk, 300, 200);
    EXPECT_EQ(p->ix, 300);
    EXPECT_EQ(p->iy, 200);
    const int xs[] = {310, 310, 320, 320, 330};
    for (int x : xs) {
        p->setX(x);
        runFrames(1);
        EXPECT_FALSE(p->die);
    }
    EXPECT_EQ(p->clearTime, 2);
    runFrames(1);
    EXPECT_TRUE(p->die);
    EXPECT_EQ(monk->z, 0);

    auto waiting = shot(monk, 300, 200, "waiting");
    runFrames(10);
    EXPECT_FALSE(waiting->die);
    EXPECT_EQ(waiting->clearTime, 0);

    // A first position of 0 on an axis: the start on that axis is the next non-zero value.
    Projectile late(monk);
    late.setX(0);
    late.setY(0);
    late.setX(120);
    late.setY(80);
    EXPECT_EQ(late.ix, 120);
    EXPECT_EQ(late.iy, 80);
}

// Puffs on the frames that are multiples of the frequency, named after the shot and the frame, with
// the drift's ranges and the shared tint.
TEST_F(ProjectileTest, TrailRhythmAndDrift) {
    struct Case {
        int frequency;
        std::vector<int> frames;
    };
    const Case cases[] = {{2, {2, 4, 6}}, {-2, {2, 4, 6}}, {1, {1, 2, 3, 4, 5, 6}}, {99999, {}}, {-99999, {}}};
    int n = 0;
    for (const auto& c : cases) {
        auto p = std::make_shared<Projectile>();
        p->name = "trail" + std::to_string(n++);
        p->trailFrequency = c.frequency;
        p->hasTrail = true;
        ASSERT_TRUE(p->launch());
        runFrames(6);
        std::vector<int> seen;
        for (int f = 1; f <= 6; ++f)
            if (particleLayer()->getChildByName(p->name + "_smoke_" + std::to_string(f))) seen.push_back(f);
        EXPECT_EQ(seen, c.frames) << c.frequency;
        p->die = true;
    }

    auto p = std::make_shared<Projectile>();
    p->name = "drift";
    p->setX(200);
    p->setY(300);
    p->trailFrequency = 1;
    p->trailDrift = 120;
    p->trailEndScale = 2;
    p->channelR = 0.5;
    p->hasTrail = true;
    ASSERT_TRUE(p->launch());
    std::vector<std::shared_ptr<GameObject>> puffs;
    for (int f = 1; f <= 60; ++f) {
        runFrames(1);
        puffs.push_back(particleLayer()->getChildByName("drift_smoke_" + std::to_string(f)));
    }
    const auto first = std::dynamic_pointer_cast<Projectile>(puffs.front());
    ASSERT_TRUE(first);
    const auto picture = first->centre()->getChildAt(0);
    EXPECT_EQ(picture->filter(), Channels::getInstance()->filter);
    EXPECT_FLOAT_EQ(Channels::getInstance()->matrix[4], 127);
    p->die = true;
    runSeconds(1.1);
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
    for (const auto& puff : puffs) {
        ASSERT_TRUE(puff);
        EXPECT_FALSE(std::static_pointer_cast<SmokePuff>(puff)->isFading());
        EXPECT_EQ(puff->container->parent(), nullptr);
        minX = std::min(minX, puff->x() - 200);
        maxX = std::max(maxX, puff->x() - 200);
        minY = std::min(minY, puff->y() - 300);
        maxY = std::max(maxY, puff->y() - 300);
        EXPECT_FLOAT_EQ(puff->alpha(), 0);
        EXPECT_FLOAT_EQ(std::static_pointer_cast<Projectile>(puff)->scaleX(), 2);
    }
    EXPECT_GE(minX, -120);
    EXPECT_LE(maxX, 119);
    EXPECT_GE(minY, 60);
    EXPECT_LE(maxY, 119);
    // Spread, not one value.
    EXPECT_LT(minX, 0);
    EXPECT_GT(maxX, 0);
    // The tint leaves the picture when its fade ends.
    EXPECT_EQ(picture->filter(), nullptr);
    EXPECT_EQ(particleLayer()->getChildByName("drift_smoke_1"), nullptr);
}

// A steady trail shows the same puffs as ever, but from the second second on it only shows puffs
// that finished their fade, taken out of the layer without being released.
TEST_F(ProjectileTest, PuffsAreReused) {
    auto p = std::make_shared<Projectile>();
    p->name = "steady";
    p->setX(200);
    p->setY(300);
    p->trailFrequency = 1;
    p->hasTrail = true;
    ASSERT_TRUE(p->launch());
    std::set<const GameObject*> first;
    for (int f = 1; f <= 60; ++f) {
        runFrames(1);
        first.insert(particleLayer()->getChildByName("steady_smoke_" + std::to_string(f)).get());
    }
    EXPECT_EQ(first.size(), 60u);
    // The first puff ends on the frame the 61st is emitted, which shows it again.
    for (int f = 61; f <= 180; ++f) {
        runFrames(1);
        const auto puff = particleLayer()->getChildByName("steady_smoke_" + std::to_string(f));
        ASSERT_TRUE(puff) << f;
        EXPECT_EQ(first.count(puff.get()), 1u) << f;
        EXPECT_FALSE(puff->isReleased());
        EXPECT_FLOAT_EQ(puff->alpha(), 0.75f);
    }
    // About one second of puffs in the layer at any time.
    EXPECT_LE(particleLayer()->childrens.size(), 62);
    p->die = true;
    runSeconds(1.1);
    EXPECT_EQ(particleLayer()->childrens.size(), 0);
    EXPECT_GE(SmokePuff::pooled(), 60u);
}

// The arrival: without a record it ends the shot and clears the shooter's z; with one it applies it,
// once per call.
TEST_F(ProjectileTest, Arrival) {
    auto monk = hero("TangMonk", 0, 0);
    auto snake = monster("Snake", 2, 3);
    monk->z = 1;
    auto empty = std::make_shared<Projectile>(monk);
    empty->onTweenComplete();
    EXPECT_TRUE(empty->die);
    EXPECT_EQ(monk->z, 0);

    auto carrier = std::make_shared<Projectile>(monk);
    carrier->onTweenCompleteArgs = record(snake, 20);
    monk->z = 1;
    carrier->onTweenComplete();
    EXPECT_EQ(snake->health, 80);
    EXPECT_TRUE(carrier->die);
    EXPECT_EQ(monk->z, 0);
    carrier->onTweenComplete();
    EXPECT_EQ(snake->health, 60);

    // The hypnosis flag goes onto the record.
    auto hyp = std::make_shared<Projectile>(monk);
    hyp->HYP = true;
    hyp->onTweenCompleteArgs = record(snake, 10);
    hyp->onTweenComplete();
    EXPECT_TRUE(snake->HYP);

    // As the completion of a flight.
    auto flown = std::make_shared<Projectile>(monk);
    flown->name = "flown";
    flown->onTweenCompleteArgs = record(snake, 5);
    ASSERT_TRUE(flown->launch());
    auto flight = flown->tweenOf(0.2);
    flown->animate(*flight, Projectile::Channel::X, 100);
    Projectile* raw = flown.get();
    flight->onComplete = [raw] { raw->onTweenComplete(); };
    flown->start(flight);
    runSeconds(0.1);
    EXPECT_EQ(snake->health, 50);
    runSeconds(0.15);
    EXPECT_EQ(snake->health, 45);
    EXPECT_EQ(particleLayer()->getChildByName("flown"), nullptr);
}

// The barrier rule, the push-back of a survivor and the passed-on hits in order.
TEST_F(ProjectileTest, BarrierPushBackAndPassedHits) {
    auto monk = hero("TangMonk", 0, 0);
    auto rock = barrier("Rock", 3, 2);
    auto p = std::make_shared<Projectile>(monk);
    p->applyHit(record(rock, 40));
    EXPECT_EQ(rock->health, 99);
    monk->equipBuff->break_barrier = 1;
    std::make_shared<Projectile>(monk)->applyHit(record(rock, 40));
    EXPECT_EQ(rock->health, 59);
    monk->equipBuff->break_barrier = 0;
    monk->break_barrier = 1;
    std::make_shared<Projectile>(monk)->applyHit(record(rock, 40));
    EXPECT_EQ(rock->health, 19);

    auto snake = monster("Snake", 2, 3);
    auto wolf = monster("Wolf", 4, 4);
    auto bat = monster("Bat", 5, 5);
    BattleState::actionCharacters.clear();
    auto hit = record(snake, 10);
    hit->pushBackPos = Cell{2, 4};
    hit->deliverDamager = {record(bat, 7), record(wolf, 5)};
    std::make_shared<Projectile>(monk)->applyHit(hit);
    EXPECT_EQ(snake->locY(), 4);
    runSeconds(0.45);
    EXPECT_EQ(snake->y(), (9 - (4 - UserData::currentGridRow)) * R::GRID_SIZE);
    EXPECT_EQ(bat->health, 93);
    EXPECT_EQ(wolf->health, 95);
    EXPECT_EQ(names(BattleState::actionCharacters), (std::vector<std::string>{snake->name, bat->name, wolf->name}));

    // A killed hero is not pushed.
    auto fallen = hero("MonkSha", 3, 1);
    auto kill = record(fallen, 500);
    kill->die = 1;
    kill->pushBackPos = Cell{3, 0};
    std::make_shared<Projectile>(snake)->applyHit(kill);
    EXPECT_TRUE(fallen->isDie);
    EXPECT_EQ(fallen->locY(), 1);
}

// A second shot under the name of a live one is refused: never shown, never updated, no hit.
TEST_F(ProjectileTest, DuplicateNameRefused) {
    auto monk = hero("TangMonk", 2, 0);
    monk->damage = 30;
    auto snake = monster("Snake", 2, 3);
    auto first = shot(monk, 0, 0, "same");
    auto second = std::make_shared<Projectile>(monk);
    second->name = "same";
    second->canHit = true;
    second->hasTrail = true;
    second->setX(snake->x());
    second->setY(snake->y());
    const bool debug = Config::DEBUG;
    Config::DEBUG = true;
    EXPECT_FALSE(second->launch());
    Config::DEBUG = debug;
    runFrames(3);
    EXPECT_EQ(second->tickCounter, 0);
    EXPECT_EQ(snake->health, 100);
    EXPECT_EQ(particleLayer()->getChildByName("same"), first);
}

// A projectile placed by cell stands on the cell's box, and the layer finds it by that cell.
TEST_F(ProjectileTest, PlacedByCell) {
    auto p = std::make_shared<Projectile>();
    p->name = "placed";
    p->setLocX(3);
    p->setLocY(4);
    EXPECT_EQ(p->x(), 3 * 95 + 33);
    EXPECT_EQ(p->y(), (9 - (4 - UserData::currentGridRow)) * 96);
    ASSERT_TRUE(p->launch());
    auto layer = std::dynamic_pointer_cast<ParticleLayer>(particleLayer());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getProjectileByPos({3, 4}), p);
    EXPECT_EQ(layer->getProjectileByPos({3, 5}), nullptr);
}
