/*
 * Checks the grid half of Misc: turning attack patterns into cell offsets, measuring distances and
 * neighbours, ordering units for drawing and leaving, drawing the two boards, and finding who
 * stands on a cell. Functions that work from their arguments alone are fed tables of cases, and
 * the loop streams the failing case into the message. The lookup tests run on BattleTestEnv
 * instead, because they place units in the BattleState maps that Misc searches. Static state such
 * as UserData::currentGridRow or ChallengeData::heros is set inside the test that relies on it,
 * before the calls that read it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/ChallengeData.h"
#include "data/UserData.h"
#include "engine/Quad.h"
#include "engine/QuadBatch.h"
#include "engine/Sprite.h"
#include "manager/AttackRangeData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "support/UiTestEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/character/monsters/Monster.h"

namespace {

using Cells = std::vector<Cell>;

// The two empty subclasses give each group its own suite name: googletest names a suite after its
// fixture class, and one suite cannot mix fixtures.
class MiscGridTest : public testing_support::UiTestEnv {};
class MiscGridLookupTest : public testing_support::BattleTestEnv {};

// Nine characters, one for each column of a pattern line. The dot has no meaning of its own, since
// the parser passes over whatever is not an upper-case X.
const char* const kEmpty = ".........";

// The separator goes in only once the text has something in it, so the first row must not be
// empty: lines({"", "X"}) would give "X" and not a blank line followed by it.
std::string lines(std::initializer_list<const char*> rows, const char* sep = "\r\n") {
    std::string text;
    for (const char* r : rows) {
        if (!text.empty()) text += sep;
        text += r;
    }
    return text;
}

// Nine lines, all empty but line `at`.
std::string oneLine(int at, const char* line) {
    std::string text;
    for (int r = 0; r < 9; ++r) {
        if (r > 0) text += "\r\n";
        text += r == at ? line : kEmpty;
    }
    return text;
}

// Sets just the fields that the ordering and vacancy checks need. The unit is not put into
// BattleState, so the position and name lookups cannot find it.
std::shared_ptr<Monster> unitAt(int column, int row, int z = 0, int killNum = 0) {
    auto u = std::make_shared<Monster>();
    u->loc = {column, row};
    u->z = z;
    u->killNum = killNum;
    return u;
}

}  // namespace

// A mark at character c of line r becomes {c - 4, 4 - r}: text runs downward while rows count
// upward. The first character of the ninth line is therefore {0 - 4, 4 - 8} = {-4, -4}. The
// expected lists are compared element by element, so the reading order is part of what is fixed
// here.
TEST_F(MiscGridTest, PatternCharactersBecomeOffsetsFromTheCentre) {
    struct Case {
        const char* what;
        std::string pattern;
        Cells offsets;
    };
    const Case cases[] = {
        {"the centre", oneLine(4, "....X...."), {{0, 0}}},
        {"character 4 of the first line", oneLine(0, "....X...."), {{0, 4}}},
        {"character 0 of the ninth line", oneLine(8, "X........"), {{-4, -4}}},
        {"the corners", lines({"X.......X", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "X.......X"}),
         {{-4, 4}, {4, 4}, {-4, -4}, {4, -4}}},
        {"reading order, line by line", lines({"X.......X", "X........", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}),
         {{-4, 4}, {4, 4}, {-4, 3}}},
        {"only an upper-case X marks", oneLine(4, "xOX#X.X.o"), {{-2, 0}, {0, 0}, {2, 0}}},
        {"a tenth character and a tenth line are outside",
         lines({"XXXXXXXXXX", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, "X"}),
         {{-4, 4}, {-3, 4}, {-2, 4}, {-1, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
        {"plain line breaks, as the table file gives them", lines({kEmpty, kEmpty, kEmpty, "...X.X...", kEmpty}, "\n"),
         {{-1, 1}, {1, 1}}},
        {"fewer lines are the top ones", lines({kEmpty, "....X...."}), {{0, 3}}},
        {"no text", "", {}},
        {"undefined", "undefined", {}},
        {"empty lines", "\r\n\r\n", {}},
    };
    for (const auto& c : cases) {
        // Both entry points must give the same list for the same text, including an empty list for
        // text without marks.
        EXPECT_EQ(Misc::parsePosition(c.pattern), c.offsets) << c.what;
        EXPECT_EQ(Misc::getAttackRange(c.pattern), c.offsets) << c.what;
    }
    // setRange takes lines that are already split. The fifth line is the centre row, so y is 0,
    // and the marks at characters 0, 4 and 8 give -4, 0 and 4; the tenth character falls outside
    // the nine columns and is dropped.
    EXPECT_EQ(Misc::setRange({kEmpty, kEmpty, kEmpty, kEmpty, "X...X...XX"}), (Cells{{-4, 0}, {0, 0}, {4, 0}}));
}

// attackPos is a pointer, so the comparisons below are about which list is held, not whether the
// contents match. Heroes of one code and quality point into the static table, and a change to the
// list shows in all of them.
TEST_F(MiscGridTest, HeroesOfOneCodeAndQualityShareTheTablesOffsetList) {
    Hero a, b, c;
    // Code and level_type together choose the list, so both are set before getAttackRangeData is
    // called.
    for (Hero* h : {&a, &b, &c}) h->code = "Avalokitesvara";
    a.level_type = b.level_type = 4;
    c.level_type = 3;
    for (Hero* h : {&a, &b, &c}) Misc::getAttackRangeData(*h);
    // Stops the test if the list is missing cells, because front() is called on it further down.
    ASSERT_EQ(a.attackPos->size(), 12u);
    EXPECT_EQ(a.attackPos, b.attackPos) << "one list";
    EXPECT_NE(a.attackPos, c.attackPos);

    // Reordering the list of one reorders it for the other.
    auto& list = *AttackRangeData::attackRange->at("Avalokitesvara")->heroLevelUpDatas[3].attacks_range;
    // The list index is the quality minus one, so entry 3 serves the heroes of quality 4. The cell
    // is copied, because a reference to the back would show a different cell after the reversal.
    const Cell last = list.back();
    std::reverse(list.begin(), list.end());
    EXPECT_EQ(a.attackPos->front(), last);
    EXPECT_EQ(b.attackPos->front(), last);
}

TEST_F(MiscGridTest, Distances) {
    struct Case {
        engine::Point a, b;
        double distance;
    };
    // For points, each coordinate difference is cut toward zero before the root is taken. From 0.5
    // to 1.4 the difference is 0.9, which becomes 0, although cutting the coordinates first would
    // give 1. The -1.9 row gives 1 and not 2, which rules out rounding down. The root itself keeps
    // its fraction, as the last row shows.
    const Case cases[] = {
        {{0, 0}, {1.9f, 0}, 1},       {{0, 0}, {-1.9f, 0}, 1},     {{0, 0}, {3, 4}, 5},
        {{0.5f, 0.5f}, {1.4f, 1.4f}, 0}, {{100, 100}, {196, 100}, 96}, {{0, 0}, {1, 1}, std::sqrt(2.0)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Misc::distance(c.a, c.b), c.distance) << c.b.x << "," << c.b.y;
    // Cells are whole numbers, so nothing is cut: 3 and 4 apart gives 5. getSpeed is the length of
    // the vector, so the sign of a part has no effect.
    EXPECT_DOUBLE_EQ(Misc::distance(Cell{1, 1}, Cell{4, 5}), 5);
    EXPECT_DOUBLE_EQ(Misc::getSpeed(3, -4), 5);
}

TEST_F(MiscGridTest, NeighboursDirectionsAndTheField) {
    struct Adjacent {
        Cell b;
        bool eight, four;
    };
    const Adjacent adjacent[] = {
        {{3, 3}, true, true}, {{3, 4}, true, true}, {{4, 4}, true, false}, {{2, 2}, true, false},
        {{5, 3}, false, false}, {{4, 5}, false, false},
    };
    // A cell counts as adjacent to itself under both rules. The default takes in the diagonals,
    // and passing 4 leaves only the cells that share a row or column, so {4, 4} beside {3, 3}
    // passes the first check and fails the second.
    for (const auto& c : adjacent) {
        EXPECT_EQ(Misc::isAdjacentTo({3, 3}, c.b), c.eight) << c.b.x << "," << c.b.y;
        EXPECT_EQ(Misc::isAdjacentTo({3, 3}, c.b, 4), c.four) << c.b.x << "," << c.b.y;
    }

    struct Direction {
        Cell to;
        std::string_view command;
        bool is;
    };
    // The start is {2, 2} throughout. A direction holds for exactly one step along its own axis:
    // forward is row + 1, right is column + 1, left is column - 1. Two steps, a diagonal or the
    // opposite way fails, and hold matches no step.
    const Direction directions[] = {
        {{2, 3}, R::ACTION_TYPE_FORWARD, true}, {{2, 4}, R::ACTION_TYPE_FORWARD, false},
        {{3, 3}, R::ACTION_TYPE_FORWARD, false}, {{2, 1}, R::ACTION_TYPE_FORWARD, false},
        {{3, 2}, R::ACTION_TYPE_RIGHT, true},   {{1, 2}, R::ACTION_TYPE_RIGHT, false},
        {{1, 2}, R::ACTION_TYPE_LEFT, true},    {{1, 3}, R::ACTION_TYPE_LEFT, false},
        {{2, 3}, R::ACTION_TYPE_HOLD, false},
    };
    for (const auto& c : directions) EXPECT_EQ(Misc::isDirection({2, 2}, c.to, c.command), c.is) << c.command;

    // currentGridRow is the lowest row of the field, so it must be set before the checks. With -2
    // the field is columns 0 to 5 and rows -2 to 7, ends included.
    UserData::currentGridRow = -2;
    EXPECT_TRUE(Misc::isInPlayfield(0, -2));
    EXPECT_TRUE(Misc::isInPlayfield(5, 7));
    EXPECT_FALSE(Misc::isInPlayfield(6, 0));
    EXPECT_FALSE(Misc::isInPlayfield(-1, 0));
    EXPECT_FALSE(Misc::isInPlayfield(0, -3));
    EXPECT_FALSE(Misc::isInPlayfield(0, 8));

    // The hit area is a square, 32 pixels each way with the edge included. The first point is 32
    // off on both axes, about 45 in a straight line, and still hits; 33 on a single axis misses.
    EXPECT_TRUE(Misc::testHit({100, 100}, {132, 68}));
    EXPECT_FALSE(Misc::testHit({100, 100}, {133, 100}));
    EXPECT_FALSE(Misc::testHit({100, 100}, {100, 67}));
}

TEST_F(MiscGridTest, AVacancyIsACellNoObjectStandsOn) {
    setDebug(true);
    auto a = unitAt(1, 2);
    a->name = "Snake1_2";
    auto b = unitAt(3, 4);
    b->name = "Wolf3_4";
    // The null entry must be skipped without being read, and it stands before b so that the search
    // has to pass it to reach {3, 4}.
    const std::vector<std::shared_ptr<Monster>> units{a, nullptr, b};
    // {2, 2} shares its row with a and its column with nobody, so a match on the row alone is not
    // enough to make a cell taken.
    EXPECT_TRUE(Misc::isVacancy(units, 2, 2));
    EXPECT_TRUE(Misc::isVacancy(std::vector<std::shared_ptr<Monster>>{}, 3, 4));
    // Read before the occupied cell is asked for, so that finding the name afterwards proves that
    // call wrote it.
    EXPECT_EQ(consoleText().find("Wolf3_4"), std::string::npos);
    EXPECT_FALSE(Misc::isVacancy(units, 3, 4));
    EXPECT_NE(consoleText().find("Wolf3_4"), std::string::npos) << "the console names who stands there";
}

TEST_F(MiscGridTest, RaceRestraint) {
    struct Case {
        std::string_view attacker, target;
        bool restrains;
    };
    // God restrains monster, monster restrains human and human restrains god, in one direction
    // only. A race does not restrain itself, and the beastkind and barrier rows lie outside the
    // circle.
    const Case cases[] = {
        {R::RACE_GOD, R::RACE_MONSTER, true},      {R::RACE_MONSTER, R::RACE_HUMAN, true},
        {R::RACE_HUMAN, R::RACE_GOD, true},        {R::RACE_MONSTER, R::RACE_GOD, false},
        {R::RACE_HUMAN, R::RACE_MONSTER, false},   {R::RACE_GOD, R::RACE_HUMAN, false},
        {R::RACE_GOD, R::RACE_GOD, false},         {R::RACE_BEASTKIND, R::RACE_HUMAN, false},
        {R::RACE_GOD, R::RACE_BEASTKIND, false},   {R::RACE_HUMAN, R::RACE_BARRIER, false},
    };
    for (const auto& c : cases) {
        Monster a, t;
        a.race = std::string(c.attacker);
        t.race = std::string(c.target);
        EXPECT_EQ(Misc::checkRestraint(a, t), c.restrains) << c.attacker << " on " << c.target;
    }
}

TEST_F(MiscGridTest, DrawOrderKeysInTurn) {
    struct Case {
        const char* what;
        std::shared_ptr<Monster> a, b;
        int order;
    };
    // The keys are z, then row, then column, then killNum, and -1 means the first unit is drawn on
    // top. The rows set later keys against earlier ones: in the first, the higher row and smaller
    // column of a would put it below, yet z 1 against 0 decides.
    const Case cases[] = {
        {"moving above resting", unitAt(0, 5, 1), unitAt(5, 0, 0), -1},
        {"a dead hero below", unitAt(5, 0, -1), unitAt(0, 5, 0), 1},
        {"a lower row on top", unitAt(0, 1), unitAt(5, 2), -1},
        {"right above left", unitAt(3, 2), unitAt(4, 2), 1},
        {"more revives on top", unitAt(3, 2, 0, 2), unitAt(3, 2, 0, 1), -1},
        {"equal", unitAt(3, 2, 1, 1), unitAt(3, 2, 1, 1), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Misc::compareZ(*c.a, *c.b), c.order) << c.what;
        // Swapping the arguments must flip the sign, otherwise a sort by this comparison could
        // give a different picture for a different starting order.
        EXPECT_EQ(Misc::compareZ(*c.b, *c.a), -c.order) << c.what << ", the other way round";
    }
}

TEST_F(MiscGridTest, LeavingOrderMiddleOutwardLowestRowLast) {
    std::vector<std::shared_ptr<Monster>> row;
    // Added out of order, so that the expected result can only come from the sort.
    for (int column : {4, 0, 5, 1, 3, 2}) row.push_back(unitAt(column, 2));
    row.push_back(unitAt(1, 3));
    row.push_back(unitAt(4, 1));
    // std::sort needs a strict order, hence the test for less than zero: two equal units give 0
    // and neither goes before the other.
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return Misc::compareOut(*a, *b) < 0; });
    std::vector<Cell> order;
    for (const auto& u : row) order.push_back(u->loc);
    // Higher rows leave first. Inside row 2 the order is by distance from column 2, and of two
    // columns equally far the left one goes first: 1 before 3, 0 before 4, then 5.
    EXPECT_EQ(order, (std::vector<Cell>{{1, 3}, {2, 2}, {1, 2}, {3, 2}, {0, 2}, {4, 2}, {5, 2}, {4, 1}}));
    EXPECT_EQ(Misc::compareOut(*unitAt(2, 2), *unitAt(2, 2)), 0);
}

TEST_F(MiscGridTest, TheRangeChartsBoardIsACheckerboardOfSeventyPixelSquares) {
    auto board = Misc::drawAttackRange();
    ASSERT_NE(board, nullptr);
    // Nine by nine squares of 70 pixels give 81 quads and a side of 630.
    EXPECT_EQ(board->numQuads(), 81);
    const auto bounds = board->getBounds(nullptr);
    EXPECT_FLOAT_EQ(bounds.width, 630);
    EXPECT_FLOAT_EQ(bounds.height, 630);

    testing_support::TestStage stage;
    stage.stage().addChild(board);
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(stage.renderPixels(rgba, width, height));
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 9; ++row) {
            // Samples the middle of each square, away from its edges. Column 1, row 0 is read at
            // (105, 35); its sum is odd, so red must be 0x10. The red channel alone tells the two
            // colours apart.
            const auto p = testing_support::pixelAt(rgba, width, column * 70 + 35, row * 70 + 35);
            EXPECT_EQ(p.r, (column + row) % 2 == 0 ? 0x05 : 0x10) << column << "," << row;
        }
    }
}

TEST_F(MiscGridTest, TheFormationBoardIsFiveRowsOfSixOverlappingCells) {
    ASSERT_TRUE(useBuiltArt());
    auto board = engine::Sprite::create();
    Misc::drawGrid(board);
    ASSERT_EQ(board->numChildren(), 30);
    // Children are added row by row, six to a row: number 7 is column 1 of row 1, at (95, 95).
    // Cells are 97 wide but set 95 apart, so neighbours overlap by 2 pixels.
    for (int i = 0; i < 30; ++i) {
        const auto cell = board->getChildAt(i);
        EXPECT_EQ(cell->name(), R::UI_FORMATION_GRID);
        EXPECT_EQ(cell->x(), 95 * (i % 6)) << i;
        EXPECT_EQ(cell->y(), 95 * (i / 6)) << i;
        EXPECT_EQ(cell->width(), 97);
    }
    // A missing board must be tolerated; the call passes by returning.
    Misc::drawGrid(nullptr);
}

TEST_F(MiscGridLookupTest, WhoStandsWhere) {
    auto tang = hero("TangMonk", 1, 0);
    auto fallen = hero("Pigsy", 2, 0);
    // The hero lookup leaves out units with isDie set, unlike the monster lookup, which still
    // finds a dead one.
    fallen->isDie = true;
    auto snake = monster("Snake", 1, 3);
    auto king = boss("BullKing", 3, 5);
    auto rock = barrier("Rock", 0, 4);

    EXPECT_EQ(at(1, 0), tang);
    EXPECT_EQ(Misc::checkPosHero({2, 0}), nullptr) << "a dead hero is passed over";
    EXPECT_EQ(Misc::checkPosMonster({1, 3}), snake);
    EXPECT_EQ(Misc::checkPosHero({1, 3}), nullptr);
    // A boss covers two by two cells. Its own cell is the top left one, so from {3, 5} it reaches
    // column 4 to the right and row 4 below, and the four cells just outside that square are free.
    for (Cell c : {Cell{3, 5}, Cell{4, 5}, Cell{3, 4}, Cell{4, 4}}) EXPECT_EQ(Misc::checkPosMonster(c), king) << c.x << "," << c.y;
    for (Cell c : {Cell{2, 5}, Cell{5, 5}, Cell{3, 6}, Cell{3, 3}}) EXPECT_EQ(Misc::checkPosMonster(c), nullptr) << c.x << "," << c.y;
    EXPECT_EQ(Misc::checkPosBarrier({0, 4}), rock);
    EXPECT_EQ(Misc::checkPosMonster({0, 4}), nullptr) << "barriers are not monsters";

    // Dead and hidden monsters count, and the first placed wins.
    snake->die = true;
    snake->setVisible(false);
    auto second = place(std::make_shared<Monster>(), 1, 3);
    EXPECT_EQ(Misc::checkPosMonster({1, 3}), snake);
    // Taking the first unit out of the map shows that the second was on the cell all along, hidden
    // behind the earlier match.
    BattleState::monsters.remove(snake->name);
    EXPECT_EQ(Misc::checkPosMonster({1, 3}), second);
}

TEST_F(MiscGridLookupTest, ByNameHeroesFirstThenMonstersThenBarriers) {
    auto h = hero("Same", 0, 0);
    auto m = std::make_shared<Monster>();
    m->name = h->name;
    // The monster goes in under the hero's own name, so both maps can answer for "Same0_0" and
    // only the search order decides which one is returned.
    BattleState::monsters.put(m->name, m);
    auto rock = barrier("Rock", 0, 4);
    auto snake = monster("Snake", 1, 3);
    EXPECT_EQ(Misc::getCharacterByName("Same0_0"), h);
    EXPECT_EQ(Misc::getCharacterByName("Snake1_3"), snake);
    EXPECT_EQ(Misc::getCharacterByName("Rock0_4"), rock);
    EXPECT_EQ(Misc::getCharacterByName("Nobody"), nullptr);
    EXPECT_EQ(names(BattleState::heros), (std::vector<std::string>{"Same0_0"}));
}

TEST_F(MiscGridLookupTest, FormationBoardPiecesThatStayPutHoldTheirCell) {
    EXPECT_EQ(Misc::formationCheckPosHero({2, 3}), nullptr) << "no board shown";
    ChallengeData::heros = std::make_shared<HashMap<std::shared_ptr<Hero>>>();
    // Registers each piece in the board's map as it makes it, so the calls below build the board
    // up step by step and the answer changes between them.
    const auto piece = [](const std::string& name, Cell cell, bool canMove, bool dead = false) {
        auto h = std::make_shared<Hero>();
        h->name = name;
        h->loc = cell;
        h->canMove = canMove;
        h->isDie = dead;
        ChallengeData::heros->put(name, h);
        return h;
    };
    auto first = piece("a", {2, 3}, true);
    auto last = piece("b", {2, 3}, true);
    // Neither piece is fixed, so the search runs to the end and keeps the latest match.
    EXPECT_EQ(Misc::formationCheckPosHero({2, 3}), last) << "the last piece found";
    auto dead = piece("c", {2, 3}, false, true);
    EXPECT_EQ(Misc::formationCheckPosHero({2, 3}), dead) << "a dead piece that may not move is only found";
    auto fixed = piece("d", {2, 3}, false);
    piece("e", {2, 3}, true);
    // The search stops at d, so e, which stands on the same cell and comes after it, never
    // replaces it.
    EXPECT_EQ(Misc::formationCheckPosHero({2, 3}), fixed) << "a living piece that may not move wins at once";
    EXPECT_EQ(Misc::formationCheckPosHero({4, 3}), nullptr);
}

// The formation board and, below it, the range chart's board, in the game's built art, for a person
// to look at (build/<kind>/screenshots/grid_boards.png).
TEST_F(MiscGridTest, TheTwoBoardsForAPersonToLookAt) {
    ASSERT_TRUE(useBuiltArt());
    testing_support::TestStage stage;
    stage.stage().addChild(engine::Quad::create(640, 960, 0x24402c));
    auto formation = engine::Sprite::create();
    formation->setPosition(35, 40);
    Misc::drawGrid(formation);
    stage.stage().addChild(formation);
    auto range = Misc::drawAttackRange();
    // 630 x 0.6 is 378, and (640 - 378) / 2 is 131, which centres the board; from y 560 it ends at
    // 938, inside the 960 high backdrop.
    range->setScale(0.6f);
    range->setPosition(131, 560);
    stage.stage().addChild(range);
    ASSERT_TRUE(stage.saveScreenshot("grid_boards.png"));
}
