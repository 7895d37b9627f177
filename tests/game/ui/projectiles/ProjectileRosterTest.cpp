#include "ui/projectiles/ProjectileRoster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>

#include "support/BattleTestEnv.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Lightning.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/RedThunder.h"
#include "ui/projectiles/SpriderLightProject.h"
#include "ui/projectiles/Stick.h"
#include "ui/projectiles/Transparent.h"
#include "ui/projectiles/HealthLine.h"
#include "ui/projectiles/HoldRope.h"
#include "ui/projectiles/Acane.h"
#include "ui/projectiles/Icecake.h"
#include "ui/projectiles/SpiderWeb.h"

namespace {

class ProjectileRosterTest : public testing_support::BattleTestEnv {
protected:
    // The picture's top edge above the pivot, in picture heights.
    static double anchorOf(const Projectile& p) {
        return -p.projectileImage->y() / p.projectileImage->height();
    }
    static constexpr double kTurn = 2 * std::numbers::pi;
};

}  // namespace

// Every row builds its sprite: named by its picture, the picture drawn from the weapon atlas and
// anchored as the row says, its middle on the pivot at the middle of the cell box.
TEST_F(ProjectileRosterTest, EveryRowBuilds) {
    std::set<std::string> classes;
    for (const auto& row : ProjectileRoster::rows()) {
        const std::string what(row.className);
        EXPECT_TRUE(classes.insert(what).second) << what;
        auto p = ProjectileRoster::create(row.className, nullptr);
        ASSERT_TRUE(p) << what;
        EXPECT_EQ(p->name, row.picture) << what;
        ASSERT_TRUE(p->projectileImage) << what;
        EXPECT_EQ(p->projectileImage->name(), row.picture) << what;
        EXPECT_NEAR(anchorOf(*p), row.anchor, 1e-4) << what;
        EXPECT_NEAR(p->projectileImage->x(), -p->projectileImage->width() / 2, 1e-4) << what;
        EXPECT_FLOAT_EQ(p->centre()->x(), 48) << what;
        EXPECT_FLOAT_EQ(p->centre()->y(), 48) << what;
        EXPECT_EQ(p->trailFrequency, row.trailFrequency == 0 ? 99999 : row.trailFrequency) << what;
        // Nothing runs until a launcher places and launches it.
        EXPECT_FALSE(p->hasTrail || p->canHit) << what;
        EXPECT_EQ(p->container->parent(), nullptr) << what;
    }
    EXPECT_EQ(classes.size(), 80u);
    EXPECT_EQ(ProjectileRoster::create("Nothing", nullptr), nullptr);
    // A new sprite per call.
    EXPECT_NE(ProjectileRoster::create("Arrow", nullptr), ProjectileRoster::create("Arrow", nullptr));
    // The subclasses of the four rows with a behaviour of their own.
    EXPECT_TRUE(std::dynamic_pointer_cast<RedThunder>(ProjectileRoster::create("RedThunder", nullptr)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Stick>(ProjectileRoster::create("Stick", nullptr)));
    EXPECT_TRUE(std::dynamic_pointer_cast<SpriderLightProject>(ProjectileRoster::create("SpriderLightProject", nullptr)));
}

// The trail columns of a few rows, and a shooter's hit list taken at construction.
TEST_F(ProjectileRosterTest, TrailSettings) {
    struct Case {
        const char* name;
        int frequency;
        double end;
        double start;
        double drift;
    };
    const Case cases[] = {
        {"Arrow", 3, 0.7, 0.3, 30}, {"BlueBall", 2, 2, 1, 120}, {"ThreeEdges", 1, 0.7, 0.3, 30},
        {"FireBall", 99999, 1, 1, 30}, {"FireRang", 2, 1, 1, 30}, {"Fork", 3, 1, 1, 30},
    };
    for (const auto& c : cases) {
        auto p = ProjectileRoster::create(c.name, nullptr);
        EXPECT_EQ(p->trailFrequency, c.frequency) << c.name;
        EXPECT_DOUBLE_EQ(p->trailEndScale, c.end) << c.name;
        EXPECT_DOUBLE_EQ(p->trailStartScale, c.start) << c.name;
        EXPECT_DOUBLE_EQ(p->trailDrift, c.drift) << c.name;
    }
    // FireBall and FireRang share their picture.
    EXPECT_EQ(ProjectileRoster::create("FireBall", nullptr)->projectileImage->texture(),
              ProjectileRoster::create("FireRang", nullptr)->projectileImage->texture());
    auto monk = hero("TangMonk", 0, 0);
    auto snake = monster("Snake", 2, 3);
    auto arrow = ProjectileRoster::create("Arrow", monk);
    ASSERT_EQ(arrow->hitObjects.size(), 1u);
    EXPECT_EQ(arrow->hitObjects[0], snake);
}

// The spins, per frame and away from the heading the launcher gave.
TEST_F(ProjectileRosterTest, Spins) {
    struct Case {
        const char* name;
        bool switchOn;
        int frames;
        double turned;
    };
    const Case cases[] = {
        {"Goldencudgel", false, 12, kTurn},   {"Stone", false, 1, std::numbers::pi / 6},
        {"HeavenEarthRing", false, 1, 22 * std::numbers::pi / 180},
        {"Wind", false, 24, -kTurn},          {"Axe", false, 12, 0},
        {"Axe", true, 12, kTurn},             {"Mace", true, 6, kTurn / 2},
        {"Crescent", false, 12, 0},           {"Arrow", false, 12, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto p = ProjectileRoster::create(c.name, nullptr);
        p->name = "spin" + std::to_string(n++);
        p->hasRotation = c.switchOn;
        p->setRotation(1);
        ASSERT_TRUE(p->launch());
        runFrames(c.frames);
        EXPECT_NEAR(p->rotation(), 1 + c.turned, 1e-4) << c.name << " " << c.switchOn;
        p->die = true;
    }
}

// The bolt stretches along its own axis from half a picture height above the pivot; the spider
// light hangs below the pivot until coloured; the stick's wave re-anchors it.
TEST_F(ProjectileRosterTest, OwnBehaviours) {
    RedThunder bolt;
    const float h = bolt.projectileImage->height();
    const float w = bolt.projectileImage->width();
    bolt.setScaleY(3);
    EXPECT_FLOAT_EQ(bolt.scaleY(), 3);
    EXPECT_FLOAT_EQ(bolt.centre()->scaleY(), 1);
    EXPECT_FLOAT_EQ(bolt.projectileImage->height(), 3 * h);
    EXPECT_FLOAT_EQ(bolt.projectileImage->y(), -h / 2);
    EXPECT_FLOAT_EQ(bolt.projectileImage->width(), w);
    bolt.setScaleX(2);
    bolt.setRotation(0.5f);
    EXPECT_FLOAT_EQ(bolt.centre()->scaleX(), 2);
    EXPECT_FLOAT_EQ(bolt.centre()->rotation(), 0.5f);

    SpriderLightProject light;
    EXPECT_EQ(light.name, "black_sl");
    ASSERT_TRUE(light.projectileImage);
    EXPECT_FLOAT_EQ(light.projectileImage->y(), light.projectileImage->height());
    const std::string_view words[] = {"blue", "red", "yellow", "green", "black", "pink", "orange", "purple"};
    for (auto word : words) {
        light.updateColor(word);
        ASSERT_TRUE(light.projectileImage) << word;
        EXPECT_EQ(light.projectileImage->name(), std::string(word) + "_sl");
        EXPECT_FLOAT_EQ(light.projectileImage->y(), -light.projectileImage->height() / 2) << word;
        EXPECT_EQ(light.centre()->numChildren(), 1) << word;
    }
    light.updateColor("white");
    EXPECT_EQ(light.projectileImage, nullptr);
    EXPECT_EQ(light.centre()->numChildren(), 0);

    Stick stick;
    const float sh = stick.projectileImage->height();
    stick.setWave(true);
    EXPECT_FLOAT_EQ(stick.projectileImage->y(), -1.5f * sh);
    EXPECT_FLOAT_EQ(stick.projectileImage->x(), -stick.projectileImage->width() / 2);
    stick.setWave(false);
    EXPECT_FLOAT_EQ(stick.projectileImage->x(), 0);
    EXPECT_FLOAT_EQ(stick.projectileImage->y(), 0);
}

// The carriers and markers: names, pictures, and the invisible carrier's cell size.
TEST_F(ProjectileRosterTest, CarriersAndMarkers) {
    auto monk = hero("TangMonk", 0, 0);
    Transparent carrier(monk);
    EXPECT_TRUE(carrier.canHit);
    EXPECT_EQ(carrier.trailFrequency, 99999);
    EXPECT_FLOAT_EQ(carrier.width(), 96);
    EXPECT_FLOAT_EQ(carrier.height(), 96);
    EXPECT_EQ(carrier.centre(), nullptr);
    EXPECT_EQ(carrier.projectileImage, nullptr);

    const std::pair<std::shared_ptr<Projectile>, std::string> named[] = {
        {std::make_shared<HealthLine>(monk), "healthline"}, {std::make_shared<HoldRope>(), "holdrope"},
        {std::make_shared<Acane>(), "acane"},              {std::make_shared<Icecake>(), "icecake"},
        {std::make_shared<SpiderWeb>(), "spiderweb"},      {std::make_shared<Lightning>(monk), "lightning"},
    };
    for (const auto& [p, picture] : named) {
        EXPECT_EQ(p->name, picture);
        ASSERT_TRUE(p->projectileImage) << picture;
        EXPECT_FLOAT_EQ(p->projectileImage->y(), -p->projectileImage->height() / 2) << picture;
    }
    // Markers have no shooter and so no hit list.
    EXPECT_TRUE(Icecake().hitObjects.empty());
}

// The burst strike applies its record on each call, and neither ends nor clears the shooter's z.
TEST_F(ProjectileRosterTest, BurstStrikeAppliedTwice) {
    auto monk = hero("TangMonk", 0, 0);
    auto snake = monster("Snake", 2, 3);
    auto wolf = monster("Wolf", 3, 3);
    auto strike = std::make_shared<Lightning>(monk);
    auto record = std::make_shared<FireModel>();
    record->character = snake;
    record->damage = 15;
    auto passed = std::make_shared<FireModel>();
    passed->character = wolf;
    passed->damage = 4;
    record->deliverDamager = {passed};
    strike->onTweenCompleteArgs = record;
    monk->z = 1;
    strike->onTweenComplete();
    strike->onTweenComplete();
    EXPECT_EQ(snake->health, 70);
    EXPECT_EQ(wolf->health, 92);
    EXPECT_FALSE(strike->die);
    EXPECT_EQ(monk->z, 1);
    // Without a record: nothing.
    strike->onTweenCompleteArgs = nullptr;
    strike->onTweenComplete();
    EXPECT_EQ(snake->health, 70);
}
