#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dataclass/EquipModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/ParticleLayer.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

namespace {

class CharacterHoldTest : public testing_support::BattleTestEnv {
protected:
    // The markers the unit wears.
    static std::vector<std::shared_ptr<Projectile>> markers(const Character& unit) {
        std::vector<std::shared_ptr<Projectile>> out;
        for (const auto& entry : unit.childrens.index())
            if (auto p = std::dynamic_pointer_cast<Projectile>(entry.second)) out.push_back(p);
        return out;
    }
    int played(const std::string& sound) const {
        const auto all = playedSounds();
        return static_cast<int>(std::count(all.begin(), all.end(), sound));
    }
    static void wear(Character& unit, const std::string& treasure) {
        unit.equipTreasure = std::make_shared<EquipModel>();
        unit.equipTreasure->code = treasure;
    }
    static std::string recorded(const Character& unit, const char* field) {
        const engine::Json* record = BattleState::actionCharacters.find(unit.name);
        return record ? record->at(field).dump() : "";
    }
    static constexpr double kArrival = 0.15 + 0.5;
};

}  // namespace

// A holder throws its marker; a second throw while the first flies to that cell is refused; on
// arrival the marker leaves the layer and the held unit wears it, its hold named by the kind word.
TEST_F(CharacterHoldTest, ThrowAttachAndRelease) {
    auto goku = hero("SonGoku", 2, 0);
    goku->holdMarker = "Icecake";
    goku->buff->buff_freezer = 2;
    auto snake = monster("Snake", 2, 3);
    EXPECT_DOUBLE_EQ(goku->holdCharacter(snake), 0.5);
    EXPECT_TRUE(snake->hasLock);
    EXPECT_EQ(snake->lockTime, 2);
    EXPECT_EQ(played("hit_whip2"), 1);
    auto layer = std::dynamic_pointer_cast<ParticleLayer>(particleLayer());
    auto flying = std::dynamic_pointer_cast<Projectile>(layer->getProjectileByPos(snake->loc));
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->lockToolName, "icecake");
    EXPECT_EQ(flying->name.rfind(goku->name + "_" + snake->name + "_", 0), 0u);
    EXPECT_EQ(flying->x(), goku->attackPosX());

    EXPECT_DOUBLE_EQ(goku->holdCharacter(snake), 0);
    EXPECT_EQ(played("hit_whip2"), 1);
    EXPECT_EQ(layer->childrens.size(), 1) << "one marker in flight";

    // The holder swells about the middle of its cell and settles.
    runSeconds(0.15);
    EXPECT_NEAR(goku->scaleX(), 1.1, 0.01);
    runSeconds(0.45);
    EXPECT_FLOAT_EQ(goku->scaleX(), 1);
    EXPECT_TRUE(markers(*snake).empty());
    runSeconds(0.1);
    ASSERT_EQ(markers(*snake).size(), 1u);
    EXPECT_EQ(markers(*snake)[0], flying);
    EXPECT_EQ(layer->getProjectileByPos(snake->loc), nullptr);
    EXPECT_EQ(snake->holdProName, "ice");
    EXPECT_EQ(recorded(*snake, "freezed_type"), "\"ice\"");
    EXPECT_NEAR(flying->rotation(), 2 * 3.14159265, 1e-4);
    // Centred on the unit's holder.
    EXPECT_FLOAT_EQ(flying->container->x(), -48);
    EXPECT_FLOAT_EQ(flying->container->y(), -48);

    // Arrived, it no longer blocks a throw: the unit then wears two.
    EXPECT_DOUBLE_EQ(goku->holdCharacter(snake), 0.5);
    runSeconds(kArrival + 0.02);
    EXPECT_EQ(markers(*snake).size(), 2u);

    // The counter runs out: the markers fade in 0.3 s and go; the hold ends at once.
    SkillUnlockManager::logic();
    SkillUnlockManager::logic();
    EXPECT_TRUE(snake->hasLock);
    SkillUnlockManager::logic();
    EXPECT_FALSE(snake->hasLock);
    EXPECT_EQ(snake->holdProName, "");
    EXPECT_EQ(markers(*snake).size(), 2u);
    runSeconds(0.15);
    EXPECT_NEAR(flying->alpha(), 0.5, 0.06);
    runSeconds(0.2);
    EXPECT_TRUE(markers(*snake).empty());
}

// A marker reaching a hero who died meanwhile is dropped, and the hero's locks are released.
TEST_F(CharacterHoldTest, DeadHeroReleasedOnArrival) {
    auto spider = monster("SpiderRed", 2, 4);
    spider->holdMarker = "SpiderWeb";
    spider->buff->buff_freezer = 3;
    auto monk = hero("TangMonk", 2, 1);
    EXPECT_DOUBLE_EQ(spider->holdCharacter(monk), 0.5);
    SkillUnlockManager::regsiterLock(monk, 2, R::SKILL_TYPE_HYP);
    monk->HYP = true;
    monk->isDie = true;
    runSeconds(kArrival + 0.02);
    EXPECT_TRUE(markers(*monk).empty());
    EXPECT_FALSE(monk->hasLock);
    EXPECT_FALSE(monk->HYP);
    EXPECT_EQ(particleLayer()->childrens.size(), 0);
}

// The hold cast through the base: a rope for "Rope" and "Cymbals", no marker for another treasure,
// nothing without one; the base hold is counted like a holder's and ends.
TEST_F(CharacterHoldTest, BaseHold) {
    struct Case {
        const char* treasure;
        double seconds;
        bool held;
        bool rope;
    };
    const Case cases[] = {{"Rope", 0.5, true, true}, {"Cymbals", 0.5, true, true}, {"Bell", 0, true, false},
                          {"", 0, false, false}};
    for (const auto& c : cases) {
        clearUnits();
        SkillUnlockManager::clear();
        auto monk = hero("TangMonk", 2, 0);
        monk->equipBuff->freezer = 2;
        if (*c.treasure) wear(*monk, c.treasure);
        auto snake = monster("Snake", 2, 3);
        EXPECT_DOUBLE_EQ(monk->holdCharacter(snake), c.seconds) << c.treasure;
        EXPECT_EQ(snake->hasLock, c.held) << c.treasure;
        EXPECT_EQ(SkillUnlockManager::lockCharacters.containsKey(snake->name), c.held) << c.treasure;
        runSeconds(kArrival + 0.02);
        EXPECT_EQ(markers(*snake).size(), c.rope ? 1u : 0u) << c.treasure;
        if (c.rope) {
            EXPECT_EQ(snake->holdProName, "rope");
        }
        for (int step = 0; step < 3; ++step) SkillUnlockManager::logic();
        EXPECT_FALSE(snake->hasLock) << c.treasure;
        runSeconds(0.35);
        EXPECT_TRUE(markers(*snake).empty()) << c.treasure;
    }
}

// A freezer's skill shot cracks the whip itself, whether a marker is thrown or not; a thrown marker
// cracks it a second time.
TEST_F(CharacterHoldTest, TheSkillShotPlaysTheWhipAndAThrownMarkerPlaysItAgain) {
    struct Case {
        const char* name;
        const char* marker;
        const char* treasure;
        bool markerOnTheCell;
        int whips;
    };
    const Case cases[] = {
        {"a holder's marker thrown", "Icecake", "", false, 2},
        {"a holder's throw refused: a marker already flies to that cell", "Icecake", "", true, 1},
        {"a freezer without a marker or a treasure", "", "", false, 1},
        {"a treasure that throws a rope", "", "Rope", false, 2},
        {"a treasure that only holds", "", "Bell", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearUnits();
        SkillUnlockManager::clear();
        auto monk = hero("TangMonk", 2, 0);
        monk->holdMarker = c.marker;
        monk->buff->buff_freezer = 2;
        if (*c.treasure) wear(*monk, c.treasure);
        auto snake = monster("Snake", 2, 3);
        if (c.markerOnTheCell) {
            auto other = hero("SonGoku", 3, 0);
            other->holdMarker = "Icecake";
            other->buff->buff_freezer = 2;
            ASSERT_DOUBLE_EQ(other->holdCharacter(snake), 0.5);
        }
        const int before = played("hit_whip2");
        monk->skillFire(snake);
        EXPECT_EQ(played("hit_whip2") - before, c.whips);
        runSeconds(kArrival + 0.4);
    }
}

// A resumed hold kind attaches its marker at once, named by the marker's picture, and the hold is
// named by the kind word; the marker names are accepted too, other words attach nothing.
TEST_F(CharacterHoldTest, ResumeKinds) {
    struct Case {
        const char* kind;
        const char* marker;
        const char* word;
    };
    const Case cases[] = {
        {"ice", "icecake", "ice"},       {"silk", "spiderweb", "silk"}, {"vine", "acane", "vine"},
        {"cord", "holdrope", "rope"},    {"rope", "holdrope", "rope"},  {"cymbals", "holdrope", "rope"},
        {"icecake", "icecake", "ice"},   {"spiderweb", "spiderweb", "silk"},
        {"acane", "acane", "vine"},      {"holdrope", "holdrope", "rope"},
        {"fire", "", ""},                {"", "", ""},
    };
    for (const auto& c : cases) {
        clearUnits();
        auto monk = hero("TangMonk", 1, 0);
        monk->initLock(c.kind);
        const auto worn = markers(*monk);
        if (!*c.marker) {
            EXPECT_TRUE(worn.empty()) << c.kind;
            EXPECT_FALSE(monk->hasLock) << c.kind;
            continue;
        }
        ASSERT_EQ(worn.size(), 1u) << c.kind;
        EXPECT_EQ(worn[0]->name, c.marker);
        EXPECT_TRUE(monk->hasLock);
        EXPECT_EQ(monk->holdProName, c.word);
        EXPECT_EQ(recorded(*monk, "freezed_type"), std::string("\"") + c.word + "\"");
        // What the change record sends is a kind the resume reads back.
        EXPECT_NE(Character::makeMarker(monk->holdProName), nullptr);
    }
}

// A held unit that dies loses its marker with a fade, and its change record shows no hold.
TEST_F(CharacterHoldTest, DeathEndsTheHold) {
    auto snake = monster("Snake", 2, 3);
    snake->initLock("vine");
    auto kill = std::make_shared<FireModel>();
    kill->character = snake;
    kill->damage = 500;
    kill->die = 1;
    snake->takeDamage(kill);
    EXPECT_FALSE(snake->hasLock);
    EXPECT_EQ(recorded(*snake, "freezed_type"), "\"\"");
    runSeconds(0.35);
    EXPECT_TRUE(markers(*snake).empty());
}

// Hypnosis ends through the lock table; a hold's release leaves hypnosis alone.
TEST_F(CharacterHoldTest, UnlockKinds) {
    auto snake = monster("Snake", 2, 3);
    snake->HYP = true;
    snake->initLock("ice");
    snake->unlockSkill(R::SKILL_TYPE_HOLD);
    EXPECT_TRUE(snake->HYP);
    EXPECT_FALSE(snake->hasLock);
    snake->unlockSkill(R::SKILL_TYPE_HYP);
    EXPECT_FALSE(snake->HYP);
}

// The self-heal's ten particles: named after the unit, started 1/30 s apart, rising about a cell
// while they fade in and out, and removed when their rise ends.
TEST_F(CharacterHoldTest, HealParticles) {
    auto monk = hero("TangMonk", 2, 1);
    monk->setHealth(-50);
    monk->cureByMyself(20);
    EXPECT_EQ(monk->health, 70);
    std::vector<std::shared_ptr<GameObject>> particles;
    for (int i = 1; i <= 10; ++i) {
        auto p = particleLayer()->getChildByName(monk->name + "_index" + std::to_string(i));
        ASSERT_TRUE(p) << i;
        EXPECT_GE(p->x() - monk->x(), -48);
        EXPECT_LT(p->x() - monk->x(), 48);
        EXPECT_GE(p->y() - monk->y(), 38);
        EXPECT_LT(p->y() - monk->y(), 58);
        EXPECT_FLOAT_EQ(p->alpha(), 0);
        particles.push_back(p);
    }
    const int startY = particles[9]->y();
    runSeconds(0.3);
    EXPECT_GT(particles[0]->alpha(), 0.45f) << "half-way, at its brightest";
    EXPECT_EQ(particles[9]->y(), startY) << "the last starts 0.3 s later";
    runSeconds(0.3);
    EXPECT_EQ(particleLayer()->getChildByName(monk->name + "_index1"), nullptr);
    EXPECT_NE(particleLayer()->getChildByName(monk->name + "_index10"), nullptr);
    runSeconds(0.35);
    EXPECT_EQ(particleLayer()->childrens.size(), 0);
    const int rise = startY - particles[9]->y();
    EXPECT_GE(rise, 91);
    EXPECT_LE(rise, 100);
}
