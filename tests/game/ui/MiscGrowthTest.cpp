/*
 * Checks the growth and money half of Misc: quality words and colours, equipment bonuses, property
 * gain by level, experience marks, monster parameters, the revive price and the count of evolution
 * items. The functions read static tables in UserData, UserLevelInfo, SystemData and VitData, so
 * the fixture's helpers fill these with small rows whose results can be worked by hand. Several
 * tests call a function first with its table absent, to fix the fallback, and load the table
 * afterwards, so their statements cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/VitData.h"
#include "dataclass/BuddhaBeads.h"
#include "dataclass/EquipModel.h"
#include "dataclass/HeroLevelTypeProperty.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "dataclass/UserLevelModel.h"
#include "manager/UserLevelInfo.h"
#include "support/UiTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"
#include "utils/EquipType.h"

namespace {

// The helpers differ in what they keep: growthRow adds to the table that is there, while
// levelTable and settings replace theirs.
class MiscGrowthTest : public testing_support::UiTestEnv {
protected:
    static void growthRow(int levelType, double property, int levelMax) {
        // The table is made only on the first call, which lets a test check the case without a
        // table beforehand. A second row for the same quality takes the place of the first.
        if (!UserData::heroLevelTypeProperty)
            UserData::heroLevelTypeProperty = std::make_shared<HashMap<std::shared_ptr<HeroLevelTypeProperty>>>();
        auto row = std::make_shared<HeroLevelTypeProperty>();
        row->LevelType = levelType;
        row->Property = property;
        row->LevelMax = levelMax;
        UserData::heroLevelTypeProperty->put(levelType, row);
    }

    // Hero-level rows whose totals show the quality and level they belong to: quality q at level L
    // completes at q x 1000 + L.
    static void levelTable(int levels) {
        // Emplacing drops rows left from an earlier call, so the table holds exactly the levels 1
        // to `levels`.
        UserLevelInfo::missions.emplace();
        for (int level = 1; level <= levels; ++level) {
            auto row = std::make_shared<UserLevelModel>();
            row->level = level;
            row->white = 1000 + level;
            row->green = 2000 + level;
            row->blue = 3000 + level;
            row->purple = 4000 + level;
            row->orange = 5000 + level;
            row->golden = 6000 + level;
            (*UserLevelInfo::missions)[level] = row;
        }
    }

    static void settings(const char* resumeHero) {
        SystemData::systemDataModel = std::make_shared<SystemDataModel>();
        // Taken as JSON text so that a test can give the same setting as a number or as a string.
        SystemData::systemDataModel->resume_hero = engine::Json::parse(resumeHero);
    }

    // Only the quality is set; level and the other properties keep the defaults of Hero.
    static std::shared_ptr<Hero> heroOf(int levelType) {
        auto hero = std::make_shared<Hero>();
        hero->level_type = levelType;
        return hero;
    }

    // The count of 0 stands for an item in the table that the user does not own yet.
    static std::shared_ptr<BuddhaBeads> bead(std::string code, int levelType, int count = 0) {
        auto b = std::make_shared<BuddhaBeads>();
        b->code = std::move(code);
        b->level_type = levelType;
        b->count = count;
        return b;
    }
};

}  // namespace

TEST_F(MiscGrowthTest, TheQualityTableAndItsFallbacks) {
    // Green, blue, purple and orange are left without text on purpose: one of them is used below
    // to show that a missing text falls back to its key. The race texts are there to show that
    // getColor does not serve them.
    setLanguage({{"white", "白色"}, {"golden", "金色"}, {"race_human", "人族"}, {"race_monster", "妖族"},
                 {"race_god", "仙族"}});
    struct Row {
        int levelType;
        const char* word;
        const char* frame;
        const char* hint;
        std::uint32_t colour;
    };
    // Qualities run from 1 to 6, and -1, 0 and 7 lie just outside. 5 and 6 have a word, a colour
    // and a hint but no large frame, so the empty frame is the expected answer there.
    const Row rows[] = {
        {-1, "", "", "not_white_hero", 0},
        {0, "", "", "not_white_hero", 0},
        {1, "white", "白品质框大", "not_white_hero", 0xFFFFFF},
        {2, "green", "绿品质框大", "not_green_hero", 0x38FF38},
        {3, "blue", "蓝品质框大", "not_blue_hero", 0x4FE6FF},
        {4, "purple", "紫品质框大", "not_purple_hero", 0xC170FF},
        {5, "orange", "", "not_orange_hero", 0xCB8B2A},
        {6, "golden", "", "not_gloden_hero", 0xFCFA4F},
        {7, "", "", "not_white_hero", 0},
    };
    for (const auto& r : rows) {
        const auto hero = heroOf(r.levelType);
        EXPECT_EQ(Misc::getHeroLevelType(r.levelType), r.word) << r.levelType;
        EXPECT_EQ(Misc::getHeroLevelTypeBig(hero.get()), r.frame) << r.levelType;
        EXPECT_EQ(Misc::getLevelTypeHint(r.levelType), r.hint) << r.levelType;
        EXPECT_EQ(Misc::getCharacterLevelColor(hero.get()), r.colour) << r.levelType;
        // A colour word goes back to its quality; the fallback is white.
        EXPECT_EQ(Misc::mutualExchangeLevelType(r.word), *r.word ? r.levelType : 1) << r.levelType;
    }
    // No unit at all shows white, while a unit of an unknown quality shows 0; the plain colour lookup
    // is white for both.
    EXPECT_EQ(Misc::getCharacterLevelColor(nullptr), 0xFFFFFFu);
    EXPECT_EQ(Misc::getColorValue(0), 0xFFFFFFu);
    EXPECT_EQ(Misc::getHeroLevelTypeBig(nullptr), "");
    // Words are matched with their case, so "Golden" is unknown and falls back to white, not to 6.
    EXPECT_EQ(Misc::mutualExchangeLevelType("Golden"), 1);

    // Only the lower-case colour words are looked up. Anything else gives an empty string, even
    // "race_human", which does have a text.
    EXPECT_EQ(Misc::getColor("white"), "白色");
    EXPECT_EQ(Misc::getColor("golden"), "金色");
    EXPECT_EQ(Misc::getColor("blue"), "blue") << "a key without text shows itself";
    EXPECT_EQ(Misc::getColor("Golden"), "");
    EXPECT_EQ(Misc::getColor("race_human"), "");

    EXPECT_EQ(Misc::getRace("human"), "人族");
    EXPECT_EQ(Misc::getRace("monster"), "妖族");
    EXPECT_EQ(Misc::getRace("god"), "仙族");
    // A race other than the three known ones, or none, is shown as human.
    EXPECT_EQ(Misc::getRace("beastkind"), "人族");
    EXPECT_EQ(Misc::getRace(""), "人族");
}

TEST_F(MiscGrowthTest, EquipmentBonusIsAShareBelowOneAndFlatFromOne) {
    // Below 1 the value is a share of the base: 0.5 of 300 is 150. From 1 on it is added as it
    // stands, so exactly 1 gives 1 and not the whole 300, and 1.5 is not read as one and a half
    // times the base.
    const std::tuple<double, double, double> cases[] = {
        {0.5, 300, 150}, {120, 300, 120}, {1, 300, 1}, {0.999, 1000, 999}, {0, 300, 0}, {1.5, 300, 1.5},
    };
    for (const auto& [value, base, bonus] : cases) {
        EXPECT_DOUBLE_EQ(Misc::getEquipAddValue(value, base), bonus) << value;
        // Hero has a function of the same name, and the two must agree or the shown bonus would
        // differ from the applied one.
        EXPECT_DOUBLE_EQ(Misc::getEquipAddValue(value, base), Hero::getEquipAddValue(value, base)) << value;
    }
}

TEST_F(MiscGrowthTest, GrowthWithAndWithoutItsRow) {
    // Runs before the first growthRow call, while there is no table to look in.
    EXPECT_EQ(Misc::calcHeroProp(30, 10, 3), 0) << "no growth table";
    EXPECT_EQ(Misc::calcHeroLevelPropOffset(30, 3, 1, 10), 0);
    growthRow(3, 1.5, 40);
    // The factor is level - 1, so level 1 gains nothing, and the product is rounded down: 7 x 1 x
    // 1.5 is 10.5 and gives 10.
    EXPECT_EQ(Misc::calcHeroProp(30, 10, 3), 405);  // 30 x 9 x 1.5
    EXPECT_EQ(Misc::calcHeroProp(7, 2, 3), 10);     // floor(10.5)
    EXPECT_EQ(Misc::calcHeroProp(30, 1, 3), 0);
    EXPECT_EQ(Misc::calcHeroProp(30, 10, 4), 0) << "a quality without a row grows nothing";
    // The offset takes the quality second and then the two levels, unlike calcHeroProp, which
    // takes the quality last. From level 4 to 5 is one step, the same 10.5 rounded down; counted
    // from level 1 it equals calcHeroProp.
    EXPECT_EQ(Misc::calcHeroLevelPropOffset(7, 3, 4, 5), 10);
    EXPECT_EQ(Misc::calcHeroLevelPropOffset(30, 3, 1, 10), Misc::calcHeroProp(30, 10, 3));
    EXPECT_EQ(Misc::calcHeroLevelPropOffset(30, 3, 5, 5), 0);
    EXPECT_EQ(Misc::calcHeroLevelPropOffset(30, 4, 1, 10), 0);

    // The evolution window's gain: the same level at the next quality.
    growthRow(4, 2, 50);
    // 30 x 9 x 2 is 540, less the 405 of quality 3, leaves 135.
    EXPECT_EQ(Misc::calcHeroProp(30, 10, 4) - Misc::calcHeroProp(30, 10, 3), 135);
}

TEST_F(MiscGrowthTest, ExperienceMarksByQualityAndLevel) {
    levelTable(10);
    struct Case {
        int levelType;
        int level;
        int exp;
    };
    const Case cases[] = {
        {1, 1, 1001}, {2, 3, 2003}, {6, 10, 6010}, {3, 0, 0}, {3, -2, 0},
        {3, 11, 0},  // a level the table lacks
        {0, 3, 0},   {7, 3, 0},  // a quality outside 1..6 reads as 0
    };
    // The quality picks the column and the level picks the row, so quality 2 at level 3 reads
    // 2003. A level below 1 or above the table, or an unknown quality, gives 0 and does not fail.
    for (const auto& c : cases)
        EXPECT_EQ(Misc::getCurrentLevelExp(*heroOf(c.levelType), c.level), c.exp) << c.levelType << " " << c.level;

    // The cap: the total of the level before LevelMax.
    EXPECT_EQ(Misc::getFullExp(*heroOf(2)), 0) << "no growth row";
    growthRow(2, 1, 8);
    growthRow(3, 1, 1);
    // LevelMax is 8, so the mark of level 7 is read: 2007. With LevelMax 1 the level before is 0,
    // which has no mark.
    EXPECT_EQ(Misc::getFullExp(*heroOf(2)), 2007);
    EXPECT_EQ(Misc::getFullExp(*heroOf(3)), 0) << "a cap of level 1 needs no experience";

    // A new level-4 hero starts at the mark of level 3 and rises at the mark of level 4.
    auto hero = heroOf(2);
    hero->level = 4;
    EXPECT_EQ(Misc::getCurrentLevelExp(*hero, hero->level - 1), 2003);
    EXPECT_EQ(Misc::getCurrentLevelExp(*hero, hero->level), 2004);
}

TEST_F(MiscGrowthTest, TheLastMatchingMonsterParameterWins) {
    EXPECT_FALSE(Misc::getCharacterParams("A")) << "no mission";
    auto mission = std::make_shared<MissionModel>();
    UserData::currentMission = mission;
    UserData::currentMissionType = "elite";
    // The mission is in place but its list is not yet filled, which must read the same as having
    // no entry.
    EXPECT_FALSE(Misc::getCharacterParams("A")) << "a mission without a list";

    // The order of the entries matters, as each later match replaces the earlier one. The text
    // "junk" and the entry without "s" must be passed over without stopping the search.
    mission->monster_param = engine::Json::parse(R"([
        {"s": "A", "p": 2, "l": 3},
        {"s": "all", "p": 1.5, "l": 5},
        {"s": "B", "p": "3", "l": 7},
        "junk",
        {"p": 9, "l": 9}
    ])");
    struct Case {
        const char* code;
        double p;
        int l;
    };
    // A's own entry comes before "all", which overrides it; B's comes after and applies.
    const Case cases[] = {{"A", 1.5, 5}, {"B", 3, 7}, {"C", 1.5, 5}};
    for (const auto& c : cases) {
        const auto entry = Misc::getCharacterParams(c.code);
        // The entry is dereferenced on the next lines, so the test has to stop here if it is
        // empty.
        ASSERT_TRUE(entry) << c.code;
        EXPECT_DOUBLE_EQ(engine::jnum(*entry, "p"), c.p) << c.code;
        EXPECT_EQ(engine::jint(*entry, "l"), c.l) << c.code;
    }

    mission->monster_param = engine::Json::parse(R"([{"s": "A", "p": 2, "l": 3}])");
    EXPECT_FALSE(Misc::getCharacterParams("B")) << "nothing matches";
    EXPECT_FALSE(Misc::getCharacterParams("")) << "an entry names a monster or all";
    // The list still holds an entry for A, so the empty answer comes from the mission type alone.
    UserData::currentMissionType = "arena";
    EXPECT_FALSE(Misc::getCharacterParams("A")) << "not a mission type";
}

TEST_F(MiscGrowthTest, TheTieredRevivePrice) {
    EXPECT_EQ(Misc::getResumeHeroMoney(3), 0) << "no settings yet";

    settings(R"({"min": 100, "step": 50, "m1": 3, "m2": 5, "m3": 8, "max": 1000})");
    // Indexed by the number of revives so far. The price climbs by 50 up to 150 at 2, holds at 250
    // from 3 through 5, climbs again at 6 and 7, and is the maximum from 8 on. At 0 it lies one
    // step under the minimum: 100 - 50.
    const int prices[] = {50, 100, 150, 250, 250, 250, 300, 350, 1000, 1000};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(Misc::getResumeHeroMoney(n), prices[n]) << n;

    // A step above the minimum would make the first revive of a battle cost less than nothing.
    settings(R"({"min": 40, "step": 50, "m1": 3, "m2": 5, "m3": 8, "max": 1000})");
    // One step under the minimum would be 40 - 50 = -10, so the price is held at 0. The next two
    // revives cost 40 and 40 + 50, untouched by that limit.
    EXPECT_EQ(Misc::getResumeHeroMoney(0), 0);
    EXPECT_EQ(Misc::getResumeHeroMoney(1), 40);
    EXPECT_EQ(Misc::getResumeHeroMoney(2), 90);

    // Settings that arrive as texts read as their numbers.
    settings(R"({"min": "100", "step": "50", "m1": "3", "m2": "5", "m3": "8", "max": "1000"})");
    EXPECT_EQ(Misc::getResumeHeroMoney(6), 300);
    EXPECT_EQ(Misc::getResumeHeroMoney(8), 1000);

    // The second argument multiplies the price, 120 x 2.5, and is 1 when left out.
    EXPECT_DOUBLE_EQ(Misc::heroUpgradePayMoney(120, 2.5), 300);
    EXPECT_DOUBLE_EQ(Misc::heroUpgradePayMoney(120), 120);
}

TEST_F(MiscGrowthTest, StrippingAHeroTakesOffEveryBonus) {
    Hero hero;
    // All the health fields start equal, so the shares below have one clear base of 400, and
    // likewise 100 for damage.
    hero.health = hero.healthMax = hero.healthTotal = 400;
    hero.damage = hero.damageTotal = 100;
    hero.oldArmor = hero.base_armor = 0.1;
    auto piece = [](int type, double health, double damage) {
        auto m = std::make_shared<EquipModel>();
        m->code = "piece" + std::to_string(type);
        m->equip_type = type;
        m->health = health;
        m->damage = damage;
        return m;
    };
    ASSERT_TRUE(hero.takeEquip(piece(EquipType::WEAPON, 0, 0.25)));
    ASSERT_TRUE(hero.takeEquip(piece(EquipType::HAT, 120, 0)));
    ASSERT_TRUE(hero.takeEquip(piece(EquipType::TREASURE, 0.5, 10)));
    // Shares are taken from the base and not from the running total: 400 + 120 + 0.5 x 400 = 720.
    // Half of the 520 reached after the hat would have given 780. Damage is 100 + 0.25 x 100 + 10
    // = 135.
    EXPECT_EQ(hero.health, 720);
    EXPECT_EQ(hero.damage, 135);

    Misc::removeAllHeroBuff(hero);
    EXPECT_EQ(hero.health, 400);
    EXPECT_EQ(hero.damage, 100);
    // The record of bonuses must return to zero along with the hero's own values, or the next
    // piece would build on a leftover.
    EXPECT_EQ(hero.equipBuff->health, 0);
    EXPECT_EQ(hero.equipBuff->damage, 0);
    // slot gives the place where a piece is kept, so the star reads the piece in it; all six types
    // must be empty, including the three never filled.
    for (int type = 1; type <= 6; ++type) EXPECT_EQ(*hero.slot(type), nullptr) << type;

    // Without an equipment record nothing is taken off.
    Hero bare;
    bare.equipBuff.reset();
    auto hat = piece(EquipType::HAT, 0, 0);
    // The hat is put straight into its field. Without the record the function leaves before it
    // reaches the pieces, so the same hat must still be there.
    bare.equipHat = hat;
    Misc::removeAllHeroBuff(bare);
    EXPECT_EQ(bare.equipHat, hat);
}

TEST_F(MiscGrowthTest, EvolutionItemsOwnedAndNot) {
    EXPECT_FALSE(Misc::checkUserVit("Confidence")) << "the owned list is not loaded";

    UserData::baseVit.emplace();
    VitData::baseVitDatas.emplace();
    // The list and the map hold the same records, so a count changed through one is seen through
    // the other. The order here is the table order that the suit check relies on.
    for (auto b : {bead("Relics", 2), bead("Confidence", 3), bead("Replete", 3), bead("blue_elixir", 3),
                   bead("Dharma", 4)}) {
        UserData::baseVit->push_back(b);
        VitData::baseVitDatas->put(b->code, b);
    }
    // The owned item is the table's own record, so the counts below can be read from this pointer.
    auto owned = VitData::baseVitDatas->get("Replete");
    owned->count = 4;
    VitData::userVit.emplace(std::vector{owned});

    // For an owned item the check also adds: 4 + 2 is 6, then the default of 1 makes 7. For an
    // item not owned it returns false and changes nothing, so the caller has to add it.
    EXPECT_TRUE(Misc::checkUserVit("Replete", 2));
    EXPECT_EQ(owned->count, 6);
    EXPECT_TRUE(Misc::checkUserVit("Replete"));
    EXPECT_EQ(owned->count, 7);
    EXPECT_FALSE(Misc::checkUserVit("Confidence"));
    EXPECT_EQ(VitData::baseVitDatas->get("Confidence")->count, 0);

    // The blue suit: the owned item counts up, the others are owned once, in table order.
    Misc::addEvolveSuit(3);
    std::vector<std::pair<std::string, int>> after;
    for (const auto& b : *VitData::userVit) after.emplace_back(b->code, b->count);
    // Only the three items of quality 3 are touched. Replete keeps its first place and goes from 7
    // to 8, while the two new ones are appended with a count of 1.
    EXPECT_EQ(after, (std::vector<std::pair<std::string, int>>{{"Replete", 8}, {"Confidence", 1}, {"blue_elixir", 1}}));
    EXPECT_EQ(VitData::baseVitDatas->get("Relics")->count, 0);
    EXPECT_EQ(VitData::baseVitDatas->get("Dharma")->count, 0);
    EXPECT_EQ(VitData::userVit->at(1), VitData::baseVitDatas->get("Confidence")) << "the table's record itself";

    // The second suit finds all three owned, so it only raises counts: Confidence goes from 1 to
    // 2.
    Misc::addEvolveSuit(3);
    EXPECT_EQ(VitData::userVit->size(), 3u) << "owned items are not listed twice";
    EXPECT_EQ(VitData::baseVitDatas->get("Confidence")->count, 2);
}

TEST_F(MiscGrowthTest, AbandoningAnItemHunt) {
    // Both values start as something other than their cleared state, so the checks show that the
    // call reset them.
    HeroEvolution::vitCode = "Dharma";
    UserData::selectUpgradeHeroId = 12;
    Misc::setVitCode();
    EXPECT_EQ(HeroEvolution::vitCode, "");
    EXPECT_EQ(UserData::selectUpgradeHeroId, 0);
}

TEST_F(MiscGrowthTest, EquipmentValuesAndSkillIcons) {
    EquipModel item;
    item.health = 0.1;
    item.leadership = 3;
    item.damage = 250;
    item.armor = 0.05;
    item.num_shots = 1;
    item.healthRecovery = 0.2;
    const auto values = Misc::getEquipAttributeValue(item);
    std::vector<std::pair<std::string, double>> pairs;
    for (const auto& v : values) pairs.emplace_back(std::string(v.attName), v.value);
    // The six values come in this fixed order, and health recovery goes by a name with a "buff_"
    // prefix that differs from its field.
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, double>>{{"health", 0.1},
                                                                  {"leadership", 3},
                                                                  {"damage", 250},
                                                                  {"armor", 0.05},
                                                                  {"num_shots", 1},
                                                                  {"buff_healthRecovery", 0.2}}));
    EXPECT_EQ(Misc::getEquipAttributeValue(EquipModel{}).size(), 6u) << "always all six";

    // One target is no multi-shot.
    EXPECT_EQ(Misc::showEquipSkill(item), (std::vector<std::string>{"自我疗伤"}));
    EquipModel all;
    all.pushback = 1;
    all.num_shots = 2;
    all.healthRecovery = 0.1;
    all.miss = 0.05;
    all.break_barrier = 1;
    all.freezer = 2;
    // The icons follow this fixed order. A small value such as a miss of 0.05 is enough for one,
    // whereas num_shots needs more than 1.
    EXPECT_EQ(Misc::showEquipSkill(all),
              (std::vector<std::string>{"击退", "多人伤害", "自我疗伤", "闪避", "破除障碍", "定身术"}));
    EXPECT_TRUE(Misc::showEquipSkill(EquipModel{}).empty());
}
