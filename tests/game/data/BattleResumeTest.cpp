// The resume of an unfinished battle from the server's copy: unit names split into code and cell,
// the counters and cell row taken over, the saved monsters rebuilt with their health and holds, the
// mission's boss added when the saved list lacks it, and the evolution item of a special-drop run.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/MainData.h"
#include "data/MissionData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/homescreen/heroes/HeroEvolution.h"

namespace {

using engine::Json;

class BattleResumeTest : public testing_support::BattleTestEnv {};

}  // namespace

TEST_F(BattleResumeTest, UnitNamesSplitIntoCodeAndCellKey) {
    const struct {
        const char* name;
        bool splits;
        const char* code;
        const char* key;
    } cases[] = {
        {"Snake3_7", true, "Snake", "3_7"}, {"Fox70_5", true, "Fox7", "0_5"}, {"Boss12_10", true, "Boss1", "2_10"},
        {"Snake_7", false, "", ""},         {"Snake3_", false, "", ""},       {"Snake37", false, "", ""},
        {"Snake3_x", false, "", ""},        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string code, key;
        EXPECT_EQ(MissionData::splitUnitName(c.name, code, key), c.splits) << c.name;
        if (!c.splits) continue;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
}

TEST_F(BattleResumeTest, TheAnswerRebuildsCountersMonstersAndTheMissingBoss) {
    loadTables();
    // The layout starts with a boss.
    useMission({"..塔...", "......", "..s...", "......", "......", "......", "......", "......"});
    UserData::currentMission->monster_param = Json::array({{{"l", 4}, {"p", 0.5}, {"s", "all"}}});
    ASSERT_TRUE(UserData::currentMission->boss);
    const int tableHealth = UserData::currentMission->boss->healthMax;
    HeroEvolution::vitCode = "Old";
    MainData::gStatus = R::STATE_SCREEN_HOME;
    const Json answer = {
        {"step", 3},       {"money", 2},           {"gold", 40},   {"soul", 5},
        {"action_id", 77}, {"hero_resume", 1},     {"hero_resume_max", 3},
        {"gridrow", 5},
        {"layout",
         Json::array({{{"name", "Snake2_5"}, {"x", 2}, {"y", 4}, {"health", 200}, {"health_max", 650}, {"freezed_type", "ice"}},
                      {{"name", "Nobody3_3"}, {"x", 3}, {"y", 3}, {"health", 5}, {"health_max", 5}, {"freezed_type", ""}},
                      {{"name", "broken"}, {"x", 1}, {"y", 1}, {"health", 5}, {"health_max", 5}}})},
        {"heros", Json::array({{{"u_id", "1"}, {"name", "SonGoku2_0"}, {"x", 2}, {"y", 3}}})},
    };
    MissionData::getBattleInfoCallBack(answer);
    EXPECT_EQ(BattleState::lastBattleSetp, 3);
    EXPECT_EQ(BattleState::lastBattleMoney, 2);
    EXPECT_EQ(BattleState::lastBattleGold, 40);
    EXPECT_EQ(BattleState::lastBattleSoul, 5);
    EXPECT_EQ(BattleState::lastActionID, 77);
    EXPECT_EQ(BattleState::lastBattleHeroResume, 1);
    EXPECT_EQ(BattleState::lastResumeMax, 3);
    EXPECT_EQ(UserData::currentGridRow, 3);
    EXPECT_EQ(HeroEvolution::vitCode, "");
    auto snake = BattleState::lastBattleMonsters.get("2_5");
    ASSERT_TRUE(snake);
    EXPECT_EQ(snake->name, "Snake2_5");
    EXPECT_EQ(snake->healthMax, 650);
    EXPECT_EQ(snake->health, 200);
    EXPECT_EQ(snake->loc, (Cell{2, 4}));
    EXPECT_TRUE(snake->hasLock);
    // Unknown codes and names that do not split are skipped; the boss of the layout is added.
    EXPECT_FALSE(BattleState::lastBattleMonsters.containsKey("3_3"));
    ASSERT_EQ(BattleState::lastBattleMonsters.size(), 2u);
    const auto& boss = UserData::currentMission->boss;
    ASSERT_TRUE(boss);
    const std::string bossKey = std::to_string(boss->locX()) + "_" + std::to_string(boss->locY());
    ASSERT_EQ(BattleState::lastBattleMonsters.get(bossKey), boss);
    EXPECT_EQ(boss->healthMax, static_cast<int>(tableHealth * 0.5));
    EXPECT_EQ(boss->health, boss->healthMax);
    EXPECT_EQ(boss->level, 4);
    EXPECT_EQ(boss->name, boss->code + bossKey);
    EXPECT_EQ(BattleState::battleHeros.size(), 1u);
    EXPECT_TRUE(BattleState::isGoOnBattle);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_BATTLE);
    EXPECT_FALSE(MainData::isTimeDelayed);

    // An empty list adds no boss; the item of a special-drop run comes back.
    useMission({"..塔...", "......", "......"});
    UserData::currentMission->monster_param = Json::array({{{"l", 4}, {"p", 0.5}, {"s", "all"}}});
    MissionData::getBattleInfoCallBack(Json{{"gridrow", 0}, {"vit", "Bodhi"}, {"layout", Json::array()}});
    EXPECT_TRUE(BattleState::lastBattleMonsters.isEmpty());
    EXPECT_EQ(HeroEvolution::vitCode, "Bodhi");
    // A mission without a setting for its boss still gets the boss back, at its table health.
    useMission({"..塔...", "......", "..s..."});
    UserData::currentMission->monster_param = Json::array({{{"l", 4}, {"p", 0.5}, {"s", "s"}}});
    const auto unscaled = UserData::currentMission->boss;
    ASSERT_TRUE(unscaled);
    const int unscaledHealth = unscaled->healthMax;
    const int unscaledLevel = unscaled->level;
    MissionData::getBattleInfoCallBack(Json{
        {"gridrow", 0},
        {"layout", Json::array({{{"name", "Snake2_2"}, {"x", 2}, {"y", 2}, {"health", 9}, {"health_max", 9}}})}});
    const std::string unscaledKey = std::to_string(unscaled->locX()) + "_" + std::to_string(unscaled->locY());
    ASSERT_EQ(BattleState::lastBattleMonsters.get(unscaledKey), unscaled);
    EXPECT_EQ(unscaled->healthMax, unscaledHealth);
    EXPECT_EQ(unscaled->health, unscaledHealth);
    EXPECT_EQ(unscaled->level, unscaledLevel);
    EXPECT_EQ(unscaled->name, unscaled->code + unscaledKey);
    // An answer without the battle still enters it.
    MainData::gStatus = R::STATE_SCREEN_HOME;
    MissionData::getBattleInfoCallBack(Json());
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_BATTLE);
}
