#include "ui/projectiles/Damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/HeroData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/screens/battlescreen/Drop.h"
#include "utils/Rnd.h"

namespace {

using Unit = std::shared_ptr<Character>;

class DamageTest : public testing_support::BattleTestEnv {
protected:
    // What a hit worked out to `before` ends at after the random spread drawn under the seed.
    static int spread(int before, std::uint64_t s) {
        // Seeds twice: the first draw predicts the spread, and the second seeding makes the code
        // under test draw the same number. Call it last before calculateDamage, since any draw in
        // between would shift the result.
        seed(s);
        const double u = Rnd::floating(-0.1, 0.1);
        seed(s);
        // The cast drops the fraction: 80 with a draw of 0.05 gives 84, and with 0.099 gives
        // 87.92, so 87.
        return static_cast<int>(before + before * u);
    }

    // A hero attacker of 100 damage at (2, 0) and a monster target two rows ahead; the hero's race
    // is one no race restrains.
    std::pair<Unit, Unit> duel() {
        auto a = hero("Sun", 2, 0);
        a->damage = 100;
        a->race = "beastkind";
        // Two rows apart, neither unit stands on a cell around the other, so bonuses for
        // neighbours stay out unless a case brings them in.
        auto t = monster("Snake", 2, 2);
        return {a, t};
    }
    // A monster attacker of 100 damage at (2, 4) and a hero target two rows ahead.
    std::pair<Unit, Unit> monsterDuel() {
        auto a = monster("Wolf", 2, 4);
        a->damage = 100;
        a->race = "beastkind";
        return {a, hero("Sun", 2, 2)};
    }
};

}  // namespace

TEST_F(DamageTest, OneHitStepByStep) {
    // Who strikes: the hero of `duel()` or the monster of `monsterDuel()`.
    enum class Side { hero, monster };
    using Setup = std::function<void(Character& a, Character& t)>;
    struct Case {
        const char* what;
        Side side;
        Setup setup;
        int before;  // the damage before the random spread
    };
    // Blood lust needs health strictly below half. Half of 1000 is 500: at 499 the 100 damage
    // grows by 0.25 to 125, at 500 it stays 100.
    const auto bloodLust = [](int health) {
        return [health](Character& a, Character& t) {
            a.buff->buff_bloodLust = 0.25;
            t.healthMax = 1000;
            t.health = health;
        };
    };
    // Three heroes around the attacker at (2, 0); the last of them dead where told.
    const auto outnumbered = [&](bool lastDead) {
        // All three cells touch (2, 0). Three living neighbours turn 100 into 150; with one dead,
        // two are left and the bonus is gone.
        return [this, lastDead](Character& a, Character&) {
            a.buff->buff_outNumbered = 0.5;
            hero("A", 1, 0);
            hero("B", 3, 1);
            hero("C", 2, -1)->isDie = lastDead;
        };
    };
    // Only the attacker's race is set, as the target of duel() is already a monster. A god's 105
    // rises to 113, while a human's falls to 96 against the monster that restrains it.
    const auto restrains = [](const char* race) {
        return [race](Character& a, Character&) {
            a.race = race;
            a.damage = 105;
        };
    };
    // A target helped by a "Helper" hero's next-to bonus, on the row beside the attacker or two away.
    const auto nextTo = [](bool beside) {
        // The bonus is taken from the target: 40 * 0.25 = 10, so 110. The attacker's own 0.5 is a
        // decoy that would give 150 from its 100 damage. The target's "Helper" type leads to the
        // public hero of that name, whose code "Snake" matches the target.
        return [beside](Character& a, Character& t) {
            auto helped = std::make_shared<Hero>();
            helped->code = "Snake";
            HeroData::pubHeros.put("Helper", helped);
            a.buff->buff_nextToDamage = 0.5;
            // Moves the target from row 2 to row 1, right beside the attacker at (2, 0). Left on
            // row 2, it brings no bonus.
            if (beside) t.setLocY(1);
            t.damage = 40;
            t.buff->buff_helpedCharacterType = "Helper";
            t.buff->buff_nextToDamage = 0.25;
        };
    };
    // The armour that doesn't apply is set to 1, which would halve the damage to 50; a result of
    // 80 shows that only the armour matching the attacker's type was used.
    const auto armourVs = [](const char* type, double melee, double ranged) {
        return [=](Character& a, Character& t) {
            a.type = type;
            t.buff->buff_armorVsMelee = melee;
            t.buff->buff_armorVsRanged = ranged;
        };
    };
    // For a hero, 100 + 20 = 120 damage meets armour 0.35 - 0.1 = 0.25, and 120 / 1.25 = 96. A
    // monster's equipment is ignored, which leaves 100 / 1.35 = 74.07, cut to 74.
    const auto equipment = [](Character& a, Character& t) {
        a.equipBuff->damage = 20;
        a.equipBuff->reduceArmor = 0.1;
        t.base_armor = 0.35;
    };
    // Armour divides and doesn't subtract: 0.25 turns 100 into 100 / 1.25 = 80, not 75.
    const Case cases[] = {
        {"armour 0.25", Side::hero, [](Character&, Character& t) { t.base_armor = 0.25; }, 80},
        {"no armour", Side::hero, [](Character&, Character&) {}, 100},
        {"negative damage counts as 0", Side::hero, [](Character& a, Character&) { a.damage = -5; }, 0},
        {"blood lust on a target below half health", Side::hero, bloodLust(499), 125},
        {"no blood lust at half health", Side::hero, bloodLust(500), 100},
        {"outnumbered among three living heroes", Side::hero, outnumbered(false), 150},
        {"not outnumbered when one of the three is dead", Side::hero, outnumbered(true), 100},
        {"a monster outnumbered by a boss's two cells and one more", Side::monster,
         [&](Character& a, Character&) {
             // A boss counts once for each of its cells that touches the attacker. Around (2, 4)
             // those are (3, 5) and (3, 4), so with the rat two units make up the three neighbours
             // needed.
             a.buff->buff_outNumbered = 0.5;
             boss("King", 3, 5);  // covers (3, 5), (4, 5), (3, 4), (4, 4): two neighbours
             monster("Rat", 1, 3);
         },
         150},
        {"a god restrains a monster", Side::hero, restrains("god"), 113},
        {"a monster restrains a human", Side::hero, restrains("human"), 96},
        {"the next-to bonus reads the target's values", Side::hero, nextTo(true), 110},
        {"no next-to bonus two rows away", Side::hero, nextTo(false), 100},
        {"help bonuses around the attacker, cut after each", Side::hero,
         [&](Character& a, Character&) {
             // Each helper adds 10.5 and the fraction is dropped each time: 115.5 becomes 115,
             // then 125.5 becomes 125. A single cut at the end would give 126.
             a.damage = 105;
             for (auto [c, r] : {std::pair{1, 0}, std::pair{3, 0}}) {
                 auto helper = hero("Helper", c, r);
                 helper->buff->buff_helpDamage = 0.1;
                 helper->buff->buff_helpedCharacterType = "Sun";
             }
             // Stands beside the attacker but helps "Moon", so its 0.5 mustn't count for "Sun".
             auto other = hero("Other", 2, 1);
             other->buff->buff_helpDamage = 0.5;
             other->buff->buff_helpedCharacterType = "Moon";
             auto far = hero("Far", 3, 3);  // beside the target, not the attacker
             far->buff->buff_helpDamage = 0.5;
             far->buff->buff_helpedCharacterType = "Sun";
         },
         125},
        {"a hero's equipment damage and armour reduction", Side::hero, equipment, 96},
        {"a monster's equipment counts for nothing", Side::monster, equipment, 74},
        {"armour against melee", Side::hero, armourVs("melee", 0.25, 1), 80},
        {"armour against remote", Side::hero, armourVs("remote", 1, 0.25), 80},
        {"a hero target's equipment armour", Side::monster,
         [](Character&, Character& t) { t.equipBuff->armor = 0.25; }, 80},
        {"helped armour from a hero around the attacker", Side::hero,
         [&](Character&, Character&) {
             // (1, 1) touches the attacker's cell (2, 0), and that is what counts, although the
             // armour helps the target. The hero at (3, 3) touches only the target; adding its
             // armour of 1 would bring the damage down to 44 instead of 80.
             auto helper = hero("Helper", 1, 1);
             helper->buff->buff_helpedArmor = 0.25;
             helper->buff->buff_helpedArmorType = "Snake";
             auto far = hero("Far", 3, 3);  // beside the target only
             far->buff->buff_helpedArmor = 1;
             far->buff->buff_helpedArmorType = "Snake";
         },
         80},
    };
    std::uint64_t s = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Units and public heroes left by the row before would count as neighbours or helpers in
        // this one, so both go before the new pair is placed.
        clearUnits();
        HeroData::pubHeros.clear();
        // The pair is placed before setup runs, so a case can change the two units or add others
        // around them.
        auto [a, t] = c.side == Side::hero ? duel() : monsterDuel();
        c.setup(*a, *t);
        // A target at full health is made strong enough to survive the hit.
        if (t->health == t->healthMax) t->health = t->healthMax = 1000;
        // Runs after setup, so that nothing in a case's setup can use up the draw. The increment
        // gives each case its own seed, starting at 2.
        const int expected = spread(c.before, ++s);
        const auto hit = Damage::calculateDamage(a, t);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->character, t);
        EXPECT_EQ(hit->damage, expected);
        EXPECT_EQ(hit->die, 0);
        EXPECT_FALSE(hit->pushBackPos);
        EXPECT_FALSE(hit->dodge);
        EXPECT_FALSE(hit->asset);
    }
}

TEST_F(DamageTest, DamageOneHundredAgainstArmourAQuarterLiesIn72To87) {
    auto [a, t] = duel();
    t->base_armor = 0.25;
    t->health = 1000;
    int low = 1000, high = 0;
    // Armour 0.25 leaves 80, spread by a tenth either way: from 72 up to just under 88, cut to 87.
    // The lowest and the highest whole value each take a sixteenth of the range, so 600 hits are
    // all but certain to show both.
    for (int i = 0; i < 600; ++i) {
        const int d = static_cast<int>(Damage::calculateDamage(a, t)->damage);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    EXPECT_EQ(low, 72);
    EXPECT_EQ(high, 87);
}

TEST_F(DamageTest, Barriers) {
    struct Case {
        const char* what;
        double breaking, equipped;
        std::function<int(int)> after;  // of the spread damage
    };
    // The attacker's and its equipment's breaking are added, and the sum multiplies the damage
    // after it was spread and cut. A spread damage of 95 gives 190, 47 and 142 for the sums 2, 0.5
    // and 1.5; a sum of 0 gives 1 whatever the spread.
    const Case cases[] = {
        {"no breaking: exactly 1", 0, 0, [](int) { return 1; }},
        {"break factor 2", 2, 0, [](int d) { return d * 2; }},
        {"equipment breaking 0.5", 0, 0.5, [](int d) { return d / 2; }},
        {"both add up", 1, 0.5, [](int d) { return static_cast<int>(d * 1.5); }},
    };
    std::uint64_t s = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearUnits();
        auto a = hero("Sun", 2, 0);
        a->damage = 100;
        a->race = "god";  // a barrier's race is restrained by none
        a->break_barrier = c.breaking;
        a->equipBuff->break_barrier = c.equipped;
        auto rock = barrier("Rock", 2, 2);
        // Also seeds the generator for the hit, so it is needed even in the row whose `after`
        // ignores its argument.
        const int expected = c.after(spread(100, ++s));
        const auto hit = Damage::calculateDamage(a, rock);
        EXPECT_EQ(hit->damage, expected);
    }
}

TEST_F(DamageTest, AKillNeedsMoreThanTheHealthLeftAndOnlyTheHeroesKillsDrop) {
    std::vector<std::string> rolls;
    // Stands in for the drop roll and records who killed whom. It holds `rolls` by reference, so
    // it mustn't stay installed once this test has ended.
    Drop::standIn = [&](const Character& attacker, const Character& target) {
        rolls.push_back(attacker.name + ">" + target.name);
        return std::optional<Drop::DropInfo>(Drop::DropInfo{"gold", 35, ""});
    };
    auto [a, t] = duel();
    const int d = spread(100, 7);
    // Health exactly equal to the predicted hit: the edge at which the target still lives.
    t->health = d;
    auto hit = Damage::calculateDamage(a, t);
    EXPECT_EQ(hit->damage, d);
    EXPECT_EQ(hit->die, 0) << "a hit equal to the health left does not kill";
    EXPECT_TRUE(rolls.empty());

    t->health = d - 1;
    // Called only to seed again, so that the second hit is d as well; with one point less health,
    // the same damage now kills.
    spread(100, 7);
    hit = Damage::calculateDamage(a, t);
    EXPECT_EQ(hit->die, 1);
    EXPECT_EQ(rolls, (std::vector<std::string>{"Sun2_0>Snake2_2"}));
    EXPECT_EQ(hit->asset, "gold");
    EXPECT_EQ(hit->assetNum, 35);

    // A monster's kill of a hero rolls nothing.
    auto wolf = monster("Wolf", 3, 3);
    wolf->damage = 100;
    // Even the lowest spread of 100 damage is far above 1, so this hit kills without a seed being
    // set.
    a->health = 1;
    hit = Damage::calculateDamage(wolf, a);
    EXPECT_EQ(hit->die, 1);
    EXPECT_FALSE(hit->asset);
    EXPECT_EQ(rolls.size(), 1u);

    // No drop answered: nothing dropped.
    Drop::standIn = nullptr;
    // With no health left, any hit above 0 kills, so the result doesn't hang on the draw.
    t->health = 0;
    hit = Damage::calculateDamage(a, t);
    EXPECT_EQ(hit->die, 1);
    EXPECT_FALSE(hit->asset);
}

TEST_F(DamageTest, ADoctorsHitCarriesItsHealAndNothingElse) {
    auto doctor = hero("Doc", 2, 0);
    doctor->charType = "doctor";
    doctor->damage = 60;
    // Push-back on the doctor, and 1 health and a certain miss on the patient: each would show in
    // the result if the hit took the ordinary path, as a push, a kill or a damage of 0.
    doctor->pushback = true;
    auto patient = hero("Sun", 2, 1);
    patient->health = 1;
    patient->buff->buff_miss = 1;
    seed(5);
    // The first draw under seed 5. Getting the same number after the hit shows that the hit took
    // none, not even for the spread.
    const double next = Rnd::random();
    seed(5);
    const auto hit = Damage::calculateDamage(doctor, patient);
    EXPECT_EQ(hit->character, patient);
    EXPECT_EQ(hit->damage, 60);
    EXPECT_EQ(hit->die, 0);
    EXPECT_FALSE(hit->pushBackPos);
    EXPECT_EQ(Rnd::random(), next) << "nothing random drawn";
}

TEST_F(DamageTest, ADodgeIsAMissWithNoPushAndNoKill) {
    // Seeds whose first draw falls below and above the dodge chance of 0.7.
    std::uint64_t dodging = 0, hitting = 0;
    // 0 means "not found yet", which is why the seeds start at 1. The search ends as soon as there
    // is one of each kind.
    for (std::uint64_t s = 1; s < 1000 && (!dodging || !hitting); ++s) {
        seed(s);
        const double r = Rnd::random();
        if (r < 0.7 && !dodging) dodging = s;
        if (r >= 0.7 && !hitting) hitting = s;
    }
    ASSERT_TRUE(dodging && hitting);

    auto [a, t] = duel();
    a->pushback = true;
    // With health 0 and push-back on, a hit that lands must both kill and push, so the absence of
    // both below is the work of the dodge alone.
    t->health = 0;
    // The buff's and the equipment's chances are added: 0.5 + 0.2 = 0.7. The hit dodges when its
    // first draw is below that sum.
    t->buff->buff_miss = 0.5;
    t->equipBuff->miss = 0.2;
    seed(dodging);
    auto hit = Damage::calculateDamage(a, t);
    EXPECT_EQ(hit->damage, 0);
    EXPECT_EQ(hit->die, 0);
    EXPECT_FALSE(hit->pushBackPos);
    EXPECT_FALSE(hit->dodge) << "the flag is the replay's";

    seed(hitting);
    hit = Damage::calculateDamage(a, t);
    EXPECT_GT(hit->damage, 0);
    // A killing hit still carries its push cell; the one doesn't cancel the other.
    EXPECT_EQ(hit->die, 1);
    EXPECT_TRUE(hit->pushBackPos);
}

TEST_F(DamageTest, PushCells) {
    struct Case {
        const char* what;
        // A function and not a finished pair: the units must be placed after clearUnits has run
        // for the row, not when the table is built.
        std::function<std::pair<Unit, Unit>()> build;
        std::optional<Cell> push;
    };
    const auto pusher = [&](int c = 2, int r = 0) {
        auto a = hero("Sun", c, r);
        a->damage = 10;
        a->pushback = true;
        return a;
    };
    // A monster is pushed one row up, from (2, 3) to (2, 4), and a hero one row down. The push is
    // dropped when that cell is taken; the target isn't moved to another one.
    const Case cases[] = {
        {"a monster with a free cell behind", [&] { return std::pair<Unit, Unit>{pusher(), monster("Snake", 2, 3)}; },
         Cell{2, 4}},
        {"equipment push-back",
         [&] {
             auto a = pusher();
             // Its own push-back is turned off, so the push can only come from the equipment.
             a->pushback = false;
             a->equipBuff->pushBack = 1;
             return std::pair<Unit, Unit>{a, monster("Snake", 2, 3)};
         },
         Cell{2, 4}},
        {"no push-back", [&] {
             auto a = pusher();
             a->pushback = false;
             return std::pair<Unit, Unit>{a, monster("Snake", 2, 3)};
         },
         std::nullopt},
        {"a monster behind", [&] {
             monster("Rat", 2, 4);
             return std::pair<Unit, Unit>{pusher(), monster("Snake", 2, 3)};
         },
         std::nullopt},
        {"a barrier behind", [&] {
             barrier("Rock", 2, 4);
             return std::pair<Unit, Unit>{pusher(), monster("Snake", 2, 3)};
         },
         std::nullopt},
        {"a boss's block behind", [&] {
             // The boss's cell is the lower left of its block in this grid's terms: (1, 5) covers
             // (1, 5), (2, 5), (1, 4) and (2, 4), so a block reaches one row below its own.
             boss("King", 1, 5);  // covers (2, 4)
             return std::pair<Unit, Unit>{pusher(), monster("Snake", 2, 3)};
         },
         std::nullopt},
        {"a living hero behind", [&] {
             hero("Moon", 2, 4);
             return std::pair<Unit, Unit>{pusher(), monster("Snake", 2, 3)};
         },
         std::nullopt},
        {"a dead hero behind is no obstacle", [&] {
             hero("Moon", 2, 4)->isDie = true;
             return std::pair<Unit, Unit>{pusher(), monster("Snake", 2, 3)};
         },
         Cell{2, 4}},
        {"a boss is never pushed", [&] { return std::pair<Unit, Unit>{pusher(), boss("King", 2, 3)}; }, std::nullopt},
        {"a barrier is never pushed", [&] { return std::pair<Unit, Unit>{pusher(), barrier("Rock", 2, 3)}; },
         std::nullopt},
        {"a fixed target is never pushed", [&] {
             // The cell behind is free and the attacker pushes, so `fix` alone holds the target in
             // place.
             auto t = monster("Snake", 2, 3);
             t->equipBuff->fix = 1;
             return std::pair<Unit, Unit>{pusher(), t};
         },
         std::nullopt},
        {"a hero is pushed one row back", [&] {
             auto a = monster("Wolf", 2, 4);
             a->damage = 10;
             a->pushback = true;
             return std::pair<Unit, Unit>{a, hero("Sun", 2, 0)};
         },
         Cell{2, -1}},
        {"a hero on the row above the view's lowest stays", [&] {
             // The next row would be -2. Row -1 can still be pushed into, as the case before
             // shows, but not out of.
             auto a = monster("Wolf", 2, 4);
             a->damage = 10;
             a->pushback = true;
             return std::pair<Unit, Unit>{a, hero("Sun", 2, -1)};
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearUnits();
        auto [a, t] = c.build();
        // Set for any kind of target, so that hits of about 10 never kill and no drop is rolled.
        t->health = 1000;
        EXPECT_EQ(Damage::calculateDamage(a, t)->pushBackPos, c.push);
    }
}

TEST_F(DamageTest, NeighbourCellsAndTheUnitsOnThem) {
    // The order is part of the contract: the lists of units below come out in the order of these
    // cells.
    const auto& points = Damage::getRoundPoints({2, 3});
    EXPECT_EQ(points, (std::vector<Cell>{{2, 4}, {2, 2}, {3, 2}, {3, 4}, {1, 2}, {1, 4}, {3, 3}, {1, 3}}));
    // The result is a reference to one shared list, so the next call changes what `points` shows:
    // its front turns from (2, 4) into (0, 1). Code that needs the cells beyond the next call must
    // copy them.
    const auto* list = &points;
    EXPECT_EQ(&Damage::getRoundPoints({0, 0}), list) << "one list, refilled";
    EXPECT_EQ(points.front(), (Cell{0, 1}));

    auto wolf = monster("Wolf", 2, 3);
    auto king = boss("King", 3, 5);  // its cell (3, 4) is a neighbour
    auto rat = monster("Rat", 1, 2);
    barrier("Rock", 2, 2);
    auto sun = hero("Sun", 1, 3);
    hero("Moon", 3, 3)->isDie = true;
    auto far = monster("Far", 5, 5);

    // The king on (3, 4) comes before the rat on (1, 2) because its cell is listed earlier,
    // although the rat's cell lies in a lower row and column.
    const auto enemys = Damage::getRoundEnemys(*wolf);
    EXPECT_EQ(enemys, (std::vector<Unit>{king, rat})) << "monsters of its side; barriers and heroes are not";
    const auto friends = Damage::getRoundFriends(*wolf);
    EXPECT_EQ(friends, (std::vector<std::shared_ptr<Hero>>{sun})) << "living heroes, whatever the unit's side";
    // The wolf and the rat both touch Sun's cell (1, 3) and are still left out: despite its name,
    // the function returns units of the asking unit's own side.
    EXPECT_EQ(Damage::getRoundEnemys(*sun), (std::vector<Unit>{})) << "a hero's own side: no living hero around";
    (void)far;
}
