/*
 * Builds two battle scenes on the test stage, stops each one partway through its motion and saves
 * a picture of it. The assertions cover only the set-up, such as launches, locks and a minimum of
 * trail puffs, and that the picture was saved; its look is left to the viewer. In both, units are
 * placed first, then shots or markers are attached to them, and time runs last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "engine/Quad.h"
#include "engine/Tween.h"
#include "support/BattleTestEnv.h"
#include "support/TestStage.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/ProjectileRoster.h"
#include "ui/screens/GameScreen.h"

namespace {

class ProjectileScreenshotTest : public testing_support::BattleTestEnv {};

// Shots in flight from three heroes toward the monsters, each trailing its smoke (one tinted), for a
// person to look at (build/<kind>/screenshots/shots_in_flight.png).
TEST_F(ProjectileScreenshotTest, ShotsInFlight) {
    // Index 0 puts the backdrop beneath the screen's other children.
    screen()->container->addChildAt(engine::Quad::create(640, 960, 0x3b5e3a), 0);
    auto monk = hero("TangMonk", 0, 0);
    auto nezha = hero("Nezha", 2, 0);
    auto sha = hero("MonkSha", 4, 0);
    auto snake = monster("Snake", 1, 6);
    auto wolf = monster("Wolf", 3, 6);
    auto bat = monster("Bat", 5, 6);
    const struct {
        std::shared_ptr<Hero> shooter;
        const char* sprite;
        std::shared_ptr<Monster> target;
        double tint;
    } shots[] = {{monk, "BlueBall", snake, 0}, {nezha, "Arrow", wolf, 0}, {sha, "Goldencudgel", bat, 0.6}};
    int n = 0;
    for (const auto& s : shots) {
        auto p = ProjectileRoster::create(s.sprite, s.shooter);
        // The counter keeps names distinct, since launch() refuses a name that a live shot already
        // holds.
        p->name = s.shooter->name + "_shot" + std::to_string(n++);
        p->setX(s.shooter->x());
        p->setY(s.shooter->y());
        p->channelB = s.tint;
        ASSERT_TRUE(p->launch());
        // Pictures point up at rotation 0, hence the added quarter turn: a target straight to the
        // right gives atan2 = 0 and a rotation of pi/2.
        p->setRotation(static_cast<float>(std::atan2(s.target->y() - s.shooter->y(), s.target->x() - s.shooter->x()) +
                                          std::numbers::pi / 2));
        p->canHit = true;
        p->hasTrail = true;
        auto flight = p->tweenOf(1.2);
        p->animate(*flight, Projectile::Channel::X, static_cast<float>(s.target->x()))
            .animate(*flight, Projectile::Channel::Y, static_cast<float>(s.target->y()));
        p->start(flight);
    }
    // Half of the 1.2-second flight, so the shots are still between shooter and target.
    runSeconds(0.6);
    EXPECT_GT(particleLayer()->childrens.size(), 10);
    ASSERT_TRUE(stage().saveScreenshot("shots_in_flight.png"));
}

// A unit held by each marker: ice, web, vines and rope, attached as a resumed battle attaches them
// (build/<kind>/screenshots/held_by_markers.png).
TEST_F(ProjectileScreenshotTest, HeldByMarkers) {
    screen()->container->addChildAt(engine::Quad::create(640, 960, 0x3b5e3a), 0);
    const char* kinds[] = {"ice", "silk", "vine", "rope"};
    int column = 0;
    for (const char* kind : kinds) {
        // Even columns get a hero and odd ones a monster, so ice and vine hold heroes, silk and
        // rope monsters.
        auto unit = column % 2 == 0 ? std::static_pointer_cast<Character>(hero("TangMonk", column, 1))
                                    : std::static_pointer_cast<Character>(monster("Snake", column, 3));
        unit->initLock(kind);
        EXPECT_TRUE(unit->hasLock) << kind;
        ++column;
    }
    // One more marker thrown and still flying toward a wolf.
    auto goku = hero("SonGoku", 5, 0);
    goku->holdMarker = "Icecake";
    auto wolf = monster("Wolf", 5, 5);
    EXPECT_DOUBLE_EQ(goku->holdCharacter(wolf), 0.5);
    // Stops short of the 0.5 returned above, while the marker is still on its way.
    runSeconds(0.4);
    ASSERT_TRUE(stage().saveScreenshot("held_by_markers.png"));
}

}  // namespace
