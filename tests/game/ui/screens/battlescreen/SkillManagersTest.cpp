/*
 * Checks the two static tables that count battle turns: one for the cooldown after a skill shot,
 * the other for holds and hypnosis. A unit is entered with a number of turns, each tick takes one
 * off, and at the end of a count its entry goes; a lock also calls back into the unit to release
 * it. A lock is stored with one turn more than asked, because the close of the step it was cast in
 * counts as well. The test unit writes those callbacks to a log, so the tests can check when a
 * release comes and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "manager/R.h"
#include "support/UiTestEnv.h"
#include "ui/character/CharacterBuff.h"
#include "ui/character/monsters/Monster.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

namespace {

// A unit that records what the tables ask of it.
class Locked : public Monster {
public:
    // Holds "change" for each lock entered, then "free" or "awake" when a hold or a hypnosis is
    // released, in the order of the calls.
    std::vector<std::string> log;
    void addToChange() override { log.push_back("change"); }
    void unlockSkill(int kind) override {
        log.push_back(kind == R::SKILL_TYPE_HOLD ? "free" : kind == R::SKILL_TYPE_HYP ? "awake" : "?");
    }
};

// The buff is needed as soon as the unit acts as a locker, because the length of the lock is then
// read from it.
std::shared_ptr<Locked> unit(const std::string& name) {
    auto u = std::make_shared<Locked>();
    u->name = name;
    u->buff = std::make_shared<CharacterBuff>();
    return u;
}

class SkillManagersTest : public testing_support::UiTestEnv {
protected:
    // The release of the input lock at the close of a step (or of a refused Advance).
    static void tick() {
        // Both tables move on together at each close, so a test with only one of them in use still
        // ticks the other.
        SkillAttackManager::refSkill();
        SkillUnlockManager::logic();
    }
    static int holdLeft(const std::string& name) {
        auto e = SkillUnlockManager::lockCharacters.get(name);
        // -1 means that the unit is not listed at all, which a count of 0 would not tell apart
        // from a kind that has run out.
        return e ? e->hold : -1;
    }
    static int hypLeft(const std::string& name) {
        auto e = SkillUnlockManager::lockCharacters.get(name);
        return e ? e->hyp : -1;
    }
};

}  // namespace

TEST_F(SkillManagersTest, ASkillShotOfStepOneIsReadyAgainInStepSeven) {
    auto u = unit("Fox1_3");
    EXPECT_TRUE(SkillAttackManager::getIsSkillFire(*u));
    // Step 1: the shot, then its cooldown.
    SkillAttackManager::regsiterSkill(u, R::SKILL_TIME);
    EXPECT_FALSE(SkillAttackManager::getIsSkillFire(*u));
    std::vector<bool> ready;  // in steps 2 to 8
    for (int step = 2; step <= 8; ++step) {
        tick();  // the close of the step before
        ready.push_back(SkillAttackManager::getIsSkillFire(*u));
    }
    // Six ticks end the cooldown. The first entry is step 2, after one tick, so the sixth entry,
    // step 7, is the first that is ready.
    EXPECT_EQ(ready, (std::vector<bool>{false, false, false, false, false, true, true}));
}

TEST_F(SkillManagersTest, EveryTickCountsAndASecondShotStartsAgain) {
    auto u = unit("Fox1_3");
    auto other = unit("Fox2_3");
    SkillAttackManager::regsiterSkill(u, R::SKILL_TIME);
    SkillAttackManager::regsiterSkill(other, 1);
    tick();
    tick();  // a refused Advance between two steps: nothing moved, the cooldown still shortens
    EXPECT_TRUE(SkillAttackManager::getIsSkillFire(*other));
    SkillAttackManager::regsiterSkill(u, R::SKILL_TIME);  // again: six ticks from now
    // Two ticks had already gone, so the old count would run out after four more. Still waiting
    // after five proves that the second shot began a full count.
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_FALSE(SkillAttackManager::getIsSkillFire(*u));
    tick();
    EXPECT_TRUE(SkillAttackManager::getIsSkillFire(*u));
    // Entries that run out are removed, not kept at zero.
    EXPECT_EQ(SkillAttackManager::skills.size(), 0);

    SkillAttackManager::regsiterSkill(u, R::SKILL_TIME);
    SkillAttackManager::clear();
    EXPECT_TRUE(SkillAttackManager::getIsSkillFire(*u));
}

TEST_F(SkillManagersTest, AHoldOfTwoTurnsLastsTheTwoStepsAfterIt) {
    auto u = unit("Snake2_4");
    // Step 1.
    SkillUnlockManager::regsiterLock(u, 2, R::SKILL_TYPE_HOLD);
    // The unit carries the turns asked for, while the table keeps one more: 2 on the unit, 3 in
    // the entry.
    EXPECT_EQ(u->lockTime, 2);
    EXPECT_EQ(holdLeft(u->name), 3);
    EXPECT_EQ(u->log, (std::vector<std::string>{"change"}));
    struct Step {
        int lockTime;
        bool listed;
        std::vector<std::string> log;
    };
    // The unit's own count reaches 0 one close before the release, so lockTime 0 does not yet mean
    // that it is free; the entry and the log tell.
    const Step closes[] = {
        {1, true, {"change"}},          // the close of step 1: held through step 2
        {0, true, {"change"}},          // the close of step 2: held through step 3
        {0, false, {"change", "free"}}, // the close of step 3: free in step 4
        {0, false, {"change", "free"}},
    };
    for (const auto& close : closes) {
        tick();
        EXPECT_EQ(u->lockTime, close.lockTime);
        EXPECT_EQ(SkillUnlockManager::lockCharacters.containsKey(u->name), close.listed);
        EXPECT_EQ(u->log, close.log);
    }
}

TEST_F(SkillManagersTest, ASecondHoldRestartsTheCount) {
    auto u = unit("Snake2_4");
    SkillUnlockManager::regsiterLock(u, 3, R::SKILL_TYPE_HOLD);
    tick();
    // The first hold stood at 4 and the tick left 3. The new one of a single turn sets it to 1 + 1
    // = 2; adding would have given 5.
    SkillUnlockManager::regsiterLock(u, 1, R::SKILL_TYPE_HOLD);
    EXPECT_EQ(holdLeft(u->name), 2) << "replaced, not added to";
    EXPECT_EQ(u->lockTime, 1);
    tick();
    EXPECT_EQ(u->log, (std::vector<std::string>{"change", "change"}));
    tick();
    EXPECT_EQ(u->log, (std::vector<std::string>{"change", "change", "free"}));
    EXPECT_FALSE(SkillUnlockManager::lockCharacters.containsKey(u->name));
}

TEST_F(SkillManagersTest, HoldAndHypnosisCountApart) {
    auto u = unit("Snake2_4");
    SkillUnlockManager::regsiterLock(u, 1, R::SKILL_TYPE_HOLD);
    SkillUnlockManager::regsiterLock(u, 3, R::SKILL_TYPE_HYP);
    EXPECT_EQ(u->HYPTime, 3);
    // Both kinds share one entry but have separate counts, 2 and 4, so the hold is released on the
    // second tick and the hypnosis on the fourth.
    EXPECT_EQ(holdLeft(u->name), 2);
    EXPECT_EQ(hypLeft(u->name), 4);
    std::vector<std::string> released;
    for (int i = 0; i < 5; ++i) {
        // Emptied before each tick, so that the first word in the log belongs to this tick.
        u->log.clear();
        tick();
        released.push_back(u->log.empty() ? "-" : u->log.front());
    }
    EXPECT_EQ(released, (std::vector<std::string>{"-", "free", "-", "awake", "-"}));
    EXPECT_EQ(u->lockTime, 0);
    EXPECT_EQ(u->HYPTime, 0);
    EXPECT_FALSE(SkillUnlockManager::lockCharacters.containsKey(u->name)) << "gone once both ran out";
}

TEST_F(SkillManagersTest, ALockersFreezerSetsTheTurnsOfEitherKind) {
    struct Case {
        const char* what;
        int kind;
        int equipFreezer, buffFreezer;
        int turns;  // that the lock lasts
    };
    const Case cases[] = {
        {"a hold by the locker's buff_freezer", R::SKILL_TYPE_HOLD, 0, 3, 3},
        {"a hold by the locker's equipment, above its buff", R::SKILL_TYPE_HOLD, 2, 5, 2},
        {"a skill shot's hypnosis lasts the shooter's freezer", R::SKILL_TYPE_HYP, 0, 2, 2},
        {"with no freezer it ends at the close of its own step", R::SKILL_TYPE_HYP, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse one target name, and the table is keyed by name, so an entry left over
        // would spoil the next case.
        SkillUnlockManager::clear();
        auto target = unit("Snake2_4");
        auto locker = unit("Wukong1_0");
        locker->equipBuff->freezer = c.equipFreezer;
        locker->buff->buff_freezer = c.buffFreezer;
        // The two nines are decoys. Neither the hypnotize buff nor the turns passed in may decide
        // the length once a locker is given: its equipment's freezer comes first, then its buff's,
        // and with both at 0 the lock lasts 0 turns.
        locker->buff->buff_hypnotize = 9;
        SkillUnlockManager::regsiterLock(target, 9, c.kind, locker);
        EXPECT_EQ(c.kind == R::SKILL_TYPE_HOLD ? target->lockTime : target->HYPTime, c.turns);
        int closes = 0;
        // The limit of 20 makes a lock that is never released fail the test instead of hanging it.
        while (SkillUnlockManager::lockCharacters.containsKey(target->name) && closes < 20) {
            tick();
            ++closes;
        }
        EXPECT_EQ(closes, c.turns + 1) << "released at the close of the step turns after the cast";
        EXPECT_EQ(target->log.back(), c.kind == R::SKILL_TYPE_HOLD ? "free" : "awake");
    }

    // Without a locker the given turns stand.
    auto hero = unit("Sun1_0");
    SkillUnlockManager::regsiterLock(hero, 2, R::SKILL_TYPE_HOLD);
    EXPECT_EQ(hero->lockTime, 2);
}

TEST_F(SkillManagersTest, AnImmediateReleaseLeavesTheEntryCounting) {
    auto u = unit("Sun2_0");
    SkillUnlockManager::regsiterLock(u, 3, R::SKILL_TYPE_HOLD);
    // Releases the unit at once but leaves the count at 3 + 1 = 4, so the table will release it a
    // second time later.
    SkillUnlockManager::unLockSkill("Sun2_0");
    EXPECT_EQ(u->log, (std::vector<std::string>{"change", "free"})) << "only the running kind";
    EXPECT_EQ(holdLeft(u->name), 4);

    SkillUnlockManager::regsiterLock(u, 1, R::SKILL_TYPE_HYP);
    u->log.clear();
    SkillUnlockManager::unLockSkill("Sun2_0");
    // With both kinds running, the hold is released before the hypnosis. A name that is not
    // listed, as in the next call, is ignored.
    EXPECT_EQ(u->log, (std::vector<std::string>{"free", "awake"}));
    SkillUnlockManager::unLockSkill("Nobody");

    // The counts go on; their own releases come again, on a unit already released.
    u->log.clear();
    // The hypnosis stands at 2 and the hold at 4, so "awake" comes on the second tick and "free"
    // on the fourth.
    tick();
    tick();
    EXPECT_EQ(u->log, (std::vector<std::string>{"awake"}));
    tick();
    tick();
    EXPECT_EQ(u->log, (std::vector<std::string>{"awake", "free"}));
    EXPECT_FALSE(SkillUnlockManager::lockCharacters.containsKey(u->name));
}

TEST_F(SkillManagersTest, TheTablesHoldUnitsWeakly) {
    auto u = unit("Snake2_4");
    auto other = unit("Snake3_4");
    SkillUnlockManager::regsiterLock(u, 1, R::SKILL_TYPE_HOLD);
    SkillUnlockManager::regsiterLock(other, 0, R::SKILL_TYPE_HOLD);
    SkillAttackManager::regsiterSkill(u, 1);
    const std::weak_ptr<Locked> gone = u;
    u.reset();
    EXPECT_TRUE(gone.expired()) << "the tables do not keep a removed unit alive";
    // The entries of the vanished unit must still count down and go without touching it. The other
    // unit, at 0 + 1 = 1, is released on the first of these ticks in spite of the dead entry
    // beside it.
    tick();
    tick();
    EXPECT_EQ(other->log, (std::vector<std::string>{"change", "free"}));
    EXPECT_EQ(SkillUnlockManager::lockCharacters.size(), 0);
    EXPECT_EQ(SkillAttackManager::skills.size(), 0);
    SkillUnlockManager::regsiterLock(other, 1, R::SKILL_TYPE_HOLD);
    // clear() drops the entry while its lock is still running.
    SkillUnlockManager::clear();
    EXPECT_EQ(SkillUnlockManager::lockCharacters.size(), 0);
}
