// A unit's local fire: its candidates, the cells that take them, the skill shot and its cooldown,
// the sprites it launches and their timing, locally and replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "dataclass/FireModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/character/attack/Attack.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/Transparent.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

namespace {

using testing_support::BattleTestEnv;

// An attack kind that notes the targets of each local shot.
class NotedAttack : public Attack {
public:
    // Holds one entry for each doAction call, in order, so its size counts the local shots and an
    // empty list means that no shot was made.
    std::vector<std::vector<std::string>> shots;
    int replays = 0;
    // A null target is noted as an empty string, so the noted list keeps the length and the order
    // of the one it was given.
    void doAction(const std::vector<std::shared_ptr<Character>>& targets) override {
        std::vector<std::string> names;
        for (const auto& t : targets) names.push_back(t ? t->name : "");
        shots.push_back(names);
    }
    void playAction() override { ++replays; }
};

// Fixture with one local engine and one noted attack kind. The kind is null until archer() has
// run, so a test must build its archer before it reads any shots.
class CharacterFireTest : public BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // The grid row is static and outlives a test, so it is set again before every one; the
        // cells used below count from row 0.
        UserData::currentGridRow = 0;
        engine = localEngine();
    }

    // A sprite-firing hero with an attack kind that notes its targets.
    std::shared_ptr<Hero> archer(int column, int row, std::shared_ptr<const std::vector<Cell>> cells, int shots = 1) {
        auto unit = spriteHero("Archer", column, row);
        unit->allegiance = R::ALLEGIANCE_FRIEND;
        unit->attackPos = std::move(cells);
        unit->num_shots = shots;
        // Each archer gets a new kind, and the fixture remembers the latest one. In a table loop
        // the shots noted for one case therefore do not leak into the next.
        kind = std::make_shared<NotedAttack>();
        unit->attackAction = kind;
        return unit;
    }
    // Gives the latest shot that was made, even if a later fire() found no target. To show that
    // nothing was fired, check the size of kind->shots instead.
    std::vector<std::string> lastTargets() const { return kind->shots.empty() ? std::vector<std::string>{} : kind->shots.back(); }
    // Finds projectiles by the start of their name: "_pro" after the unit's name gathers all its
    // shot sprites, and "_pro0" picks the first.
    std::vector<std::shared_ptr<Projectile>> sprites(const std::string& prefix) const {
        std::vector<std::shared_ptr<Projectile>> out;
        for (const auto& child : particleLayer()->childrens.values())
            if (child->name.rfind(prefix, 0) == 0)
                if (auto p = std::dynamic_pointer_cast<Projectile>(child)) out.push_back(p);
        return out;
    }

    // Empties the particle layer between table cases, so that the sprite count of a case covers
    // its own shots only.
    void clearSprites() {
        for (const auto& child : particleLayer()->childrens.values()) particleLayer()->removeChild(child);
    }

    std::shared_ptr<LocalAction> engine;
    std::shared_ptr<NotedAttack> kind;
};

// From (2, 1) Near is 1 cell away, Stone about 1.4 and Far 2. Stone still comes last with three
// shots, so the order is by kind first and by distance within the kind.
TEST_F(CharacterFireTest, ShotsGoToTheNearestUnitsFirstAndBarriersAfterThem) {
    const struct {
        int shots;
        std::vector<std::string> targets;
    } cases[] = {
        {1, {"Near2_2"}},
        {2, {"Near2_2", "Far2_3"}},
        {3, {"Near2_2", "Far2_3", "Stone3_2"}},
    };
    for (const auto& c : cases) {
        clearUnits();
        clearSprites();
        // Listed farthest first in the layer's order.
        monster("Far", 2, 3);
        monster("Near", 2, 2);
        barrier("Stone", 3, 2);
        auto unit = archer(2, 1, offsets({{0, 1}, {0, 2}, {1, 1}}), c.shots);
        // Without some barrier breaking Stone would not be a candidate, and the three-shot case
        // would end with two targets.
        unit->break_barrier = 0.5;
        unit->fire();
        EXPECT_EQ(lastTargets(), c.targets) << c.shots;
        EXPECT_EQ(sprites(unit->name + "_pro").size(), c.targets.size()) << c.shots;
        EXPECT_EQ(unit->z, 1);
    }
}

// Fires three times at the same barrier: as no breaker, as a hypnotised breaker and as a free
// breaker. Only the last shot is made, which shows that both conditions count.
TEST_F(CharacterFireTest, BarriersAreListedOnlyByABreakerThatIsNotHypnotised) {
    barrier("Stone", 2, 2);
    auto unit = archer(2, 1, offsets({{0, 1}}), 3);
    unit->fire();
    EXPECT_TRUE(kind->shots.empty());
    unit->equipBuff->break_barrier = 1;
    unit->HYP = true;
    unit->fire();
    EXPECT_TRUE(kind->shots.empty());
    unit->HYP = false;
    unit->fire();
    EXPECT_EQ(lastTargets(), (std::vector<std::string>{"Stone2_2"}));
}

// The offset (0, 2) leads from (2, 1) to the Snake at (2, 3), and Stone stands between them at (2,
// 2). The only candidate is blocked, so neither a shot nor a sprite comes of it until the shooter
// is an assassin.
TEST_F(CharacterFireTest, ACandidateBehindABarrierIsSkippedUnlessTheShooterIsAnAssassin) {
    monster("Snake", 2, 3);
    barrier("Stone", 2, 2);
    auto unit = archer(2, 1, offsets({{0, 2}}), 1);
    unit->fire();
    EXPECT_TRUE(kind->shots.empty());
    EXPECT_TRUE(sprites(unit->name + "_pro").empty());
    unit->charType = std::string(R::CHAEER_ASSASSIN);
    unit->fire();
    EXPECT_EQ(lastTargets(), (std::vector<std::string>{"Snake2_3"}));
}

TEST_F(CharacterFireTest, ABossInViewIsListedOnceAndAHiddenOneOnlyAtItsOwnCell) {
    auto king = boss("BullKing", 2, 3);
    // The boss at (2, 3) fills columns 2 to 3 and rows 2 to 3. The four offsets hit all four of
    // its cells and there are four shots to spend, yet it must be listed once.
    auto unit = archer(2, 1, offsets({{0, 1}, {0, 2}, {1, 1}, {1, 2}}), 4);
    unit->fire();
    EXPECT_EQ(lastTargets(), (std::vector<std::string>{king->name}));
    king->setVisible(false);
    // These offsets reach (2, 2) and (3, 2), which belong to the boss's block but are not its own
    // cell (2, 3), so the hidden boss is not found.
    unit->attackPos = offsets({{0, 1}, {1, 1}});
    unit->fire();
    // The count stays at the one shot made before. lastTargets() would still name the boss here
    // and could not tell the two apart.
    EXPECT_EQ(kind->shots.size(), 1u);
    unit->attackPos = offsets({{0, 1}, {0, 2}});
    unit->fire();
    EXPECT_EQ(lastTargets(), (std::vector<std::string>{king->name}));
}

// The hold takes the Snake out of the shot. As it was the only target, nothing is left for the
// attack kind, and the whip is heard in place of the arrow.
TEST_F(CharacterFireTest, AHoldSpendsTheOnlyTargetWithoutASpriteOrTheFireSound) {
    auto snake = monster("Snake", 2, 2);
    auto unit = archer(2, 1, offsets({{0, 1}}), 1);
    unit->holdMarker = "HoldRope";
    unit->buff->buff_freezer = 2;
    unit->shooterSound = std::string(R::MP3_ARROW);
    unit->fire();
    EXPECT_TRUE(snake->hasLock);
    EXPECT_TRUE(kind->shots.empty());
    EXPECT_TRUE(sprites(unit->name + "_pro").empty());
    const auto played = playedSounds();
    EXPECT_NE(std::find(played.begin(), played.end(), std::string(R::MP3_HIT_WHIP2)), played.end());
    EXPECT_EQ(std::find(played.begin(), played.end(), std::string(R::MP3_ARROW)), played.end());
    // The hold has used up the skill shot, so the unit has none ready right after it.
    EXPECT_FALSE(SkillAttackManager::getIsSkillFire(*unit));
}

// From (2, 0) the boss's lower row is reached at (2, 1) and the Snake at (0, 3). With two shots
// the hold passes over the boss, locks the Snake and leaves the boss to the ordinary shot. With
// one shot only the boss is within reach of the count, so nothing is held.
TEST_F(CharacterFireTest, TheHoldTakesTheFirstUnitThatIsNoBossWithinTheShots) {
    const struct {
        int shots;
        bool held;
        std::vector<std::string> targets;
    } cases[] = {{2, true, {"BullKing2_2"}}, {1, false, {"BullKing2_2"}}};
    for (const auto& c : cases) {
        clearUnits();
        clearSprites();
        // The cooldown is static and outlives the units. If it stayed, the second case could see
        // no hold merely because the first one was still cooling.
        SkillAttackManager::clear();
        auto king = boss("BullKing", 2, 2);
        auto snake = monster("Snake", 0, 3);
        auto unit = archer(2, 0, offsets({{0, 1}, {-2, 3}}), c.shots);
        unit->holdMarker = "HoldRope";
        unit->buff->buff_freezer = 2;
        unit->fire();
        EXPECT_EQ(snake->hasLock, c.held) << c.shots;
        EXPECT_FALSE(king->hasLock) << c.shots;
        EXPECT_EQ(lastTargets(), c.targets) << c.shots;
    }
}

TEST_F(CharacterFireTest, ASkillShotComesAtMostOncePerFiveSteps) {
    auto snake = monster("Snake", 2, 2);
    auto unit = archer(2, 1, offsets({{0, 1}}), 1);
    unit->holdMarker = "HoldRope";
    unit->buff->buff_freezer = 1;
    unit->fire();
    ASSERT_TRUE(snake->hasLock);
    // The lock is taken off by hand, so that a lock seen later can only come from a new skill
    // shot.
    snake->hasLock = false;
    // The release that closes the step of the shot, then five more steps: still cooling.
    for (int step = 0; step < 6; ++step) {
        unit->fire();
        EXPECT_FALSE(snake->hasLock) << step;
        // While the skill cools, the Snake is an ordinary target again. The hold itself noted no
        // shot, so step 0 gives one entry and step 5 gives six.
        EXPECT_EQ(kind->shots.size(), static_cast<size_t>(step + 1)) << step;
        // Closes a step, and the cooldown counts these calls. The sixth one makes the skill ready
        // for the shot after the loop.
        SkillAttackManager::refSkill();
    }
    unit->fire();
    EXPECT_TRUE(snake->hasLock);
}

TEST_F(CharacterFireTest, AHypnosisSendsAnInvisibleCarrierAndRegistersTheTurns) {
    auto snake = monster("Snake", 2, 2);
    auto unit = archer(2, 1, offsets({{0, 1}}), 1);
    unit->buff->buff_hypnotize = 3;
    unit->fire();
    // The carrier is named after both the shooter and its target, unlike the numbered "_pro"
    // sprites, so it can be looked up for this Snake alone.
    auto carriers = sprites(unit->name + "_t_" + snake->name);
    ASSERT_EQ(carriers.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Transparent>(carriers[0]));
    EXPECT_TRUE(carriers[0]->HYP);
    EXPECT_TRUE(carriers[0]->canHit);
    EXPECT_TRUE(SkillUnlockManager::lockCharacters.get(snake->name));
}

// Flips allegiance, hypnosis and career on the same five units and reads the candidate lists.
// Hypnosis turns a unit on its own side, and the list then includes the unit itself. The barrier
// is in none of them.
TEST_F(CharacterFireTest, CandidatesFollowTheSideTheHypnosisAndTheDoctor) {
    auto tang = hero("TangMonk", 0, 1);
    auto hurt = hero("Hurt", 1, 1);
    // Makes this the one wounded hero, which is what puts it, and not the healthy doctor, on the
    // doctor's list.
    hurt->health = 40;
    auto snake = monster("Snake", 0, 5);
    auto king = boss("BullKing", 3, 6);
    barrier("Stone", 5, 5);
    const auto names = [](const std::vector<std::shared_ptr<Character>>& units) {
        std::vector<std::string> out;
        for (const auto& u : units) out.push_back(u->name);
        return out;
    };
    tang->allegiance = R::ALLEGIANCE_FRIEND;
    EXPECT_EQ(names(tang->getEnemyArray()), (std::vector<std::string>{snake->name, king->name}));
    tang->HYP = true;
    EXPECT_EQ(names(tang->getEnemyArray()), (std::vector<std::string>{tang->name, hurt->name}));
    snake->allegiance = R::ALLEGIANCE_ENEMY;
    EXPECT_EQ(names(snake->getEnemyArray()), (std::vector<std::string>{tang->name, hurt->name}));
    snake->HYP = true;
    EXPECT_EQ(names(snake->getEnemyArray()), (std::vector<std::string>{snake->name, king->name}));
    tang->HYP = false;
    tang->charType = std::string(R::CAREER_DOCTOR);
    EXPECT_EQ(names(tang->getEnemyArray()), (std::vector<std::string>{hurt->name}));
    // Hurt is 1 cell from the doctor at (0, 1) and the Snake is 4, so the nearer one sorts first
    // with -1.
    EXPECT_EQ(tang->distanceSort(*hurt, *snake), -1);
    EXPECT_EQ(tang->distanceSort(*snake, *hurt), 1);
    // Equal distances are unequal both ways.
    EXPECT_EQ(tang->distanceSort(*hurt, *hurt), 1);
}

TEST_F(CharacterFireTest, AHurtDoctorNeverHealsItselfAndAHypnotisedMonsterShootsMonsters) {
    // The offset (0, 0) is the doctor's own cell. Although it is wounded and within its own reach,
    // it must not become its own target.
    auto doctor = archer(2, 1, offsets({{0, 0}, {0, 1}}), 2);
    doctor->charType = std::string(R::CAREER_DOCTOR);
    doctor->health = 10;
    auto friendHero = hero("SonGoku", 2, 2);
    doctor->fire();
    EXPECT_TRUE(kind->shots.empty());
    friendHero->health = 50;
    doctor->fire();
    EXPECT_EQ(lastTargets(), (std::vector<std::string>{friendHero->name}));

    auto snake = spriteMonster("Snake", 4, 5);
    snake->allegiance = R::ALLEGIANCE_ENEMY;
    snake->num_shots = 1;
    // A monster's offsets run down the grid: from (4, 5) they lead to the Cobra at (4, 4) and
    // TangMonk at (4, 1). The single shot passes over the nearer Cobra until hypnosis swaps the
    // sides.
    snake->attackPos = offsets({{0, 1}, {0, 4}});
    auto snakeKind = std::make_shared<NotedAttack>();
    snake->attackAction = snakeKind;
    auto cobra = monster("Cobra", 4, 4);
    hero("TangMonk", 4, 1);
    snake->fire();
    ASSERT_EQ(snakeKind->shots.size(), 1u);
    EXPECT_EQ(snakeKind->shots[0], (std::vector<std::string>{"TangMonk4_1"}));
    snake->HYP = true;
    snake->fire();
    EXPECT_EQ(snakeKind->shots.back(), (std::vector<std::string>{cobra->name}));
}

// Ten rows of 96 points make 960. After the 0.1 s wait, 0.24 s is half of the 0.48 s flight, so
// the sprite should be 480 points up.
TEST_F(CharacterFireTest, ALocalSpriteFlies960PointsIn048SecondsAfterATenth) {
    monster("Snake", 2, 10);
    auto unit = archer(2, 0, offsets({{0, 10}}), 1);
    unit->fire();
    auto shots = sprites(unit->name + "_pro0");
    ASSERT_EQ(shots.size(), 1u);
    auto sprite = shots[0];
    EXPECT_TRUE(sprite->canHit);
    EXPECT_TRUE(sprite->hasTrail);
    const int startY = sprite->y();
    EXPECT_EQ(startY, unit->y());
    // Pointing up the screen: straight ahead is no turn at all.
    EXPECT_NEAR(sprite->rotation(), 0, 1e-4);
    runSeconds(0.1);
    EXPECT_NEAR(sprite->y(), startY, 2);
    runSeconds(0.24);
    // The speed is 2000 points a second, so the tolerance of 24 points allows a timing error of 12
    // ms.
    EXPECT_NEAR(sprite->y(), startY - 480, 24);
}

TEST_F(CharacterFireTest, AReplayedSpriteFliesAtHalfTheSpeedAndCarriesItsResult) {
    auto snake = monster("Snake", 2, 10);
    auto unit = archer(2, 0, offsets({{0, 10}}), 1);
    auto model = std::make_shared<FireModel>();
    model->character = snake;
    model->damage = 30;
    // The sprite appears 0.2 s after the call, waits a further 0.1 s and then flies for 0.96 s.
    unit->playFire({model}, 0.2);
    EXPECT_TRUE(sprites(unit->name + "_pro").empty());
    runSeconds(0.21);
    auto shots = sprites(unit->name + "_pro0");
    ASSERT_EQ(shots.size(), 1u);
    // A replayed sprite does not look for hits itself. The outcome is already in the model, which
    // is handed over when its flight ends.
    EXPECT_FALSE(shots[0]->canHit);
    EXPECT_EQ(shots[0]->onTweenCompleteArgs, model);
    EXPECT_EQ(kind->replays, 0);
    const int startY = shots[0]->y();
    runSeconds(0.1 + 0.48);
    EXPECT_NEAR(shots[0]->y(), startY - 480, 24);
    runSeconds(0.5);
    // The flight ends about 1.26 s after the call and the clock now stands at 1.29 s, so the
    // damage of 30 has been taken from a health of 100.
    EXPECT_EQ(snake->health, 70);
}

}  // namespace
