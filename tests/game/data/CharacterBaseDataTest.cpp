/*
 * Character records are built from table rows here, first on their own and then through whole
 * tables. The early tests turn text grids into cell offsets and single rows into records, with no
 * shared state. The later ones run against embedded XML assets and a fake HTTP layer, because the
 * hero and monster tables are static and outlive a call. There the order counts: a lookup finds
 * nothing until initCharacter has filled the tables, filled tables are not read again, and
 * resetting makes the next load read afresh.
 */
#include "data/CharacterBaseData.h"

#include <gtest/gtest.h>

#include "data/SystemData.h"
#include "manager/DataAssets.h"
#include "support/RequestTestEnv.h"
#include "support/TableFixtures.h"

namespace {

using testing_support::recordsXml;
using testing_support::ScopedAssets;
using testing_support::tableRow;

// setRange appends to its second argument, so each call starts from a new list and the result
// holds just the cells of these rows.
std::vector<Cell> offsets(const std::vector<std::string>& rows) {
    std::vector<Cell> out;
    CharacterBaseData::setRange(rows, out);
    return out;
}

// Starts from blank rows nine characters wide and replaces the given ones whole, so a replacement
// may be shorter or longer than nine. Row numbers count from 0 and must be below rows, since the
// index is not checked.
std::vector<std::string> grid(int rows, std::initializer_list<std::pair<int, std::string>> lines) {
    std::vector<std::string> g(static_cast<size_t>(rows), ".........");
    for (const auto& [r, text] : lines) g[static_cast<size_t>(r)] = text;
    return g;
}

TEST(SetRange, GridRowsBecomeOffsetsFromTheUnit) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Cell> expected;
    };
    // Column c gives x = c - 4, and row r gives y = n / 2 - r in whole numbers, where n is the row
    // count but at least 9. Ten rows therefore run from 5 - 0 = 5 to 5 - 9 = -4, and a single row
    // is taken as the top of nine, at y = 4. Cells are expected row by row, left to right, because
    // the vectors are compared in order.
    const Case cases[] = {
        {"centre of nine rows", grid(9, {{4, "....X...."}}), {{0, 0}}},
        {"row 3 of nine", grid(9, {{3, "...XXX..."}}), {{-1, 1}, {0, 1}, {1, 1}}},
        {"corners of nine", grid(9, {{0, "X.......X"}, {8, "X.......X"}}), {{-4, 4}, {4, 4}, {-4, -4}, {4, -4}}},
        {"ten rows reach +5 to -4", grid(10, {{0, "....X...."}, {9, "....X...."}}), {{0, 5}, {0, -4}}},
        {"eleven rows reach +5 to -5", grid(11, {{0, "....X...."}, {10, "....X...."}}), {{0, 5}, {0, -5}}},
        {"a short list counts as nine rows", {"....X...."}, {{0, 4}}},
        {"characters past the ninth add nothing", grid(9, {{4, "........XXX"}}), {{4, 0}}},
        {"a short row adds what it has", grid(9, {{4, "X"}}), {{-4, 0}}},
        {"no X", grid(9, {}), {}},
        {"no rows", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(offsets(c.rows), c.expected) << c.what;
}

TEST(SetRange, AppendsToWhatTheListHolds) {
    // The cell already in the list must stay in front: setRange does not clear, so a caller that
    // reuses a list keeps the old offsets.
    std::vector<Cell> out{{9, 9}};
    CharacterBaseData::setRange(grid(9, {{4, "....X...."}}), out);
    EXPECT_EQ(out, (std::vector<Cell>{{9, 9}, {0, 0}}));
}

// A ring of eight X around an empty centre, so the unit's own cell is not among the offsets. Rows
// are parted by CR LF, with none after the last row.
const char* kNineRows = ".........\r\n.........\r\n.........\r\n...XXX...\r\n...X.X...\r\n...XXX...\r\n.........\r\n.........\r\n.........";

TEST(CharacterRow, HealthDamageAndDerivedFields) {
    // Both health columns are filled with different numbers to show which one counts: 600 from
    // health_base is taken and 999 from health is not. In the same way damage 0 gives way to
    // damage_base 400.
    auto hero = CharacterBaseData::fromRow(tableRow({{"id", "3"}, {"code", "Pigsy"}, {"health_base", "600"},
                                                     {"health", "999"}, {"damage", "0"}, {"damage_base", "400"},
                                                     {"armor", "0.25"}, {"ishero", "1"}}));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->health, 600);
    EXPECT_EQ(hero->healthMax, 600);
    EXPECT_EQ(hero->damage, 400);
    EXPECT_EQ(hero->healthTotal, 600);
    EXPECT_EQ(hero->damageTotal, 400);
    EXPECT_DOUBLE_EQ(hero->oldArmor, 0.25);
    // floor(0.25 x 400) / 400 x 100 = 25, the same formula as for the monster below, but here
    // nothing is lost to rounding.
    EXPECT_EQ(hero->armorTotal, 25);
    EXPECT_TRUE(hero->isHero);
    EXPECT_EQ(hero->name, "Pigsy");
    EXPECT_EQ(hero->level, 1);
    EXPECT_EQ(hero->level_type, 1);

    // These cells are JSON numbers where the hero row had text, and both forms must read alike.
    // Without the _base columns the plain health and damage are used.
    auto monster = CharacterBaseData::fromRow(
        tableRow({{"code", "Snake"}, {"health", 650}, {"damage", 30}, {"armor", 0.25}, {"type", "melee"}}));
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->health, 650);
    EXPECT_EQ(monster->healthMax, 650);
    EXPECT_EQ(monster->charType, "melee");
    EXPECT_EQ(monster->type, "melee");
    // floor(0.25 x 30) / 30 x 100 = 23.3
    EXPECT_EQ(monster->armorTotal, 23);
}

TEST(CharacterRow, MissingColumnsReadAsZeroEmptyOrFalse) {
    auto p = CharacterBaseData::fromRow(tableRow({{"code", "Bare"}}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->health, 0);
    EXPECT_EQ(p->damage, 0);
    // With damage 0 the armour formula would divide by zero, so the total has to come out as plain
    // 0.
    EXPECT_EQ(p->armorTotal, 0);
    EXPECT_EQ(p->cname, "");
    EXPECT_FALSE(p->pushback);
    EXPECT_FALSE(p->canmove);
    // The cell lists and the buff record exist even for a bare row, so code that reads them can
    // dereference without asking first.
    EXPECT_TRUE(p->movePos->empty());
    EXPECT_TRUE(p->attackPos->empty());
    ASSERT_TRUE(p->buff);
    EXPECT_EQ(p->buff->buff_helpedCharacterType, "");
}

TEST(CharacterRow, MoveAndAttackGrids) {
    auto mover = CharacterBaseData::fromRow(tableRow({{"code", "A"}, {"moves", kNineRows}, {"attacks", kNineRows}}));
    ASSERT_TRUE(mover);
    // The pattern keeps all nine text rows, while movePos holds just the eight marked cells.
    EXPECT_EQ(mover->movePattern->size(), 9u);
    EXPECT_EQ(mover->movePos->size(), 8u);
    EXPECT_TRUE(mover->canmove);
    EXPECT_EQ(mover->attackPos->size(), 8u);

    // The XML reader turns CR LF into LF: rows still split.
    std::string lf = kNineRows;
    std::erase(lf, '\r');
    auto embedded = CharacterBaseData::fromRow(tableRow({{"code", "A"}, {"moves", lf}}));
    EXPECT_EQ(*embedded->movePos, *mover->movePos);

    // canmove follows the offsets and not the presence of text: five rows without an X leave the
    // unit as still as an empty column does.
    for (const char* moves : {"", ".........\r\n.........\r\n.........\r\n.........\r\n........."}) {
        auto still = CharacterBaseData::fromRow(tableRow({{"code", "B"}, {"moves", moves}}));
        EXPECT_TRUE(still->movePos->empty()) << moves;
        EXPECT_FALSE(still->canmove) << moves;
    }
}

TEST(CharacterRow, ABossReachesNinetyNineCellsWhateverItsGrid) {
    for (const char* attacks : {"", kNineRows}) {
        auto boss = CharacterBaseData::fromRow(tableRow({{"code", "Boss"}, {"type", "boss"}, {"attacks", attacks}}));
        ASSERT_TRUE(boss);
        // The boss type replaces the grid with eleven full rows: 11 x 9 = 99 cells, from (-4, 5)
        // at the top left to (4, -5) at the bottom right.
        EXPECT_EQ(boss->attackPattern->size(), 11u);
        ASSERT_EQ(boss->attackPos->size(), 99u);
        EXPECT_EQ(boss->attackPos->front(), (Cell{-4, 5}));
        EXPECT_EQ(boss->attackPos->back(), (Cell{4, -5}));
    }
}

TEST(CharacterRow, PassiveSkillColumns) {
    auto p = CharacterBaseData::fromRow(tableRow({{"code", "Buffed"},
                                                  {"buff_bloodLust", "0.299"},
                                                  {"buff_helpedCharacterType", "TangMonk"},
                                                  {"buff_hypnotize", "2.7"},
                                                  {"buff_ultimateSacrifice", "1"},
                                                  {"buff_martyr", "2"},
                                                  {"buff_freezer", 3},
                                                  {"buff_miss", 0.1}}));
    ASSERT_TRUE(p->buff);
    EXPECT_DOUBLE_EQ(p->buff->buff_bloodLust, 0.299);
    EXPECT_EQ(p->buff->buff_helpedCharacterType, "TangMonk");
    // Whole-number columns drop the fraction, so 2.7 reads as 2 and is not rounded to 3.
    EXPECT_EQ(p->buff->buff_hypnotize, 2);
    EXPECT_TRUE(p->buff->buff_ultimateSacrifice);
    // A flag is true for 1; another non-zero number such as 2 is not enough.
    EXPECT_FALSE(p->buff->buff_martyr);
    EXPECT_EQ(p->buff->buff_freezer, 3);
    EXPECT_DOUBLE_EQ(p->buff->buff_miss, 0.1);
}

TEST(CharacterRow, ARowThatCannotBeReadGivesNothing) {
    // One unusable grid column rejects the whole row instead of giving a record without moves. A
    // null grid is different: the server row with "moves":null further down still loads.
    EXPECT_FALSE(CharacterBaseData::fromRow(engine::Json("not a row")));
    EXPECT_FALSE(CharacterBaseData::fromRow(tableRow({{"code", "A"}, {"moves", 12}})));
    EXPECT_FALSE(CharacterBaseData::fromRow(tableRow({{"code", "A"}, {"attacks", engine::Json::array()}})));
}

// Gives each test a small monster table and hero table as embedded assets, and counts completed
// loads. The code Wolf appears twice on purpose, with health 320 and 330, to tell the lookup from
// the list.
class CharacterTablesTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        assets_ = std::make_unique<ScopedAssets>(std::map<std::string, std::string>{
            {std::string(DataAssets::MonsterXml),
             recordsXml({tableRow({{"id", "1"}, {"code", "Snake"}, {"health", "650"}, {"exp", "40"}, {"short", "s"}}),
                         tableRow({{"id", "2"}, {"code", "Wolf"}, {"health", "320"}}),
                         tableRow({{"id", "3"}, {"code", "Wolf"}, {"health", "330"}})})},
            {std::string(DataAssets::HeroXml),
             recordsXml({tableRow({{"id", "1"}, {"code", "Pigsy"}, {"health_base", "600"}})})},
        });
        // The callback is static and survives both a load and resetting, so this one assignment
        // counts all the loads of a test.
        CharacterBaseData::onComplete = [this] { ++completed; };
    }
    void TearDown() override {
        // The assets go before the base environment, the reverse of the order in SetUp.
        assets_.reset();
        RequestTestEnv::TearDown();
    }

    int completed = 0;
    std::unique_ptr<ScopedAssets> assets_;
};

TEST_F(CharacterTablesTest, EmbeddedTablesLoadOnceAndLookUpByAllegiance) {
    EXPECT_FALSE(CharacterBaseData::getCharacterData("Snake", "monster")) << "nothing before loading";
    CharacterBaseData::initCharacter();
    // An embedded load finishes inside initCharacter, so the count can be checked straight after
    // the call.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(http().requests().empty());

    auto snake = CharacterBaseData::getCharacterData("Snake", "monster");
    ASSERT_TRUE(snake);
    EXPECT_EQ(snake->health, 650);
    EXPECT_EQ(snake->exp, 40);
    EXPECT_EQ(snake->short_, "s");
    EXPECT_FALSE(CharacterBaseData::getCharacterData("Snake", "hero"));
    EXPECT_FALSE(CharacterBaseData::getCharacterData("Snake", "boss"));
    EXPECT_FALSE(CharacterBaseData::getCharacterData("", "monster"));
    EXPECT_TRUE(CharacterBaseData::getCharacterData("Pigsy", "hero"));

    // A later row of the same code wins the lookup; the list keeps both rows in table order.
    EXPECT_EQ(CharacterBaseData::getCharacterData("Wolf", "monster")->health, 330);
    ASSERT_EQ(CharacterBaseData::monstersArray.size(), 3u);
    EXPECT_EQ(CharacterBaseData::monstersArray[1]->health, 320);

    // Held tables answer at once and are not read again.
    assets_->write(std::string(DataAssets::MonsterXml), recordsXml({tableRow({{"code", "Snake"}, {"health", "1"}})}));
    CharacterBaseData::initCharacter();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(CharacterBaseData::getCharacterData("Snake", "monster")->health, 650);

    // Only now does the rewritten asset take effect: the tables are dropped, and the next load
    // finds health 1 in place of the held 650.
    CharacterBaseData::resetting();
    EXPECT_FALSE(CharacterBaseData::getCharacterData("Snake", "monster"));
    EXPECT_TRUE(CharacterBaseData::monstersArray.empty());
    CharacterBaseData::initCharacter();
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(CharacterBaseData::getCharacterData("Snake", "monster")->health, 1);
}

TEST_F(CharacterTablesTest, ServerCopyOfTheMonsterTable) {
    // The flag moves just the monster table to the server; the hero table still comes from the
    // assets in the same load.
    SystemData::sysMonsters = true;
    CharacterBaseData::initCharacter();
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(pathOf(*http().last()), "system");
    EXPECT_EQ(lastParams()["type"], "monster");
    EXPECT_EQ(lastParams().count("action"), 0u);
    EXPECT_EQ(completed, 0) << "waits for the answer";

    answer(R"({"ret":0,"item":[{"id":7,"code":"Snake","health":700,"exp":55,"moves":null}]})");
    EXPECT_EQ(completed, 1);
    auto snake = CharacterBaseData::getCharacterData("Snake", "monster");
    ASSERT_TRUE(snake);
    EXPECT_EQ(snake->health, 700);
    EXPECT_EQ(snake->exp, 55);
    // The server's rows replace the table and are not merged into the embedded one, so Wolf, which
    // the answer lacks, is gone.
    EXPECT_FALSE(CharacterBaseData::getCharacterData("Wolf", "monster"));
    EXPECT_TRUE(CharacterBaseData::getCharacterData("Pigsy", "hero")) << "the hero table is embedded";
}

TEST_F(CharacterTablesTest, AFailedTableRequestIsSentAgainByTheNextLoad) {
    SystemData::sysHeros = true;
    CharacterBaseData::initCharacter();
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(lastParams()["type"], "hero");
    failLast(engine::HttpOutcome::IoError);
    // Completion needs both tables, so it is not reported here although the monster rows are
    // already held and can be looked up.
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(CharacterBaseData::getCharacterData("Pigsy", "hero"));
    EXPECT_TRUE(CharacterBaseData::getCharacterData("Snake", "monster")) << "the monster table was read";

    CharacterBaseData::initCharacter();
    // The second load asks for the hero table alone, because the monster table is kept from the
    // first.
    ASSERT_EQ(http().requests().size(), 2u);
    EXPECT_EQ(lastParams()["type"], "hero");
    answer(R"({"ret":0,"item":[{"code":"Pigsy","health_base":"610"}]})");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CharacterBaseData::getCharacterData("Pigsy", "hero")->health, 610);
}

TEST_F(CharacterTablesTest, AnUnreadableServerCopyFallsBackToTheEmbeddedTable) {
    SystemData::sysMonsters = true;
    // In the first answer a good row stands beside one with an unusable grid, and the whole copy
    // is given up: Snake has the embedded 650, not 700. A missing list, a text and an empty list
    // end the same way.
    const char* answers[] = {
        R"({"ret":0,"item":[{"code":"Snake","health":700},{"code":"Bad","moves":5}]})",
        R"({"ret":0})",
        R"({"ret":0,"item":"rows"})",
        R"({"ret":0,"item":[]})",
    };
    for (const char* body : answers) {
        // Without this the tables held from the round before would answer, and there would be no
        // request for the next body.
        CharacterBaseData::resetting();
        CharacterBaseData::initCharacter();
        answer(body);
        auto snake = CharacterBaseData::getCharacterData("Snake", "monster");
        ASSERT_TRUE(snake) << body;
        EXPECT_EQ(snake->health, 650) << body;
        EXPECT_FALSE(CharacterBaseData::getCharacterData("Bad", "monster")) << body;
    }
    // Falling back still counts as a finished load, once for each of the four answers.
    EXPECT_EQ(completed, 4);
}

}  // namespace
