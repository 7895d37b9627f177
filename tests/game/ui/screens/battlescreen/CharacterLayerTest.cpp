// The character layer on the real battle screen: loading a mission's rows as the view advances, the
// boss's countdown and drop, a resumed battle's units, a fight's two sides, the game-over check, the
// heroes' march off after a win and the calls of the server-driven engine.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/HeroData.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/MissionModel.h"
#include "dataclass/SystemDataModel.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/MonsterFactory.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "ui/screens/battlescreen/Scoreboard.h"
#include "ui/screens/battlescreen/SkillUnlockManager.h"

namespace {

using engine::Json;

// Fixture for tests on the real screen. A test sets its mission, and any saved battle, first and
// opens the screen afterwards, since opening it resets the counters and loads the first rows.
class CharacterLayerTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        recordEngine();
        // The row arithmetic of these tests rests on this 8. A row loads once it is at most ten
        // above the view's bottom row: bottom row -2 reaches row 8, and bottom row 2 reaches row
        // 12.
        setAppearRow(8);
    }

    // Looked up at each call, so a test that opens the screen again in a loop gets the new layer
    // and not the one before.
    std::shared_ptr<CharacterLayer> layer() const { return battleScreen()->characterLayer(); }

    // One advance as the turn engines make it: the view rises a row, the layer follows, the boss
    // countdown runs. True when the boss is due.
    bool advance() {
        // Has to come first: the layer works out which rows are in reach, and which units have
        // dropped out, from this value.
        ++UserData::currentGridRow;
        layer()->updateMonster();
        const bool due = layer()->countBossDown();
        runFrames(1);
        return due;
    }

    // A layout of `rows` rows, empty but for the given cells (column, row, symbol).
    struct Put {
        // Columns run from 0 to 5; row 0 is the bottom row.
        int column;
        int row;
        const char* symbol;
    };
    static std::vector<std::string> layout(int rows, const std::vector<Put>& cells) {
        // Each cell is a string, not a char, because a symbol such as the boss's takes several
        // bytes in UTF-8.
        std::vector<std::vector<std::string>> grid(rows, std::vector<std::string>(6, "."));
        for (const auto& c : cells) grid[rows - 1 - c.row][c.column] = c.symbol;
        std::vector<std::string> text;
        for (const auto& line : grid) {
            std::string joined;
            for (const auto& s : line) joined += s;
            text.push_back(joined);
        }
        return text;
    }

    // A saved unit of a resumed battle, as the mission data makes it.
    static std::shared_ptr<Monster> saved(const std::string& symbol, const std::string& name, int column, int row,
                                          int health = 0) {
        auto unit = MonsterFactory::getInstance().create(symbol);
        unit->setInstanceName(name);
        unit->setLocX(column);
        unit->setLocY(row);
        // A health of 0 means "leave it": the unit then keeps what the factory gave it.
        if (health > 0) unit->health = health;
        return unit;
    }
};

}  // namespace

TEST_F(CharacterLayerTest, TheRowsInReachLoadAndEachAdvanceBringsTheNext) {
    std::vector<Put> cells;
    // The column wraps after six rows, so row 9 holds its snake in column 3, named Snake3_9.
    for (int row = 0; row < 12; ++row) cells.push_back({row % 6, row, "s"});
    useMission(layout(12, cells));
    openBattleScreen();
    // monster_appear_row 8 from row -2: rows 0 to 8.
    std::vector<std::string> expected;
    for (int row = 0; row <= 8; ++row) expected.push_back("Snake" + std::to_string(row % 6) + "_" + std::to_string(row));
    EXPECT_EQ(names(BattleState::monsters), expected);
    // Counted over the whole layout, not over the nine units loaded so far; otherwise the battle
    // could be won before the upper rows appear.
    EXPECT_EQ(BattleState::monsterCount, 12);
    advance();
    EXPECT_EQ(UserData::currentGridRow, -1);
    ASSERT_EQ(BattleState::monsters.size(), 10);
    EXPECT_EQ(names(BattleState::monsters).back(), "Snake3_9");
    // Each unit stands on its layout cell.
    auto ninth = BattleState::monsters.get("Snake3_9");
    EXPECT_EQ(ninth->locX(), 3);
    EXPECT_EQ(ninth->locY(), 9);
    EXPECT_EQ(ninth->x(), 3 * 95 + 33);
    // A unit's y is (9 - rows above the bottom row) * 96. Row 9 is ten above bottom row -1, so y
    // is -96: new units load above the top edge and slide in.
    EXPECT_EQ(ninth->y(), (9 - (9 + 1)) * 96);
    EXPECT_EQ(layer()->getChildByName("Snake3_9"), ninth);
}

TEST_F(CharacterLayerTest, BarriersKeepToTheirOwnMapAndDoNotCountAsMonsters) {
    // Three monsters and three barriers, mixed within the rows, so the split must go by symbol and
    // not by position.
    useMission(layout(3, {{0, 0, "s"}, {1, 0, "n"}, {2, 1, "W"}, {3, 1, "|"}, {4, 2, "#"}, {5, 2, "t"}}));
    openBattleScreen();
    EXPECT_EQ(names(BattleState::monsters), (std::vector<std::string>{"Snake0_0", "Wolf2_1", "Tiger5_2"}));
    EXPECT_EQ(names(BattleState::barriers), (std::vector<std::string>{"Rock1_0", "Tree3_1", "Grass4_2"}));
    // Barriers have to stay out of this number because the game-over check compares it with the
    // kills.
    EXPECT_EQ(BattleState::monsterCount, 3);
    EXPECT_EQ(layer()->monsterCount, 3);
}

TEST_F(CharacterLayerTest, TheMissionsMonsterParametersScaleEachUnitByTheMissionsDifficulty) {
    // One factor is text and the other a number; both forms have to be read.
    SystemData::systemDataModel->mission = Json{{"elite", "1.5"}, {"hero", 2}};
    const struct {
        const char* name;
        const char* type;
        const char* params;
        int health;
        int damage;
        int level;
    } cases[] = {
        // A Snake of the table: 320 health, 60 damage.
        {"normal, half strength", "normal", R"([{"s":"all","p":0.5,"l":3}])", 160, 30, 3},
        {"elite: times the elite factor", "elite", R"([{"s":"all","p":0.5,"l":3}])", 240, 45, 3},
        {"hero: times the hero factor", "hero", R"([{"s":"all","p":0.5,"l":4}])", 320, 60, 4},
        {"the last matching entry wins", "normal", R"([{"s":"s","p":3,"l":5},{"s":"all","p":0.25,"l":2}])", 80, 15, 2},
        {"an entry of another symbol leaves the table values", "normal", R"([{"s":"W","p":3,"l":5}])", 320, 60, 1},
    };
    for (const auto& c : cases) {
        auto mission = useMission(layout(2, {{2, 1, "s"}}), "plain", c.type);
        // Set before the screen opens, because units are scaled as they load.
        mission->monster_param = Json::parse(c.params);
        openBattleScreen();
        auto snake = BattleState::monsters.get("Snake2_1");
        ASSERT_TRUE(snake) << c.name;
        EXPECT_EQ(snake->healthMax, c.health) << c.name;
        EXPECT_EQ(snake->health, c.health) << c.name;
        EXPECT_EQ(snake->damage, c.damage) << c.name;
        EXPECT_EQ(snake->level, c.level) << c.name;
    }
}

TEST_F(CharacterLayerTest, UnitsThatFallBelowTheViewLeaveItAndMonstersCountAsKills) {
    useMission(layout(4, {{0, 0, "s"}, {1, 0, "n"}, {2, 1, "W"}}));
    openBattleScreen();
    auto snake = BattleState::monsters.get("Snake0_0");
    advance();
    // Two advances lift the bottom row from -2 to 0.
    advance();
    // Row 0 is the bottom row of the view now.
    EXPECT_EQ(BattleState::monsters.size(), 2);
    // Long enough for the slide to finish, so y can be compared with the cell: (9 - 0) * 96.
    runSeconds(0.45);
    EXPECT_EQ(snake->y(), 9 * 96);
    advance();
    // A monster that slips past still counts as a kill. Without that the kills could never reach
    // monsterCount and the mission could not be won by clearing it. The rock leaves at the same
    // time and adds nothing.
    EXPECT_EQ(BattleState::killNum, 1);
    EXPECT_EQ(BattleState::dieMonsters, std::vector<std::string>{"Snake0_0"});
    EXPECT_EQ(BattleState::dieBarrier, std::vector<std::string>{"Rock1_0"});
    EXPECT_EQ(names(BattleState::monsters), std::vector<std::string>{"Wolf2_1"});
    EXPECT_TRUE(BattleState::barriers.isEmpty());
    EXPECT_EQ(layer()->getChildByName("Snake0_0"), nullptr);
}

TEST_F(CharacterLayerTest, ABossOfTheFirstRowsCountsDownFromItsLoadAndDropsInAtAppearRowMinusTwo) {
    useMission(layout(10, {{2, 7, "塔"}, {0, 3, "s"}}));
    openBattleScreen();
    auto boss = layer()->boss;
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->name, "TuoDaPop2_7");
    EXPECT_FALSE(boss->visible());
    // Loading sets the countdown to 1, so five advances bring it to 6.
    EXPECT_EQ(BattleState::bossSetp, 1);
    // Counted up at every advance; the fifth reaches 8 - 2.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(advance()) << i;
        EXPECT_EQ(BattleState::bossSetp, 1 + i);
    }
    EXPECT_TRUE(advance());
    // A boss never moves forward.
    EXPECT_EQ(boss->locY(), 7);
    EXPECT_FALSE(boss->visible());
    EXPECT_DOUBLE_EQ(layer()->enterBoss(), 1.1);
    EXPECT_TRUE(boss->visible());
    // The drop starts above the screen and ends at y 288, six rows above the bottom. That height
    // is fixed: by its layout row the boss would stand at (9 - (7 - 3)) * 96 = 480.
    EXPECT_EQ(boss->y(), -288);
    runSeconds(0.6);
    EXPECT_GT(boss->y(), -288);
    // The margin of 11 leaves room for a small overshoot before the boss settles.
    EXPECT_LT(boss->y(), 288 + 11);
    // 1.15 s in all, just past the 1.1 s that enterBoss returned.
    runSeconds(0.55);
    EXPECT_EQ(boss->y(), 288);
    EXPECT_EQ(boss->x(), 2 * 95 + 33);
}

TEST_F(CharacterLayerTest, ABossLoadedByAnAdvanceEntersAppearRowMinusFourAdvancesLaterSixRowsUp) {
    useMission(layout(14, {{2, 12, "塔"}, {0, 1, "s"}}));
    openBattleScreen();
    EXPECT_EQ(layer()->boss, nullptr);
    EXPECT_EQ(BattleState::bossSetp, 0);
    // These bring the bottom row to 1, which reaches row 11, one short of the boss.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(advance());
    EXPECT_EQ(BattleState::bossSetp, 0);
    // The advance that loads row 12 counts too.
    EXPECT_FALSE(advance());
    ASSERT_TRUE(layer()->boss);
    // 1 from the load and 1 from the countdown that runs in the same advance.
    EXPECT_EQ(BattleState::bossSetp, 2);
    // Counts the advances that were not yet due; the limit of 10 keeps a countdown that never ends
    // from hanging the test.
    int later = 0;
    while (!advance()) ASSERT_LT(++later, 10);
    // The advance that was due is the one added here: from 2 to 6 takes four. The bottom row is 6
    // by then, which leaves the boss in row 12 exactly six rows up.
    EXPECT_EQ(later + 1, 8 - 4);
    EXPECT_EQ(layer()->boss->locY() - UserData::currentGridRow, 6);
    layer()->enterBoss();
    runSeconds(1.15);
    EXPECT_EQ(layer()->boss->y(), 288);
}

TEST_F(CharacterLayerTest, TwoBlackWhitesOfOneBatchNeverShareAColumnAndFireFirst) {
    // Many seeds: whatever column the first draws, the second steps past it.
    for (std::uint64_t s = 1; s <= 40; ++s) {
        seed(s);
        useMission(layout(3, {{0, 2, "f"}, {5, 2, "f"}, {3, 1, "s"}}));
        openBattleScreen();
        const auto& columns = layer()->blackWhtieXs;
        // Exactly two for every seed, which also shows that the list starts empty with each new
        // screen.
        ASSERT_EQ(columns.size(), 2u) << s;
        EXPECT_NE(columns[0], columns[1]) << s;
        // The first draw has to leave out column 5, so that a second unit drawing the same column
        // can step one to the right and still be on the board.
        EXPECT_LE(columns[0], 4) << s;
        EXPECT_EQ(layer()->initFiers.size(), 2u) << s;
        // Named after the layout cell, standing in the drawn column.
        auto first = BattleState::monsters.get("BlackWhite0_2");
        ASSERT_TRUE(first) << s;
        EXPECT_EQ(first->locX(), columns[0]) << s;
        // The queue empties when they fire; the answer is the last one's shot time.
        EXPECT_DOUBLE_EQ(layer()->initFire(), first->getShootDuration()) << s;
        EXPECT_TRUE(layer()->initFiers.empty()) << s;
    }
}

TEST_F(CharacterLayerTest, AResumedBattleRestoresItsHeroesWithTheirLocksAndItsSavedUnits) {
    // The resumed position must be in place before the screen opens, as beginScreen keeps it when
    // isGoOnBattle is set.
    UserData::currentGridRow = 3;
    BattleState::isGoOnBattle = true;
    teamHero("TangMonk", 1, 1);
    teamHero("SonGoku", 2, 1);
    BattleState::battleHeros = Json::array({
        Json{{"u_id", "u0"}, {"name", "TangMonk1_1"}, {"health", 60}, {"damage", 44}, {"x", 1}, {"y", 5},
             {"freezed_type", "ice"}, {"hypnotized", 0}},
        Json{{"u_id", "u1"}, {"name", "SonGoku2_1"}, {"health", 90}, {"damage", 50}, {"x", 3}, {"y", 6},
             {"freezed_type", ""}, {"hypnotized", 2}},
        // No longer a member of the team.
        Json{{"u_id", "u9"}, {"name", "WhiteHorse0_1"}, {"health", 90}, {"damage", 50}, {"x", 0}, {"y", 5}},
    });
    useMission(layout(8, {{1, 3, "s"}, {4, 6, "W"}}));
    // The key is the layout cell the unit came from, while the unit itself has since moved up to
    // row 4. Keying by origin is what lets the loader match saved units with the layout.
    BattleState::lastBattleMonsters.put("1_3", saved("s", "Snake1_3", 1, 4, 120));
    openBattleScreen();

    EXPECT_EQ(names(BattleState::heros), (std::vector<std::string>{"TangMonk1_1", "SonGoku2_1"}));
    auto monk = BattleState::heros.get("TangMonk1_1");
    EXPECT_EQ(monk->health, 60);
    EXPECT_EQ(monk->damage, 44);
    EXPECT_EQ(monk->locX(), 1);
    // Two rows above bottom row 3, so y is 7 * 96 = 672.
    EXPECT_EQ(monk->y(), (9 - (5 - 3)) * 96);
    auto* hold = SkillUnlockManager::lockCharacters.find("TangMonk1_1");
    ASSERT_TRUE(hold);
    // The lock entry is one higher than the turns shown on the hero: 3 against a lockTime of 2
    // here, and 3 against an HYPTime of 2 for the hypnotized hero below.
    EXPECT_EQ((*hold)->hold, 3);
    EXPECT_EQ(monk->lockTime, 2);
    EXPECT_FALSE(monk->HYP);
    auto goku = BattleState::heros.get("SonGoku2_1");
    auto* hypnosis = SkillUnlockManager::lockCharacters.find("SonGoku2_1");
    ASSERT_TRUE(hypnosis);
    EXPECT_EQ((*hypnosis)->hyp, 3);
    // An empty freezed_type must not create a hold next to the hypnosis.
    EXPECT_EQ((*hypnosis)->hold, 0);
    EXPECT_TRUE(goku->HYP);
    EXPECT_EQ(goku->HYPTime, 2);
    EXPECT_GT(goku->trnTyp, 0);
    // Only the saved units: the Wolf's cell was not saved, so it was killed.
    EXPECT_EQ(names(BattleState::monsters), std::vector<std::string>{"Snake1_3"});
    auto snake = BattleState::monsters.get("Snake1_3");
    EXPECT_EQ(snake->health, 120);
    EXPECT_EQ(snake->locY(), 4);
    EXPECT_EQ(BattleState::monsterCount, 2);
    // Worked out as the layout's monsters minus the saved ones: 2 - 1.
    EXPECT_EQ(BattleState::killNum, 1);
}

// With the boss seven or more rows above the bottom, the countdown resumes at 8 + 3 minus that
// distance: 3 for eight rows, 4 for seven. From six rows down the boss stands there already, the
// countdown is put at 5 and the advance is turned off.
TEST_F(CharacterLayerTest, AResumedBossFarAboveCountsOnAndOneNearStandsInViewWithAdvanceGrey) {
    const struct {
        const char* name;
        int bossRow;
        bool shown;
        int bossSetp;
        bool greyAtOnce;
    } cases[] = {
        {"eight rows above the bottom", 11, false, 8 + 3 - 8, false},
        {"seven rows above the bottom", 10, false, 8 + 3 - 7, false},
        {"six rows above the bottom", 9, true, 8 - 3, true},
        {"in the middle of the view", 7, true, 8 - 3, true},
    };
    for (const auto& c : cases) {
        recordEngine();
        // Row and flag are set again for each case, before its screen opens.
        UserData::currentGridRow = 3;
        BattleState::isGoOnBattle = true;
        useMission(layout(14, {{2, c.bossRow, "塔"}}));
        const std::string key = "2_" + std::to_string(c.bossRow);
        // Opening a battle doesn't empty the saved units, so the last case's boss would otherwise
        // stay in the map under a cell this layout leaves blank.
        BattleState::lastBattleMonsters.clear();
        BattleState::lastBattleMonsters.put(key, saved("塔", "TuoDaPop" + key, 2, c.bossRow));
        openBattleScreen();
        auto boss = layer()->boss;
        ASSERT_TRUE(boss) << c.name;
        EXPECT_EQ(boss->visible(), c.shown) << c.name;
        EXPECT_EQ(BattleState::bossSetp, c.bossSetp) << c.name;
        // The advance control is judged by the call the engine received, not by how it looks.
        const bool grey = std::find(engineCalls().begin(), engineCalls().end(), "disForward") != engineCalls().end();
        EXPECT_EQ(grey, c.greyAtOnce) << c.name;
    }
}

TEST_F(CharacterLayerTest, AResumedBattleRecountsItsKillsFromTheLayout) {
    UserData::currentGridRow = 0;
    BattleState::isGoOnBattle = true;
    std::vector<Put> cells;
    // Six snakes fill row 0 and four more stand in row 1.
    for (int i = 0; i < 10; ++i) cells.push_back({i % 6, i / 6, "s"});
    cells.push_back({5, 3, "n"});
    useMission(layout(5, cells));
    // Three of the ten monsters were saved, and the rock.
    for (const auto& key : {"0_0", "3_0", "2_1"}) BattleState::lastBattleMonsters.put(key, saved("s", std::string("Snake") + key, key[0] - '0', key[2] - '0'));
    // Saved, but not a monster: if it were counted as a survivor the recount would give 6 kills
    // instead of 7.
    BattleState::lastBattleMonsters.put("5_3", saved("n", "Rock5_3", 5, 3));
    openBattleScreen();
    EXPECT_EQ(BattleState::monsterCount, 10);
    EXPECT_EQ(BattleState::killNum, 7);
    // The kill bar starts from the recount.
    auto board = BattleState::scoreboard.lock();
    ASSERT_TRUE(board);
    // 7 of 10 kills, in percent.
    EXPECT_EQ(board->progress(), 70);
    // One more frame must not restart the bar from 0 or move it.
    runFrames(1);
    EXPECT_EQ(board->progress(), 70);
}

TEST_F(CharacterLayerTest, AFightPlacesBothSidesFromItsAnswerAndSkipsCodesWithoutAPrototype) {
    loadTables();
    HeroData::setPubData();
    MainData::gStatus = R::STATE_SCREEN_PVP;
    const auto row = [](const char* code, int x, int y, int id) {
        return Json{{"code", code}, {"level", 12}, {"level_type", 3}, {"health_max", 900}, {"id", id},
                    {"u_id", std::to_string(id)}, {"x", x}, {"y", y}};
    };
    // Each side has one known and one unknown code, so a skipped entry must not stop the ones
    // around it from being placed.
    UserData::societyBattleData = Json{
        {"attacker", Json::array({row("SonGoku", 2, 1, 11), row("NoSuchHero", 3, 1, 12)})},
        {"defender", Json::array({row("TangMonk", 2, 8, 21), row("Nobody", 1, 8, 22)})},
        {"items", Json::array()},
    };
    openBattleScreen();
    EXPECT_EQ(names(BattleState::heros), std::vector<std::string>{"SonGoku2_1"});
    EXPECT_EQ(names(BattleState::monsters), std::vector<std::string>{"TangMonk2_8"});
    auto goku = BattleState::heros.get("SonGoku2_1");
    EXPECT_EQ(goku->level, 12);
    EXPECT_EQ(goku->level_type, 3);
    EXPECT_EQ(goku->healthMax, 900);
    EXPECT_EQ(goku->health, 900);
    EXPECT_EQ(goku->id, 11);
    EXPECT_EQ(goku->u_id, "11");
    // A fight's bottom row is 0, so row 1 gives 768 and the defender's row 8 gives 96.
    EXPECT_EQ(goku->y(), (9 - 1) * 96);
    auto monk = BattleState::monsters.get("TangMonk2_8");
    // The defender is a hero by its code, yet it goes into the monsters map as an enemy and has no
    // death sound.
    EXPECT_EQ(monk->allegiance, R::ALLEGIANCE_ENEMY);
    EXPECT_TRUE(monk->dieSound.empty());
    EXPECT_EQ(monk->y(), (9 - 8) * 96);
    // An unknown code leaves no empty unit behind in the layer either.
    EXPECT_EQ(layer()->childrens.size(), 2);
    // A fight's end is the replay's: the local check stays off.
    EXPECT_FALSE(layer()->hasInit);
    runFrames(1);
    EXPECT_FALSE(BattleState::isOver);
}

// Two monsters and two heroes, so the limits are 2 kills and 2 deaths. A win is decided before a
// loss: when both limits are reached in the same frame the battle counts as won.
TEST_F(CharacterLayerTest, TheGameOverCheckEndsTheBattleOnceAndClosesEveryDialog) {
    const struct {
        const char* name;
        int kills;
        bool bossDie;
        int deadHeroes;
        bool over;
        bool won;
    } cases[] = {
        {"nothing decided", 1, false, 1, false, false},
        {"every monster killed", 2, false, 0, true, true},
        {"more kills than monsters", 3, false, 0, true, true},
        {"the boss died", 0, true, 1, true, true},
        {"every hero dead", 1, false, 2, true, false},
        {"the last monster and the last hero together", 2, false, 2, true, true},
    };
    for (const auto& c : cases) {
        useMission(layout(3, {{1, 2, "s"}, {3, 2, "W"}}));
        openBattleScreen();
        hero("TangMonk", 1, 1);
        hero("SonGoku", 2, 1);
        Misc::showConfirmationDialog("a question");
        // The dialog needs a frame to be shown and counted.
        runFrames(1);
        ASSERT_EQ(BaseDialog::dilogNum, 1) << c.name;
        // Set after the screen has opened, because opening it returns these counters to zero.
        BattleState::killNum = c.kills;
        BattleState::bossDie = c.bossDie;
        Hero::dieNum = c.deadHeroes;
        runFrames(1);
        EXPECT_EQ(BattleState::isOver, c.over) << c.name;
        EXPECT_EQ(BattleState::isWin, c.won) << c.name;
        // Deciding the battle switches hasInit off, and that is what keeps the check from running
        // twice.
        EXPECT_EQ(layer()->hasInit, !c.over) << c.name;
        EXPECT_EQ(BaseDialog::dilogNum, c.over ? 0 : 1) << c.name;
        // The undecided case leaves its dialog open; it would raise the next case's count to 2.
        BaseDialog::clearAll();
        if (c.over) {
            // Once only: a later change decides nothing more.
            BattleState::isWin = !c.won;
            runFrames(1);
            EXPECT_EQ(BattleState::isWin, !c.won) << c.name;
        }
    }
}

// With no monsters the count is 0, and 0 kills already meet it. The check runs in the frame
// update, so nothing is decided while the screen is opening.
TEST_F(CharacterLayerTest, AMissionWithoutMonstersIsWonInTheFirstFrame) {
    useMission(layout(2, {{1, 1, "n"}}));
    openBattleScreen();
    hero("TangMonk", 1, 1);
    EXPECT_FALSE(BattleState::isOver);
    runFrames(1);
    EXPECT_TRUE(BattleState::isOver);
    EXPECT_TRUE(BattleState::isWin);
}

TEST_F(CharacterLayerTest, AfterAWinTheLivingHeroesMarchOffInTurnAndTheWinShowsWhenTheLastHasGone) {
    useMission(layout(2, {{1, 1, "s"}}));
    openBattleScreen();
    runSeconds(0.6);  // past the (empty) entrance
    auto a = hero("TangMonk", 0, 2);
    auto b = hero("SonGoku", 2, 1);
    auto c = hero("WhiteHorse", 1, 1);
    auto d = hero("MonkSha", 3, 1);
    auto dead = hero("ZhuBajie", 4, 1);
    // A dead hero takes part in the ordering but must stay where it fell.
    dead->isDie = true;
    dead->z = -1;
    d->HYP = true;
    const int deadX = dead->x(), deadY = dead->y();
    layer()->heroOut();
    // Leaving order: rows from the top, the columns 2, 1, 3, 0, 4, 5 within a row; walked backwards.
    const std::vector<std::shared_ptr<Hero>> order = {dead, d, c, b, a};
    // Hypnosis ends at once, before the march.
    EXPECT_FALSE(d->HYP);
    runSeconds(2.15);
    // The win has to wait for the last hero: not yet at 2.15 s, shown by 2.25 s.
    EXPECT_FALSE(BattleState::isWin);
    runSeconds(0.1);
    EXPECT_TRUE(BattleState::isWin);
    EXPECT_EQ(playedSounds().back(), "pk_win");
    // Heroes stop one above the other, 124.8 apart by index: d at -48 - 124.8, cut to -172, and a
    // at -48 - 499.2, cut to -547. The index counts the dead hero's slot too.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i]->y(), static_cast<int>(-48 - static_cast<double>(i) * 124.8f)) << order[i]->name;
    runSeconds(1.2);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i]->x(), 273) << order[i]->name;
    EXPECT_EQ(dead->x(), deadX);
    EXPECT_EQ(dead->y(), deadY);
}

TEST_F(CharacterLayerTest, AWinWithNoHeroLeftToMarchOffShowsAtOnce) {
    useMission(layout(2, {{1, 1, "s"}}));
    openBattleScreen();
    auto fallen = hero("TangMonk", 1, 1);
    fallen->isDie = true;
    layer()->heroOut();
    // No frame runs in between: with nobody to wait for, heroOut itself has to show the win.
    EXPECT_TRUE(BattleState::isWin);
    EXPECT_EQ(playedSounds().back(), "pk_win");
}

TEST_F(CharacterLayerTest, AHeroLetsTheViewAdvanceUnlessItIsStuckInTheLowestRow) {
    // The view's bottom row is -2: heroes stand from row -1 up.
    const struct {
        const char* name;
        int row;
        bool held;
        bool dead;
        const char* ahead;  // "monster", "barrier", "stuck hero", ""
        // The hero's own flag after the check, as opposed to `lets`, which is what checkForward
        // returns. They differ higher up: a blocked hero can't step but doesn't hold the view
        // back.
        bool canMove;
        bool lets;
    } cases[] = {
        {"free", -1, false, false, "", true, true},
        {"a monster ahead in the lowest row", -1, false, false, "monster", false, false},
        {"a barrier ahead in the lowest row", -1, false, false, "barrier", false, false},
        {"held in the lowest row", -1, true, false, "", false, false},
        {"a monster ahead higher up: it slides down with the view", 0, false, false, "monster", false, true},
        {"behind a stuck hero in the lowest row", -1, false, false, "stuck hero", false, false},
        {"dead", -1, false, true, "monster", true, true},
    };
    useMission(layout(2, {}));
    openBattleScreen();
    for (const auto& c : cases) {
        // All cases use the same column, so units of the last case would block this one.
        clearUnits();
        auto h = hero("TangMonk", 2, c.row);
        h->hasLock = c.held;
        h->isDie = c.dead;
        std::shared_ptr<Hero> before;
        const std::string ahead = c.ahead;
        if (ahead == "monster") monster("Snake", 2, c.row + 1);
        if (ahead == "barrier") barrier("Rock", 2, c.row + 1);
        if (ahead == "stuck hero") {
            before = hero("SonGoku", 2, c.row + 1);
            before->canMove = false;
        }
        // The argument is the hero directly ahead, null when there is none.
        EXPECT_EQ(h->checkForward(before.get()), c.lets) << c.name;
        // A dead hero is let through without a look at its flag.
        if (!c.dead) {
            EXPECT_EQ(h->canMove, c.canMove) << c.name;
        }
    }
}

TEST_F(CharacterLayerTest, TheServerDrivenAdvanceAsksTheHeroesInTheOrderOfTheirYReadAsText) {
    useMission(layout(2, {}));
    openBattleScreen();
    // y 672 reads before y 768: the hero ahead, stuck by a monster, is asked first, so the one
    // behind it in the lowest row is refused.
    auto behind = hero("TangMonk", 2, -1);
    // Row 0 is two above bottom row -2, giving y 672; the hero in row -1 gets 768. Text and number
    // order agree here because both have three digits; as text, "96" would come after "864".
    auto ahead = hero("SonGoku", 2, 0);
    monster("Snake", 2, 1);
    EXPECT_FALSE(layer()->checkForward());
    EXPECT_FALSE(ahead->canMove);
    EXPECT_FALSE(behind->canMove);
    clearUnits();
    hero("TangMonk", 2, -1);
    hero("SonGoku", 3, 0);
    // The heroes stand in different columns with nothing ahead, so neither blocks the other.
    EXPECT_TRUE(layer()->checkForward());
}

TEST_F(CharacterLayerTest, TheServerDrivenForwardGivesTheListedHeroesTheirCellsAndCountsTheBossDown) {
    useMission(layout(10, {{2, 7, "塔"}}));
    openBattleScreen();
    auto listed = hero("TangMonk", 1, -1);
    auto other = hero("SonGoku", 3, 0);
    const int listedY = listed->y();
    // Raised by hand, since heroForward expects the view to have risen already.
    ++UserData::currentGridRow;
    // The pair is the hero's new column and row. The result is the time the boss's entrance takes,
    // 0 while it isn't due.
    EXPECT_DOUBLE_EQ(layer()->heroForward({{listed, {1, 0}}}), 0);
    // The listed hero takes its cell without being moved (its hop is its own); the other walks.
    EXPECT_EQ(listed->locY(), 0);
    EXPECT_EQ(listed->y(), listedY);
    EXPECT_EQ(listed->z, 0);
    EXPECT_EQ(other->z, 1);
    EXPECT_FALSE(listed->canForward);
    runSeconds(0.45);
    EXPECT_EQ(other->y(), (9 - (0 - (-1))) * 96);
    EXPECT_EQ(BattleState::bossSetp, 2);
    // The countdown goes from 2 to 5 although the row doesn't rise: it counts calls, not rows.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(layer()->heroForward({}), 0);
    // The count reaches 8 - 2 = 6, so this call brings the boss in by itself and returns the
    // length of its drop.
    EXPECT_DOUBLE_EQ(layer()->heroForward({}), 1.1);
    EXPECT_EQ(engineCalls().back(), "disForward");
    EXPECT_TRUE(layer()->boss->visible());
    // Every hero back on its cell at once.
    other->setY(5);
    layer()->resetHeroPosition();
    EXPECT_EQ(other->y(), (9 - (0 - (-1))) * 96);
}
