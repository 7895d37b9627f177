/*
 * Checks how a unit gets its values and how it describes its skills. Each test starts from one
 * monster row and two hero rows installed in memory; units then read the row of their code through
 * readCharacterData, and the assertions compare them with that row, with the shared prototype or
 * with a second unit. Copying between two heroes, cloning a set of passive skills and building the
 * skill list are tested on top of that. The tables, the language map and the current grid row are
 * static state, so the fixture sets them before every test.
 */
#include "ui/character/Character.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/CharacterBaseData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/TableFixtures.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Monster.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using testing_support::tableRow;

// Nine lines of nine characters, with the X cells forming a ring around the centre cell. The Snake
// row uses it for both its moves and its attacks.
const char* kRing = ".........\r\n.........\r\n.........\r\n...XXX...\r\n...X.X...\r\n...XXX...\r\n.........\r\n.........\r\n.........";

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegistry::fresh();
        LangManager::reset();
        testing_support::installMonsterTable({
            tableRow({{"id", "4"}, {"code", "Snake"}, {"cname", "蛇精"}, {"health", "600"}, {"damage", "30"},
                      {"armor", "0.06"}, {"exp", "40"}, {"short", "s"}, {"type", "melee"}, {"way", "关卡"},
                      {"moves", kRing}, {"attacks", kRing}, {"buff_bloodLust", "0.2"}}),
        });
        // The skill list test relies on TangMonk's cname here to fill the {name} of the help
        // skills. Snake is deliberately absent, so reading it as a hero finds nothing.
        testing_support::installHeroTable({
            tableRow({{"id", "9"}, {"code", "TangMonk"}, {"cname", "唐僧"}, {"health_base", "500"}}),
            tableRow({{"id", "10"}, {"code", "Pigsy"}, {"cname", "猪八戒"}, {"health_base", "600"}}),
        });
        // Placement depends on this value: a unit that has just read its row stands one row lower,
        // at -3.
        UserData::currentGridRow = -2;
    }
    // The skill list test writes texts into the static language map, so it is reset here as well,
    // or they could reach a later test.
    void TearDown() override {
        ResetRegistry::fresh();
        LangManager::reset();
    }

    // Every call builds a separate unit, so two results can be compared for what they share and
    // what each owns.
    static std::shared_ptr<Monster> snake() {
        auto m = std::make_shared<Monster>();
        m->readCharacterData("Snake");
        return m;
    }
};

TEST_F(CharacterTest, ReadingTheRowOfItsCode) {
    auto unit = snake();
    EXPECT_EQ(unit->name, "Snake");
    EXPECT_EQ(unit->code, "Snake");
    EXPECT_EQ(unit->health, 600);
    EXPECT_EQ(unit->healthMax, 600);
    EXPECT_EQ(unit->healthTotal, 600);
    EXPECT_EQ(unit->damage, 30);
    EXPECT_EQ(unit->damageTotal, 30);
    // floor(1.8) is 1, and 1 / 30 x 100 is 3.33, which ends up as 3.
    EXPECT_EQ(unit->armorTotal, 3) << "floor(0.06 x 30) / 30 x 100";
    EXPECT_EQ(unit->exp, 40);
    EXPECT_EQ(unit->id, 4);
    EXPECT_EQ(unit->short_, "s");
    EXPECT_EQ(unit->cname, "蛇精");
    EXPECT_TRUE(unit->canmove);
    // One row below the visible grid, placed there.
    EXPECT_EQ(unit->locY(), -3);
    // The unit is at row -3 and the grid row is -2, so the difference is -1 and the picture sits
    // at (9 + 1) x 96 = 960.
    EXPECT_EQ(unit->y(), (9 - (-3 - -2)) * 96);
    // Not copied from the prototype.
    EXPECT_EQ(unit->way, "");
    EXPECT_EQ(unit->oldArmor, 0);
}

TEST_F(CharacterTest, UnitsShareTheirPrototypesPatternsButNotItsPassiveSkills) {
    auto a = snake();
    auto b = snake();
    auto prototype = CharacterBaseData::getCharacterData("Snake", R::ALLEGIANCE_MONSTER);
    EXPECT_EQ(a->attackPos, prototype->attackPos);
    EXPECT_EQ(a->attackPos, b->attackPos);
    EXPECT_EQ(a->movePattern, b->movePattern);
    // Fatal on purpose: if both units held one buff object, the write below would change both, and
    // the checks after it would mean nothing.
    ASSERT_NE(a->buff, b->buff);
    a->buff->buff_freezer = 3;
    EXPECT_EQ(b->buff->buff_freezer, 0);
    EXPECT_EQ(prototype->buff->buff_freezer, 0);
    EXPECT_DOUBLE_EQ(b->buff->buff_bloodLust, 0.2);
}

// A failed read returns without placing the unit or creating its buff, so the buff pointer is
// still null and must not be dereferenced.
TEST_F(CharacterTest, ACodeWithoutAPrototypeLeavesTheUnitAsConstructed) {
    Monster unit;
    unit.readCharacterData("Nobody");
    EXPECT_EQ(unit.name, "");
    EXPECT_EQ(unit.code, "");
    EXPECT_EQ(unit.health, 0);
    EXPECT_EQ(unit.locY(), 0);
    EXPECT_EQ(unit.buff, nullptr);

    // A hero reads the hero table: the monster Snake is no hero.
    Hero hero;
    // The same hero is read twice to show that a failed read does not spoil the object for a later
    // one.
    hero.readCharacterData("Snake");
    EXPECT_EQ(hero.code, "");
    hero.readCharacterData("Pigsy");
    EXPECT_EQ(hero.health, 600);
}

TEST_F(CharacterTest, CopyDataCarriesTheWoundedHealthAsFullHealthAndSharesTheEquipment) {
    auto source = std::make_shared<Hero>();
    source->readCharacterData("Pigsy");
    // Below the 600 of the row, so a copied current health can be told from a copied maximum.
    source->health = 350;
    source->u_id = "77";
    source->setLocX(3);
    source->setLocY(5);
    source->exp = 900;
    source->equipHat = std::make_shared<EquipModel>();
    source->equipHat->code = "Crown";

    Hero target;
    target.readCharacterData("Pigsy");
    // Taken before the copy, so the later check compares the identity of the object and not just
    // its values.
    const auto ownBuff = target.buff;
    // The data flows from the object the method is called on into its argument.
    source->copyData(target);
    EXPECT_EQ(target.health, 350);
    EXPECT_EQ(target.healthMax, 350);
    EXPECT_EQ(target.u_id, "77");
    EXPECT_EQ(target.name, "Pigsy");
    EXPECT_EQ(target.locX(), 3);
    EXPECT_EQ(target.locY(), 5);
    EXPECT_EQ(target.loc_target, (Cell{3, 5}));
    EXPECT_EQ(target.old_loc, (Cell{3, 5}));
    // Column 3 gives 3 x 95 + 33 = 318: copying the cell also moves the picture.
    EXPECT_EQ(target.x(), 3 * 95 + 33);
    EXPECT_EQ(target.equipBuff, source->equipBuff);
    EXPECT_EQ(target.equipHat, source->equipHat);
    EXPECT_EQ(target.equipArr[3], source->equipHat) << "hat is the fourth of the listed slots";
    EXPECT_EQ(target.buff, ownBuff) << "the passive skills stay the target's own";
    EXPECT_EQ(target.exp, 0) << "not copied";
}

// The numeric fields get the distinct values 1 to 15, so a checked field filled from a neighbour
// would show up.
TEST_F(CharacterTest, CharacterBuffCloneKeepsAllValues) {
    CharacterBuff b;
    b.buff_damageSpreader = 1;
    b.buff_victoryGlow = 2;
    b.buff_bloodLust = 3;
    b.buff_healthRecovery = 4;
    b.buff_nextToCharacter = "A";
    b.buff_nextToDamage = 5;
    b.buff_helpedCharacterType = "B";
    b.buff_helpDamage = 6;
    b.buff_helpedArmorType = "C";
    b.buff_helpedArmor = 7;
    b.buff_sacrificeDamage = 8;
    b.buff_hypnotize = 9;
    b.buff_ultimateSacrifice = true;
    b.buff_martyr = true;
    b.buff_freezer = 10;
    b.freeze_type = "ice";
    b.buff_outNumbered = 11;
    b.buff_armorVsMelee = 12;
    b.buff_armorVsRanged = 13;
    b.buff_armorVsProjectile = 14;
    b.buff_miss = 15;
    auto c = b.clone();
    ASSERT_NE(c.get(), &b);
    EXPECT_EQ(c->buff_sacrificeDamage, 8);
    EXPECT_EQ(c->freeze_type, "ice");
    EXPECT_EQ(c->buff_armorVsProjectile, 14);
    EXPECT_EQ(c->buff_miss, 15);
    EXPECT_EQ(c->buff_nextToCharacter, "A");
    EXPECT_TRUE(c->buff_martyr);
    EXPECT_EQ(c->buff_freezer, 10);
}

// One row of the skill list test: set prepares a unit, and names and descs are parallel, the title
// at an index belonging to the text at the same index.
struct SkillCase {
    const char* what;
    std::function<void(Character&)> set;
    std::vector<std::string> names;
    std::vector<std::string> descs;
};

TEST_F(CharacterTest, SkillListInOrderWithTheShownValues) {
    // Only these keys get a text; the others fall back to the key itself, as the pushback case
    // shows. {v} becomes the shown value, while {name} is filled only for the help skills and
    // otherwise stays as written. Shares are shown as percentages: 0.299 of blood lust is cut to
    // 29, break barrier keeps its fraction (0.555 gives 55.5), and a help damage of -0.2 shows as
    // 20 under the key ending in an underscore.
    for (const char* key : {"skill_buff_bloodlust", "skill_healthnum", "skill_shotnum", "skill_break_barrier",
                            "skill_buff_helpdamage_", "skill_buff_helpedarmor", "skill_buff_freezer"})
        LangManager::langugeMap[key] = std::string(key) + ":{v}:{name}";
    const SkillCase cases[] = {
        {"doctor", [](Character& c) { c.charType = c.type = "doctor"; c.num_shots = 2; },
         {"医疗"}, {"skill_healthnum:2:{name}"}},
        {"melee with three targets", [](Character& c) { c.charType = c.type = "melee"; c.num_shots = 3; },
         {"多人伤害"}, {"skill_shotnum:3:{name}"}},
        {"one target", [](Character& c) { c.charType = "melee"; c.num_shots = 1; }, {}, {}},
        {"blood lust", [](Character& c) { c.buff->buff_bloodLust = 0.299; },
         {"嗜血"}, {"skill_buff_bloodlust:29:{name}"}},
        {"break barrier 0.5", [](Character& c) { c.break_barrier = 0.5; },
         {"破除障碍"}, {"skill_break_barrier:50:{name}"}},
        {"break barrier 0.555", [](Character& c) { c.break_barrier = 0.555; },
         {"破除障碍"}, {"skill_break_barrier:55.5:{name}"}},
        {"help damage reduction", [](Character& c) { c.buff->buff_helpDamage = -0.2; c.buff->buff_helpedCharacterType = "TangMonk"; },
         {"盟友攻击减成"}, {"skill_buff_helpdamage_:20:唐僧"}},
        {"helped armour takes the helped hero's name", [](Character& c) { c.buff->buff_helpedArmor = 0.1; c.buff->buff_helpedCharacterType = "TangMonk"; },
         {"盟友防御加成"}, {"skill_buff_helpedarmor:10:唐僧"}},
        {"helped armour of an unknown hero", [](Character& c) { c.buff->buff_helpedArmor = 0.1; c.buff->buff_helpedArmorType = "Nobody"; },
         {"盟友防御加成"}, {"skill_buff_helpedarmor:10:"}},
        {"hold turns", [](Character& c) { c.buff->buff_freezer = 2; }, {"定身术"}, {"skill_buff_freezer:2:{name}"}},
        {"missing language text shows its key", [](Character& c) { c.pushback = true; }, {"击退"}, {"skill_pushback"}},
        {"order", [](Character& c) { c.buff->buff_hypnotize = 1; c.buff->buff_miss = 0.1; c.buff->buff_bloodLust = 0.1; },
         {"嗜血", "闪避", "反奸"}, {"skill_buff_bloodlust:10:{name}", "skill_buff_miss", "skill_buff_hypnotize"}},
    };
    for (const SkillCase& c : cases) {
        // A new unit per case keeps one case's skills out of the next. It reads no row, so its
        // buff has to be created by hand before set writes to it.
        Monster unit;
        unit.buff = std::make_shared<CharacterBuff>();
        c.set(unit);
        // This call has to come first, because it also fills the skillDesc compared on the next
        // line.
        EXPECT_EQ(unit.getSkill(), c.names) << c.what;
        EXPECT_EQ(unit.skillDesc, c.descs) << c.what;
    }
}

TEST_F(CharacterTest, SkillsTheTablesNeverFillNeverShow) {
    auto unit = snake();
    // Blood lust is the one skill the Snake row fills. The row's type is melee, but it gives no
    // shot count, so no entry for several targets appears.
    EXPECT_EQ(unit->getSkill(), (std::vector<std::string>{"嗜血"}));
    EXPECT_EQ(unit->buff->buff_outNumbered, 0);
    EXPECT_EQ(unit->buff->buff_armorVsMelee, 0);
    EXPECT_EQ(unit->buff->buff_armorVsRanged, 0);
}

}  // namespace
