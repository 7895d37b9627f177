/*
 * Checks attack kinds by their effects: the change in each target's health, the text of the debug
 * console and the names left on the particle layer. One test walks a table of bindings and fires
 * each row twice, once locally and once as a replay, then compares every target with the reach the
 * row states. The other fires kinds at nobody and watches a bystander. The rounds of a test share
 * one stage, so each begins by clearing the units of the round before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AttackKindEnv.h"
#include "data/Config.h"
#include "ui/character/attack/Jet.h"
#include "ui/character/attack/SpiderAttack.h"
#include "ui/character/attack/SpiderLight.h"
#include "utils/DebugManager.h"

namespace {

class KindsTwoSweepTest : public AttackKindEnv {
protected:
    // The flag is static and outlives the fixture, so TearDown has to switch it off again or later
    // tests in the same run would start with it on.
    void SetUp() override {
        AttackKindEnv::SetUp();
        Config::DEBUG = true;
    }
    void TearDown() override {
        Config::DEBUG = false;
        AttackKindEnv::TearDown();
    }
};

// Decides who is placed where: a Hero shoots from row 1 up at monsters (or heals heroes), while
// Monster and Boss both shoot from row 6 down at heroes and differ only in the helper that places
// them.
enum class Side { Hero, Monster, Boss };
// Which of the two targets a shot reaches.
enum class Reach { Both, First, None };

// One row of the sweep. The reach is given separately for local and replayed shots because a kind
// may differ between them, as BoarAttack does; an empty `settings` means the kind is bound without
// further setup.
struct Binding {
    const char* kind;
    const char* unit;
    Side side;
    const char* row;
    Reach local;
    Reach replayed;
    std::function<void(Attack&)> settings;
};

// The cast is unchecked, so this may only stand in rows whose kind is "Jet"; the same holds for
// `colour` with "SpiderLight" and `silk` with "SpiderAttack".
void whiteShowNow(Attack& kind) { static_cast<Jet&>(kind).setTrail(20, 2, 5); }
// The returned function keeps only the pointer, so the word must outlive the table; the string
// literals used below do.
std::function<void(Attack&)> colour(const char* word) {
    return [word](Attack& kind) { static_cast<SpiderLight&>(kind).setProject(word); };
}
void silk(Attack& kind) { static_cast<SpiderAttack&>(kind).setLineTexture("spidermonster_p2"); }

// Every unit that binds one of the thirteen kinds, as the units' tables bind them, fires a local shot
// and a replayed shot at two units of the other side: each lands the hits its kind says (a healer
// heals), no sprite is refused by the particle layer, and nothing is left on it afterwards but
// smoke. Local shots go through the unit's own fire entry (addProjectileFX).
TEST_F(KindsTwoSweepTest, EveryBoundUnitFiresBothWays) {
    const auto B = Reach::Both;
    const auto F = Reach::First;
    // Columns follow Binding: kind, unit, side, row, local reach, replayed reach, settings. A unit
    // may appear once per side, as Buddha does, since the side changes its place and its targets.
    const std::vector<Binding> bindings{
        {"IceScrystaAttack", "SnowLion", Side::Boss, "IceCrystal", B, B, {}},
        {"IceScrystaAttack", "BaiZe", Side::Boss, "IceCrystal", B, B, {}},
        {"IceScrystaAttack", "IceDragon", Side::Monster, "IceCrystal", B, B, {}},
        {"Jet", "PourLady", Side::Boss, "Purplegas", B, B, {}},
        {"Jet", "WhiteShowNow", Side::Boss, "Purplegas", B, B, whiteShowNow},
        {"Jet", "Scorpion", Side::Monster, "Purplegas", B, B, whiteShowNow},
        {"Jet", "WhiteSnake", Side::Monster, "Purplegas", B, B, whiteShowNow},
        {"Jet", "GreenSnake", Side::Monster, "Purplegas", B, B, whiteShowNow},
        {"Jet", "TurtleDragon", Side::Boss, "FireBall", B, B, {}},
        {"Jet", "LeanOnDragon", Side::Boss, "FireBall", B, B, {}},
        {"Jet", "FireDragon", Side::Monster, "FireBall", B, B, {}},
        {"Jet", "Lion", Side::Boss, "Smoke", B, B, {}},
        {"Jet", "SpiderPowder_b", Side::Boss, "Venom", B, B, {}},
        {"RaySwordAttack", "TownYuantaFairy", Side::Hero, "RaySword", B, B, {}},
        {"RaySwordAttack", "NineLingYuanSAN", Side::Boss, "RaySword", B, B, {}},
        {"RaySwordAttack", "TownYuantaFairy", Side::Boss, "RaySword", B, B, {}},
        {"RaySwordAttack", "RuyiIsFairy", Side::Boss, "RaySword", B, B, {}},
        {"RaySwordAttack", "PipaEssence", Side::Boss, "RaySword", B, B, {}},
        {"SpiderLight", "SpiderRed", Side::Monster, "", B, B, colour("red")},
        {"SpiderLight", "SpiderGreen", Side::Monster, "", B, B, colour("green")},
        {"SpiderLight", "SpiderPurple_b", Side::Boss, "", B, B, colour("purple")},
        {"SpiderLight", "Spring13Niang", Side::Boss, "", B, B, colour("black")},
        {"SpiderLight", "SpiderYellow_b", Side::Boss, "", B, B, colour("yellow")},
        {"SpiderLight", "SpiderBlue_b", Side::Boss, "", B, B, colour("blue")},
        {"SpiderLight", "SpiderOrange_b", Side::Boss, "", B, B, colour("orange")},
        {"SpiderLight", "SpiderGreen_b", Side::Boss, "", B, B, colour("green")},
        {"SpiderLight", "SpiderRed_b", Side::Boss, "", B, B, colour("red")},
        {"LeopardAttack", "Leopard", Side::Monster, "Leopard_p", F, F, {}},
        {"RayBurst", "DapengLord", Side::Boss, "", B, B, {}},
        {"HandAttack", "Buddha", Side::Hero, "Hand", B, B, {}},
        {"HandAttack", "Buddha", Side::Boss, "Hand", B, B, {}},
        {"HandAttack", "WhiteBoneDemon", Side::Boss, "Skull", B, B, {}},
        {"TornadoAttact", "YellowWinder", Side::Hero, "Wind", B, B, {}},
        {"TornadoAttact", "RamhornCold", Side::Boss, "Wind", B, B, {}},
        {"TornadoAttact", "YellowWinder", Side::Boss, "Wind", B, B, {}},
        {"Treatment", "Fox", Side::Hero, "", B, B, {}},
        {"Treatment", "Avalokitesvara", Side::Hero, "", B, B, {}},
        {"Treatment", "TangMonk", Side::Hero, "", B, B, {}},
        {"BoarAttack", "Boar", Side::Monster, "Tusks", F, Reach::None, {}},
        {"TrailDown", "BlackWhite", Side::Monster, "BlackWhiteProjectile", B, B, {}},
        {"JetLiquid", "Snake", Side::Monster, "Venom", F, F, {}},
        {"SpiderAttack", "SpiderMonster", Side::Monster, "SpiderMonster_p", B, B, silk},
    };
    for (const auto& b : bindings) {
        for (const bool replayed : {false, true}) {
            SCOPED_TRACE(std::string(b.kind) + " " + b.unit + (replayed ? " replayed" : " local"));
            clearUnits();
            // Emptied for each round so that a refusal found at the end belongs to this shot and
            // not to an earlier one.
            DebugManager::console().clear();
            const bool healer = std::string(b.kind) == "Treatment";
            const bool column = std::string(b.kind) == "TrailDown";
            std::shared_ptr<Character> unit;
            std::vector<std::shared_ptr<Character>> targets;
            if (b.side == Side::Hero) {
                unit = hero(b.unit, 2, 1);
                if (healer) {
                    targets = {hero("MonkSha", 1, 1), hero("Nezha", 4, 2)};
                    // Health is lowered before the starting values are read, which leaves room for
                    // a rise that can be measured.
                    for (const auto& t : targets) t->health = 50;
                } else {
                    targets = {monster("Snake", 2, 4), monster("Wolf", 4, 4)};
                }
            } else {
                unit = b.side == Side::Boss ? boss(b.unit, 2, 6) : monster(b.unit, 2, 6);
                // BoarAttack gets its first target in row 4, two rows from the shooter in row 6;
                // the other kinds fire over three rows.
                const int first = std::string(b.kind) == "BoarAttack" ? 4 : 3;
                // TrailDown gets both heroes in the shooter's own column 2, in rows 3 and 1. For
                // the other kinds the second hero stands aside, in column 4.
                targets = {hero("MonkSha", 2, first), column ? hero("Nezha", 2, 1) : hero("Nezha", 4, 3)};
            }
            unit->damage = 30;
            auto kind = bindNamed(unit, b.kind, b.row, b.settings);
            ASSERT_TRUE(kind);
            // Health before the shot, in the order of `targets`; the loop over the targets below
            // relies on the two sharing an index.
            std::vector<int> start;
            for (const auto& t : targets) start.push_back(t->health);
            if (replayed) {
                results(unit, targets);
                // A healer's results get their damage set outright here, after `results` has
                // filled fireObject and before playAction uses it.
                if (healer)
                    for (const auto& r : unit->fireObject) r->damage = kReplayDamage;
                kind->playAction();
            } else {
                unit->addProjectileFX(targets);
            }
            // The shot must be over before the checks, since sprites still in flight would count
            // as left behind. TrailDown is given 5.2 s, more than twice the time of the rest.
            runSeconds(column ? 5.2 : 2.5);
            const Reach reach = replayed ? b.replayed : b.local;
            for (size_t i = 0; i < targets.size(); ++i) {
                // With Reach::First only index 0 is expected to change: Leopard must hit the hero
                // at index 0 and leave the one at index 1 exactly as it was. With Reach::None
                // neither may change.
                const bool expected = reach == Reach::Both || (reach == Reach::First && i == 0);
                // Negative when hurt, positive when healed: a healed target that goes from 50 to
                // 60 gives 10.
                const int change = targets[i]->health - start[i];
                if (!expected) {
                    EXPECT_EQ(change, 0) << "target " << i;
                } else if (healer) {
                    EXPECT_GT(change, 0) << "target " << i;
                } else if (replayed) {
                    // The exact amount also proves that a result is applied once; a second
                    // application would double the loss. Healing and local damage are checked for
                    // direction only.
                    EXPECT_EQ(change, -kReplayDamage) << "target " << i;
                } else {
                    EXPECT_LT(change, 0) << "target " << i;
                }
            }
            // The searched word means "refused"; the whole console text is printed on failure to
            // show which sprite it was.
            EXPECT_EQ(DebugManager::console().text().find("拒绝"), std::string::npos) << DebugManager::console().text();
            for (const auto& name : particleNames())
                EXPECT_NE(name.find("smoke"), std::string::npos) << name;
        }
    }
}

}  // namespace

namespace {

// Each kind (but the dive, which needs no target) with an empty list, a replay without results and
// a replay whose only result has no unit: nothing is thrown at anyone, nobody is hurt, nothing is
// left on the layer, and nothing fails.
TEST_F(KindsTwoSweepTest, EmptyAndMissingTargets) {
    // Each entry holds just a kind and its row, so the extra settings of the sweep, such as a
    // SpiderLight colour, are not part of this table.
    const NamedKind kinds[] = {{"IceScrystaAttack", "IceCrystal"}, {"Jet", "Purplegas"},
                               {"RaySwordAttack", "RaySword"},     {"SpiderLight", ""},
                               {"LeopardAttack", "Leopard_p"},     {"RayBurst", ""},
                               {"HandAttack", "Hand"},             {"TornadoAttact", "Wind"},
                               {"Treatment", ""},                  {"BoarAttack", "Tusks"},
                               {"JetLiquid", "Venom"},             {"SpiderAttack", "SpiderMonster_p"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        clearUnits();
        // Placed anew each round because clearUnits has just removed the last one. It stands in
        // the shooter's column, three rows ahead, where a shot fired straight on without a target
        // would meet it.
        auto bystander = monster("Snake", 2, 4);
        auto unit = hero("TangMonk", 2, 1);
        // A real damage value, so that a stray hit would show on the bystander.
        unit->damage = 30;
        ASSERT_TRUE(fireAtNobody(unit, k));
        EXPECT_FALSE(hurt(bystander));
        // Only names containing the shooter's name count as leftovers here, so smoke named
        // otherwise may still be on the layer.
        for (const auto& name : particleNames())
            EXPECT_EQ(name.find(unit->name), std::string::npos) << name;
        EXPECT_EQ(DebugManager::console().text().find("拒绝"), std::string::npos);
    }
}

}  // namespace
