/*
 * Checks what a kill drops: which row of a table a given key wins, which of the mission's tables
 * is read, and how the won row changes the running totals. The fixture puts one hero and one
 * monster on a bare grid, and its roll helper installs a table on the mission and hands a fixed
 * key to rollWithKey, so the choice of row is not left to chance. The totals in Drop are static
 * and add up over the rolls of a test, so an expectation often counts earlier rolls too, until
 * Drop::clear.
 */
#include "ui/screens/battlescreen/Drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "data/CharacterBaseData.h"
#include "data/UserData.h"
#include "dataclass/EquipBuffModel.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"

namespace {

using engine::Json;

// Rows of a table from (code, bound) pairs.
Json rows(const std::vector<std::pair<std::string, int>>& entries) {
    Json out = Json::array();
    for (const auto& [code, p] : entries) out.push_back(Json{{"p", p}, {"code", code}});
    return out;
}

// The walks are compared by row index alone, so each row can share one code.
Json table(const std::vector<int>& ps) {
    Json out = Json::array();
    for (int p : ps) out.push_back(Json{{"p", p}, {"code", "x"}});
    return out;
}

class DropTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        loadTables();
        mission = useMission({"......"});
        Drop::clear();
        attacker = hero("SonGoku", 2, 0);
        target = monster("Snake", 2, 2);
        // A code left here by another test would replace what an activity boss drops.
        HeroEvolution::vitCode.clear();
    }
    // The roll of a kill against each key, for one ordinary table.
    std::optional<Drop::DropInfo> roll(const Json& ordinary, int key, const std::shared_ptr<Character>& of = nullptr) {
        // Only random_drops is set, so the table counts for an ordinary kill in a mission type
        // that reads it; without a unit of its own the kill is the snake's.
        mission->random_drops = ordinary;
        return Drop::rollWithKey(*attacker, of ? *of : *target, key);
    }
    std::shared_ptr<MissionModel> mission;
    std::shared_ptr<Hero> attacker;
    std::shared_ptr<Monster> target;
};

}  // namespace

// The ordinary walk takes the first row whose bound is not below the key: with 15, 20, 25 key 16
// passes row 0 and wins row 1, and 26 wins none. The boss walk keeps row 0 as the fallback: with
// 20, 50, 80 key 10 wins row 1 and 81 falls back to row 0. With four rows, keys 31 to 60 give row
// 3 before 61 to 90 give row 2.
TEST_F(DropTest, OrdinaryAndBossWalksPickTheRowsOfTheirKeys) {
    struct Case {
        const char* what;
        std::vector<int> ps;
        bool boss;
        // [first key, last key] -> row (-1: none)
        std::vector<std::tuple<int, int, int>> ranges;
    };
    const Case cases[] = {
        {"ordinary 15, 20, 25", {15, 20, 25}, false, {{0, 15, 0}, {16, 20, 1}, {21, 25, 2}, {26, 99, -1}}},
        {"boss of one row", {5}, true, {{0, 99, 0}}},
        {"boss of two rows", {20, 50}, true, {{0, 50, 1}, {51, 99, 0}}},
        {"boss 20, 50, 80", {20, 50, 80}, true, {{0, 50, 1}, {51, 80, 2}, {81, 99, 0}}},
        {"boss 10, 30, 60, 90", {10, 30, 60, 90}, true, {{0, 30, 1}, {31, 60, 3}, {61, 90, 2}, {91, 99, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Json t = table(c.ps);
        for (const auto& [first, last, row] : c.ranges)
            for (int key = first; key <= last; ++key)
                EXPECT_EQ(c.boss ? Drop::bossRow(t, key) : Drop::ordinaryRow(t, key), row) << "key " << key;
    }
    // An ordinary walk that no row wins takes row 0 when its bound is 100.
    EXPECT_EQ(roll(rows({{"health", 100}, {"gold", 50}}), 99)->asset, "health");
}

TEST_F(DropTest, TablesFollowTheMissionTypeAndAbsentTablesDropNothing) {
    // Each filled table holds a code of its own, so the asset that drops names the table that was
    // read.
    mission->random_drops = rows({{"health", 99}});
    mission->random_drops_elite = rows({{"money", 99}});
    mission->random_drops_hero = Json();
    // A boss table lies one level deeper than an ordinary one: its rows sit under "value" of the
    // first entry.
    mission->drops = Json::array({Json{{"value", rows({{"Eyebrow", 99}})}}});
    mission->drops_elite = Json();
    auto boss = this->boss("Demon", 0, 5);
    const struct {
        std::string_view type;
        bool boss;
        const char* expect;  // "" = no drop
    } cases[] = {
        {R::MISSION_TYPE_EASY, false, "health"},   {R::MISSION_TYPE_ACTIVITY, false, "health"},
        {R::MISSION_TYPE_NORMAL, false, "money"},  {R::MISSION_TYPE_HARD, false, ""},
        {R::MISSION_TYPE_EASY, true, "Eyebrow"},   {R::MISSION_TYPE_NORMAL, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.boss ? " boss" : ""));
        UserData::currentMissionType = std::string(c.type);
        const auto d = Drop::rollWithKey(*attacker, c.boss ? static_cast<Character&>(*boss) : *target, 3);
        EXPECT_EQ(d ? d->asset : "", c.expect);
    }
}

// The ninth roll drops nothing and leaves both counters at 8, so a refused piece is not counted.
TEST_F(DropTest, TreasureStopsAfterTheEighthPieceAndNeverComesFromABarrier) {
    const Json t = rows({{"Phoenix2", 99}});
    for (int i = 1; i <= 8; ++i) ASSERT_TRUE(roll(t, 0)) << i;
    EXPECT_FALSE(roll(t, 0));
    EXPECT_EQ(Drop::phoenix2, 8);
    EXPECT_EQ(Drop::activeDropAmount, 8);
    Drop::clear();
    auto wall = barrier("Stone", 1, 1);
    EXPECT_FALSE(roll(rows({{"sapodilla", 99}}), 0, wall));
    EXPECT_EQ(Drop::sapodilla, 0);
    // From a monster the same row is a treasure piece.
    EXPECT_EQ(roll(rows({{"sapodilla", 99}}), 0)->assetNum, 1);
    EXPECT_EQ(Drop::sapodilla, 1);
}

TEST_F(DropTest, AmountsOfGoldMoneyHealthAndSoul) {
    Json gold = Json::array({Json{{"p", 99}, {"code", "gold"}, {"value", 100}}});
    // Both start outside the possible amounts, so the first roll replaces them.
    int low = 1000, high = 0;
    for (int i = 0; i < 300; ++i) {
        const int n = roll(gold, 0)->assetNum;
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_GE(low, 61);
    EXPECT_LE(high, 99);
    attacker->race = std::string(R::RACE_GOD);  // god over monster
    low = 1000, high = 0;
    for (int i = 0; i < 300; ++i) {
        const int n = roll(gold, 0)->assetNum;
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_GE(low, 67);
    EXPECT_LE(high, 109);
    // Without the race bonus no roll passes 99, so this shows that the bonus was applied. The
    // bounds fit a tenth more: 61 becomes 67.1 and 99 becomes 108.9.
    EXPECT_GT(high, 99);

    attacker->race = std::string(R::RACE_HUMAN);
    attacker->equipBuff = std::make_shared<EquipBuffModel>();
    // A quarter more soul: 10 becomes 12.5 and is cut to 12. With the race bonus the second roll
    // gives 13, and getSoul holds the sum, 25.
    attacker->equipBuff->exp = 0.25;
    Json soul = Json::array({Json{{"p", 99}, {"code", "soul"}, {"value", 10}}});
    auto d = roll(soul, 0);
    EXPECT_EQ(d->assetNum, 12);
    EXPECT_EQ(d->code, "Snake");
    attacker->race = std::string(R::RACE_GOD);
    EXPECT_EQ(roll(soul, 0)->assetNum, 13);
    EXPECT_EQ(Drop::getSoul(), 25);

    Json money = Json::array({Json{{"p", 99}, {"code", "money"}, {"value", 30}}});
    EXPECT_EQ(roll(money, 0)->assetNum, 30);
    auto wall = barrier("Stone", 1, 1);
    EXPECT_FALSE(roll(money, 0, wall));
    EXPECT_FALSE(roll(soul, 0, wall));
    Json health = Json::array({Json{{"p", 99}, {"code", "health"}, {"value", 40}}});
    EXPECT_EQ(roll(health, 0, wall)->assetNum, 40);
}

TEST_F(DropTest, MaterialsItemsAndMonsterExperienceFillTheirCounters) {
    target->intensity = 1.5;
    const auto snake = CharacterBaseData::getCharacterData("Snake", R::ALLEGIANCE_MONSTER);
    ASSERT_TRUE(snake);
    // The prefix picks the counter: h_m_ and r_m_ add to material, e_m_ to the comma-joined
    // equip_material, and the two plain items to drop. The unknown code still returns a drop but
    // fills none of them.
    const char* codes[] = {"h_m_WhiteHorse", "r_m_TangMonk", "r_m_hero", "e_m_Ironsword", "e_m_Kam", "Eyebrow", "Relics", "nothing_known"};
    for (const char* code : codes) ASSERT_TRUE(roll(rows({{code, 99}}), 0)) << code;
    ASSERT_EQ(Drop::material.size(), 3u);
    EXPECT_EQ(Drop::material[0], Json({{"code", "WhiteHorse"}}));
    EXPECT_EQ(Drop::material[1], Json({{"code", "TangMonk"}}));
    // r_m_hero is replaced by some hero's code; which one is left open here.
    EXPECT_FALSE(engine::jstr(Drop::material[2], "code").empty());
    EXPECT_EQ(Drop::equip_material, "Ironsword,Kam");
    EXPECT_EQ(Drop::drop, Json::array({Json{{"code", "Eyebrow"}}, Json{{"code", "Relics"}}}));
    EXPECT_EQ(Drop::getSoul(), 0);

    const auto d = roll(rows({{"Snake", 99}}), 0);
    // A row with a monster's code pays that monster's experience times the victim's intensity, cut
    // to a whole number, and books it as soul.
    EXPECT_EQ(d->assetNum, static_cast<int>(snake->exp * 1.5));
    EXPECT_EQ(Drop::getSoul(), d->assetNum);
    EXPECT_FALSE(roll(rows({{"Snake", 99}}), 0, barrier("Stone", 1, 1)));

    Drop::clear();
    EXPECT_TRUE(Drop::material.empty());
    EXPECT_TRUE(Drop::drop.empty());
    EXPECT_EQ(Drop::equip_material, "");
    EXPECT_EQ(Drop::getSoul(), 0);
}

// With two rows, key 10 is within the bound 50 and wins row 1, the soul row, which the hunted code
// then replaces. Key 90 is beyond it and falls back to row 0.
TEST_F(DropTest, ASpecialDropRunsActivityBossDropsTheHuntedItem) {
    auto boss = this->boss("Demon", 0, 5);
    mission->drops = Json::array({Json{{"value", rows({{"Eyebrow", 20}, {"soul", 50}})}}});
    HeroEvolution::vitCode = "Bodhi";
    UserData::currentMissionType = std::string(R::MISSION_TYPE_ACTIVITY);
    EXPECT_EQ(Drop::rollWithKey(*attacker, *boss, 10)->asset, "Bodhi");
    // A key that no row wins takes row 0 as it stands: only a winning row is hunted.
    EXPECT_EQ(Drop::rollWithKey(*attacker, *boss, 90)->asset, "Eyebrow");
    EXPECT_EQ(Drop::drop, Json::array({Json{{"code", "Bodhi"}}, Json{{"code", "Eyebrow"}}}));
    // The row keeps its own code; a normal mission's boss is not hunted.
    EXPECT_EQ(engine::jstr(mission->drops[0]["value"][1], "code"), "soul");
    UserData::currentMissionType = std::string(R::MISSION_TYPE_EASY);
    EXPECT_EQ(Drop::rollWithKey(*attacker, *boss, 10)->asset, "soul");
}

TEST_F(DropTest, StatisticsAndResultItemsInTheirKeyOrder) {
    roll(rows({{"Peento1", 99}}), 0);
    roll(rows({{"e_m_Kam", 99}}), 0);
    BattleState::goldNum = 120;
    BattleState::moneyNum = 7;
    // Soul from earlier battles is added to this one's: 30 and the 10 rolled below make the 40 in
    // both reports.
    BattleState::lastBattleSoul = 30;
    Json soul = Json::array({Json{{"p", 99}, {"code", "soul"}, {"value", 10}}});
    roll(soul, 0);
    EXPECT_EQ(engine::toJsonText(Drop::makeStatistics()),
              R"({"phoenix1":0,"phoenix2":0,"phoenix3":0,"peento1":1,"peento2":0,"peento3":0,"sapodilla":0,)"
              R"("soul":40,"gold":120,"money":7,"m_equip":"Kam","m_hero":[],"drop":[]})");
    mission->exp = 25;
    const Json items = Drop::dorpAmount();
    std::vector<std::string> keys;
    // The expected names are not in alphabetical order, so this holds only while Json keeps the
    // order of insertion.
    for (const auto& [key, value] : items.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"phoenix1", "phoenix2", "phoenix3", "peento1", "peento2", "peento3",
                                              "sapodilla", "drop", "gold", "soul", "exp", "money", "material",
                                              "equip_material", "level"}));
    EXPECT_EQ(items["exp"], 25);
    EXPECT_EQ(items["soul"], 40);
}
