#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "data/Config.h"
#include "dataclass/EquipBuffModel.h"
#include "ui/character/attack/TornadoAttact.h"
#include "ui/character/attack/Treatment.h"
#include "ui/projectiles/Projectile.h"
#include "ui/screens/battlescreen/BattleState.h"

namespace {

class WindHealKindsTest : public AttackKindEnv {
protected:
    void TearDown() override {
        Config::testFX = false;
        AttackKindEnv::TearDown();
    }
    // A healer of the player's side with that damage.
    std::shared_ptr<Treatment> healer(std::shared_ptr<Hero>& unit, int column, int damage) {
        unit = hero("Fox", column, 1);
        unit->damage = damage;
        return bind<Treatment>(unit, "");
    }
    static void wound(const std::shared_ptr<Character>& unit, int health, int max) {
        unit->healthMax = max;
        unit->health = health;
    }
};

// Six winds for two targets, three each at 0°, 60° and 120°, none scanning; the winds arrive at
// 0.95 s and each target is hit once, then. The first wind keeps its smoke off.
TEST_F(WindHealKindsTest, TornadoThreeWindsPerTarget) {
    auto winder = hero("YellowWinder", 2, 1);
    winder->damage = 30;
    auto kind = bind<TornadoAttact>(winder, "Wind");
    auto a = monster("Snake", 2, 5);
    auto b = monster("Wolf", 4, 3);
    kind->doAction({a, nullptr, b});
    EXPECT_EQ(count(winder->name + "_"), 6);
    for (int i : {0, 2})
        for (int k = 0; k < 3; ++k) {
            const auto wind = sprite(winder->name + "_" + std::to_string(i) + "_" + std::to_string(k));
            ASSERT_TRUE(wind) << i << k;
            EXPECT_NEAR(wind->rotation(), k * std::numbers::pi / 3, 1e-5);
            EXPECT_FALSE(wind->canHit);
        }
    EXPECT_FALSE(sprite(winder->name + "_0_0")->hasTrail);
    runFrames(56);
    EXPECT_FALSE(hurt(a));
    runFrames(2);
    EXPECT_TRUE(hurt(a));
    EXPECT_TRUE(hurt(b));
    const int after = a->health;
    runSeconds(0.5);
    EXPECT_EQ(a->health, after);
    EXPECT_EQ(count(winder->name + "_"), 0);
    EXPECT_DOUBLE_EQ(kind->getShoortTime(), 1);

    results(winder, {b});
    const int before = b->health;
    kind->playAction();
    runFrames(56);
    EXPECT_EQ(b->health, before);
    runFrames(2);
    EXPECT_EQ(b->health, before - kReplayDamage);
    EXPECT_FALSE(kind->busy());
}

// Damage 100 and healing help 0.2: every heal is a whole number from 108 to 131, and it is written
// into the hero's change record of the step.
TEST_F(WindHealKindsTest, HealIsHelpedAndScattered) {
    std::shared_ptr<Hero> fox;
    auto kind = healer(fox, 2, 100);
    fox->equipBuff = std::make_shared<EquipBuffModel>();
    fox->equipBuff->healthHelp = 0.2;
    auto monk = hero("TangMonk", 2, 3);
    int least = 1000;
    int most = 0;
    for (int shot = 0; shot < 40; ++shot) {
        wound(monk, 100, 10000);
        kind->doAction({monk});
        runSeconds(0.45);
        const int healed = monk->health - 100;
        EXPECT_EQ(healed, kind->damage);
        least = std::min(least, healed);
        most = std::max(most, healed);
    }
    EXPECT_GE(least, 108);
    EXPECT_LE(most, 131);
    EXPECT_LT(least, most);
    const auto* record = BattleState::actionCharacters.find(monk->name);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(engine::jint(*record, "health"), monk->health);
}

// Three targets are healed 0.40, 0.42 and 0.44 s after the shot, the healer among its own targets
// gets no particle and no heal; a hero 10 below its maximum healed for 120 (a replayed amount)
// ends at its maximum and the pop-up still shows +120.
TEST_F(WindHealKindsTest, HealTimingSelfAndCap) {
    std::shared_ptr<Hero> fox;
    auto kind = healer(fox, 2, 50);
    auto a = hero("TangMonk", 1, 2);
    auto b = hero("MonkSha", 2, 2);
    auto c = hero("Nezha", 3, 2);
    for (const auto& unit : {a, b, c}) wound(unit, 10, 100);
    wound(fox, 10, 100);
    kind->doAction({a, fox, b, c});
    EXPECT_EQ(count(fox->name + "_" + a->name + "_"), 10);
    EXPECT_EQ(count(fox->name + "_" + fox->name + "_"), 0);
    std::vector<int> healedAt(4, -1);
    const std::shared_ptr<Character> units[] = {a, fox, b, c};
    for (int frame = 1; frame <= 40; ++frame) {
        runFrames(1);
        for (size_t k = 0; k < 4; ++k)
            if (healedAt[k] < 0 && units[k]->health > 10) healedAt[k] = frame;
    }
    EXPECT_EQ(healedAt[1], -1) << "the healer never heals itself";
    EXPECT_NEAR(healedAt[0], 24, 1);
    EXPECT_NEAR(healedAt[2], 24 + 2.4, 1);
    EXPECT_NEAR(healedAt[3], 24 + 3.6, 1);

    wound(a, 90, 100);
    auto record = std::make_shared<FireModel>();
    record->character = a;
    record->damage = 120;
    fox->fireObject = {record};
    kind->playAction();
    runSeconds(0.5);
    EXPECT_EQ(a->health, 100);
    const auto texts = shownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+120"), texts.end());
}

// Under the effect-test switch the tenth particle stays on the layer and no health changes.
TEST_F(WindHealKindsTest, EffectTestSwitchHealsNobody) {
    Config::testFX = true;
    std::shared_ptr<Hero> fox;
    auto kind = healer(fox, 2, 100);
    auto monk = hero("TangMonk", 2, 3);
    wound(monk, 50, 100);
    kind->doAction({monk});
    runSeconds(1);
    EXPECT_EQ(monk->health, 50);
    EXPECT_NE(sprite(fox->name + "_" + monk->name + "_9"), nullptr);
    EXPECT_EQ(sprite(fox->name + "_" + monk->name + "_8"), nullptr);
    EXPECT_TRUE(kind->busy());

    // An empty list makes nothing.
    Config::testFX = false;
    kind->doAction({});
    runFrames(2);
    EXPECT_EQ(count(fox->name + "_" + monk->name + "_"), 1);
}

}  // namespace
