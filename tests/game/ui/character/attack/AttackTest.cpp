#include "ui/character/attack/Attack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/MainData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/character/Character.h"
#include "ui/projectiles/Projectile.h"
#include "ui/projectiles/Transparent.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

// A kind that lands its hits through the base's two helpers.
class ProbeAttack : public Attack {
public:
    using Attack::delayDamager;
    using Attack::transparentLaunch;
    std::shared_ptr<Projectile> carrier() const { return gProjectile.lock(); }
};

class AttackTest : public testing_support::BattleTestEnv {
protected:
    static std::shared_ptr<ProbeAttack> bind(const std::shared_ptr<Character>& unit) {
        auto kind = std::make_shared<ProbeAttack>();
        kind->shooter = unit;
        unit->attackAction = kind;
        return kind;
    }
};

}  // namespace

// The base only records the mode, and paces at 0.7 s × PT.
TEST_F(AttackTest, Base) {
    auto kind = std::make_shared<Attack>();
    EXPECT_EQ(kind->type, 0);
    kind->playAction();
    EXPECT_EQ(kind->type, 1);
    kind->doAction({});
    EXPECT_EQ(kind->type, 2);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 0.7);
    MainData::PT = 2;
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 1.4);
    MainData::PT = 1;
    EXPECT_TRUE(kind->near);
}

// The invisible carrier flies from the shooter on the frame clock and hits the first unit in reach.
TEST_F(AttackTest, TransparentLaunch) {
    auto monk = hero("TangMonk", 2, 0);
    monk->damage = 30;
    auto snake = monster("Snake", 2, 4);
    auto kind = bind(monk);
    monk->z = 1;
    kind->transparentLaunch({static_cast<float>(snake->x()), static_cast<float>(snake->y())}, 0.4, 3);
    auto carrier = kind->carrier();
    ASSERT_TRUE(std::dynamic_pointer_cast<Transparent>(carrier));
    EXPECT_EQ(carrier->name, monk->name + "trans3");
    EXPECT_EQ(particleLayer()->getChildByName(carrier->name), carrier);
    EXPECT_TRUE(carrier->hasTrail);
    EXPECT_EQ(carrier->x(), monk->x());
    runSeconds(0.2);
    EXPECT_EQ(snake->health, 100);
    runSeconds(0.25);
    EXPECT_LT(snake->health, 100);
    EXPECT_TRUE(carrier->die);
    EXPECT_EQ(monk->z, 0);
    EXPECT_EQ(particleLayer()->getChildByName(monk->name + "trans3"), nullptr);
}

// The delayed hit lands after its seconds on the frame clock, computed then, with the barrier rule,
// the push-back and the shooter's z; on a removed unit its intake ignores it.
TEST_F(AttackTest, DelayDamager) {
    auto monk = hero("TangMonk", 2, 0);
    monk->damage = 30;
    auto rock = barrier("Rock", 3, 2);
    auto snake = monster("Snake", 2, 3);
    auto kind = bind(monk);
    monk->z = 1;
    kind->delayDamager(rock, 0.3);
    kind->delayDamager(snake, 0.5);
    runSeconds(0.28);
    EXPECT_EQ(rock->health, 100);
    runSeconds(0.04);
    EXPECT_EQ(rock->health, 99);
    EXPECT_EQ(monk->z, 0);
    // The damage is computed at landing.
    monk->damage = 60;
    runSeconds(0.2);
    EXPECT_LT(snake->health, 100 - 40);

    monk->pushback = true;
    kind->delayDamager(snake, 0.1);
    runSeconds(0.12);
    EXPECT_EQ(snake->locY(), 4);

    snake->die = true;
    const int before = snake->health;
    kind->delayDamager(snake, 0.1);
    runSeconds(0.12);
    EXPECT_EQ(snake->health, before);
}

// On the battle screen the helpers run on the screen's own clock: leaving the screen drops them.
TEST_F(AttackTest, EndsWithTheScreen) {
    setAppearRow(8);
    teamHero("TangMonk", 2, 1);
    useMission({"..s...", "......"});
    openBattleScreen();
    runSeconds(1.5);
    auto monk = BattleState::heros.values().at(0);
    auto snake = monster("Snake", 4, 5);
    auto kind = bind(monk);
    kind->delayDamager(snake, 0.3);
    kind->transparentLaunch({static_cast<float>(snake->x()), static_cast<float>(snake->y())}, 0.3, 0);
    closeBattleScreen();
    runSeconds(0.5);
    EXPECT_EQ(snake->health, 100);
}
