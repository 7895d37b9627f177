// A hero's moves on the battle grid and on a formation board: the hop of a turn, the grid move, the
// entrance, the battle drag and drop, and the formation drag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Misc.h"
#include "ui/asset/Asset.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "utils/HashMap.h"

namespace {

// The turn engine as the drag sees it: the drags it was asked to run, and its two flags.
class DragRecorder : public ActionObject {
public:
    // One recorded request: the dragged hero's name, the cell it was dropped on and the name of
    // the hero it changed places with, empty if there was none.
    struct Drag {
        std::string hero;
        Cell cell;
        std::string swapped;
    };
    std::vector<Drag> drags;
    bool playing = false;
    bool stepRunning = false;

    bool isPlaying() const override { return playing; }
    bool isStepRunning() const override { return stepRunning; }
    // Only records. No step is run, so any change a test sees after a drop was made by the hero's
    // own code.
    void doDragAction(const std::shared_ptr<Hero>& hero, const Cell& cell, const std::string& swapped) override {
        drags.push_back({hero ? hero->name : "", cell, swapped});
    }
};

class HeroMoveTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        // The base environment is built first; the recorder then takes the place of the action
        // layer.
        BattleTestEnv::SetUp();
        engine = std::make_shared<DragRecorder>();
        BattleState::actionLayer = engine;
    }
    // The screen point of a cell's box on the battle grid.
    static int cellX(int column) { return column * 95 + 33; }
    // Screen y grows downwards and depends on how far the grid has advanced: row 0 lies at (9 - 2)
    // * 96 = 672 with currentGridRow -2, and at (9 - 1) * 96 = 768 with -1.
    static int cellY(int row) { return (9 - (row - UserData::currentGridRow)) * 96; }

    // The same object as BattleState::actionLayer, kept under its own type so that tests can read
    // the drags and set the flags. The name does not hide the engine namespace, since lookup
    // before :: skips variables.
    std::shared_ptr<DragRecorder> engine;
};

}  // namespace

TEST_F(HeroMoveTest, TheLevelLabelShowsTheLevelInTheQualitysColour) {
    auto walker = hero("TangMonk", 2, 0);
    walker->level = 17;
    walker->level_type = 3;
    walker->setLevelInfo();
    walker->setLevelInfo();  // drawn again: still one label
    int labels = 0;
    std::shared_ptr<engine::TextField> label;
    // Counts the text fields among the children, so a second call that added a label instead of
    // replacing it would give 2.
    for (int i = 0; i < walker->container->numChildren(); ++i)
        if (auto field = std::dynamic_pointer_cast<engine::TextField>(walker->container->getChildAt(i))) {
            ++labels;
            label = field;
        }
    ASSERT_EQ(labels, 1);
    EXPECT_EQ(label->text(), "LV:17");
    EXPECT_EQ(label->colour(), Misc::getCharacterLevelColor(walker.get()));
    EXPECT_FALSE(label->touchable());
    EXPECT_EQ(label->x(), 5);
    EXPECT_EQ(label->y(), 76);
}

TEST_F(HeroMoveTest, AHopHealsOnlyAfterARealMoveAndPicksUpAtItsEnd) {
    auto walker = hero("TangMonk", 2, 0);
    // Health and maximum differ so that the base of the heal shows: 0.05 of the maximum is 50,
    // while 0.05 of the current health would be 25. The equipment then adds 0.1 of that 50, not of
    // the maximum.
    walker->healthMax = 1000;
    walker->health = 500;
    walker->buff->buff_healthRecovery = 0.05;
    walker->equipBuff->healthRecovery = 0.1;

    // In place (a hold step): no heal.
    walker->prance(2, 0);
    runSeconds(0.5);
    EXPECT_EQ(walker->health, 500);

    // Sideways onto a pickup: 50 plus the equipment's tenth of it, once the hop has ended.
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {3, 0}, 1);
    runSeconds(0.3);
    ASSERT_EQ(Misc::checkPosAsset({3, 0}).size(), 1u);
    walker->prance(3, 0);
    EXPECT_EQ(walker->loc, (Cell{3, 0}));  // the cell is taken at once, the tweens carry the unit
    runSeconds(0.34);                        // no hop is shorter than 0.35 s
    EXPECT_EQ(walker->health, 500);
    EXPECT_EQ(Misc::checkPosAsset({3, 0}).size(), 1u);
    // 0.46 s in all, past the end of the hop. The health is then 500 + 50 + 5 + 1 = 556.
    runSeconds(0.12);
    EXPECT_EQ(walker->health, 555 + 1);  // the stone's 1 as well
    EXPECT_EQ(walker->x(), cellX(3));
    EXPECT_EQ(walker->y(), cellY(0));

    // Without a passive recovery the equipment heals nothing.
    walker->buff->buff_healthRecovery = 0;
    walker->prance(4, 0);
    runSeconds(0.5);
    // The equipment's 0.1 is still set, but a tenth of no passive heal is 0.
    EXPECT_EQ(walker->health, 556);
}

TEST_F(HeroMoveTest, AForwardHopAlwaysLastsTheMoveTime) {
    // Several seeds show that the length of a forward hop does not hang on a random draw.
    for (std::uint64_t s : {1u, 2u, 3u, 4u}) {
        seed(s);
        clearUnits();
        auto walker = hero("TangMonk", 2, 0);
        // The stone serves as a clock: its 1 health arrives when the hop ends, which must fall
        // between 0.44 and 0.46 s.
        assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {2, 1}, 1);
        runSeconds(0.3);
        walker->health = 50;
        walker->prance(2, 1);
        runSeconds(0.44);
        EXPECT_EQ(walker->health, 50) << s;
        runSeconds(0.02);
        EXPECT_EQ(walker->health, 51) << s;
        // Cleared so that the next seed finds only its own stone on the cell.
        assetsLayer()->clear();
    }
}

TEST_F(HeroMoveTest, AGridMoveAskedForWhileOneRunsIsDropped) {
    auto walker = hero("TangMonk", 2, 0);
    // battleMove returns its duration, or 0 if it refuses. While hasMove is set a further call
    // changes nothing, so the hero stays bound for column 3. The raised z lasts as long as the
    // move.
    EXPECT_EQ(walker->battleMove(3, 0), R::TIMER_SCROLL);
    EXPECT_TRUE(walker->hasMove);
    EXPECT_EQ(walker->z, 1);
    EXPECT_EQ(walker->battleMove(4, 0), 0);
    EXPECT_EQ(walker->loc, (Cell{3, 0}));
    EXPECT_EQ(walker->move(4, 0, 3.0), 0);  // through move too; its duration is ignored
    runSeconds(0.46);
    EXPECT_FALSE(walker->hasMove);
    EXPECT_EQ(walker->z, 0);
    EXPECT_EQ(walker->x(), cellX(3));
    // Three seconds are asked for, yet the hero arrives within 0.46 s.
    walker->move(4, 0, 3.0);
    runSeconds(0.46);
    EXPECT_EQ(walker->x(), cellX(4));
    // A hop does not block a later move.
    walker->prance(4, 0);
    // Asked for in the middle of the hop and still accepted, so prance must not set the flag that
    // blocks battleMove.
    EXPECT_EQ(walker->battleMove(5, 0), R::TIMER_SCROLL);
}

TEST_F(HeroMoveTest, TheEntranceWaitsAFifthOfASecondPerColumn) {
    auto walker = hero("TangMonk", 3, 1);
    // The target cell is saved before the hero is put one row below the grid, at y (9 + 1) * 96 =
    // 960. The entrance later brings it to loc_target.
    walker->loc_target = walker->loc;
    walker->setLocY(UserData::currentGridRow - 1);
    EXPECT_EQ(walker->y(), 960);
    // Column 3 waits 3 * 0.2 = 0.6 s and then moves for 0.8 s, 1.4 s in all.
    EXPECT_DOUBLE_EQ(walker->comeOnStage(), 3 * 0.2 + 0.8);
    runSeconds(0.6);
    EXPECT_EQ(walker->y(), 960);  // still waiting for its turn
    // Now at 1.38 s, just short of the end. Unlike a hop, which takes its cell at once, the
    // entrance changes the row only on arrival, seen at 1.42 s.
    runSeconds(0.78);
    EXPECT_EQ(walker->locY(), UserData::currentGridRow - 1);
    runSeconds(0.04);
    EXPECT_EQ(walker->locY(), 1);
    EXPECT_EQ(walker->y(), cellY(1));
}

TEST_F(HeroMoveTest, TheBattleDropAsATable) {
    struct Case {
        const char* name;
        int gridRow;
        int x, y;
        // Whether the drop is accepted, and so must be handed to the engine exactly once.
        bool step;
        Cell cell;  // where the hero stands after the drop
        const char* swapped;
    };
    // The hero stands on (2, 0): x 223, y 672 at the start (grid row -2), y 576 after one advance.
    const Case cases[] = {
        {"right edge of the zone rounds to column 6", -2, 561, 600, false, {2, 0}, ""},
        {"just inside the right edge", -2, 560, 600, true, {5, 1}, ""},
        {"beyond the right edge", -2, 562, 600, false, {2, 0}, ""},
        {"left edge rounds up to column 0", -2, -15, 672, true, {0, 0}, ""},
        {"beyond the left edge", -2, -16, 672, false, {2, 0}, ""},
        {"top edge of the zone", -2, 223, 432, true, {2, 2}, ""},
        {"beyond the top edge", -2, 223, 431, false, {2, 0}, ""},
        {"bottom edge: the row leaving the grid", -2, 223, 816, false, {2, 0}, ""},
        {"row -1 at the start is no cell to stand on", -2, 223, 719 + 48, false, {2, 0}, ""},
        {"own cell", -2, 223, 672, false, {2, 0}, ""},
        {"a monster's cell", -2, cellX(3), 576, false, {2, 0}, ""},
        {"a boss's lower cell", -2, cellX(1), cellY(1), false, {2, 0}, ""},
        {"a barrier's cell", -2, cellX(4), cellY(2), false, {2, 0}, ""},
        {"a living hero: the two swap", -2, cellX(1), cellY(0), true, {1, 0}, "WhiteHorse1_0"},
        {"a tombstone's cell", -2, cellX(5), cellY(0), true, {5, 0}, ""},
        {"after an advance, the row at currentGridRow", -1, 223, 816, false, {2, 0}, ""},
        {"after an advance, the row above it", -1, 223, 767 - 48, true, {2, 1}, ""},
    };
    // The expected rows come from the nearest multiple of 96: y 600 is 6.25 cells, so 6, and at
    // grid row -2 that gives 9 - 6 - 2 = row 1. y 432 is 4.5, taken as 5, which gives row 2. After
    // an advance y 719 is 7.49, so 7, and 9 - 7 - 1 is row 1 again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearUnits();
        engine->drags.clear();
        // Set before the units are placed, because their screen positions are worked out from it.
        UserData::currentGridRow = c.gridRow;
        auto walker = hero("TangMonk", 2, 0);
        hero("WhiteHorse", 1, 0);
        auto dead = hero("MonkSha", 5, 0);
        // A dead hero's cell counts as free: the drop on column 5 is accepted and names no swapped
        // hero.
        dead->isDie = true;
        monster("Snake", 3, 1);
        // The boss is placed on (0, 2) but also covers (1, 1), the cell that the drop on its lower
        // part aims at.
        boss("BullDemon", 0, 2);
        barrier("Stump", 4, 2);
        // The position is set by hand and the drop called directly, so each row of the table tests
        // the drop rule without the limits of a drag.
        walker->setX(c.x);
        walker->setY(c.y);
        walker->battleResetPosition();
        runSeconds(0.5);
        // A refused drop sends the hero back to (2, 0), on the grid and on the screen.
        EXPECT_EQ(walker->loc, c.cell);
        EXPECT_EQ(walker->x(), cellX(c.cell.x));
        EXPECT_EQ(walker->y(), cellY(c.cell.y));
        ASSERT_EQ(engine->drags.size(), c.step ? 1u : 0u);
        if (c.step) {
            EXPECT_EQ(engine->drags[0].hero, walker->name);
            EXPECT_EQ(engine->drags[0].cell, c.cell);
            EXPECT_EQ(engine->drags[0].swapped, c.swapped);
        }
        // The other hero takes the cell that was left. It keeps its key, which still names its
        // first cell, and is entered in the step's change record by the drop itself, as the
        // recorder does nothing.
        if (std::string(c.swapped) == "WhiteHorse1_0") {
            EXPECT_EQ(BattleState::heros.get("WhiteHorse1_0")->loc, (Cell{2, 0}));
            EXPECT_TRUE(BattleState::actionCharacters.containsKey("WhiteHorse1_0"));
        }
    }
}

TEST_F(HeroMoveTest, TheDragKeepsTheHeroBetweenTheZonesLines) {
    // Start of a battle: between y 480 and 672; after the first advance, between 480 and 768.
    const struct {
        int gridRow;
        int lowest;
    } cases[] = {{-2, 672}, {-1, 768}, {3, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gridRow);
        clearUnits();
        UserData::currentGridRow = c.gridRow;
        // Two rows above currentGridRow is y 672 in each case, so only the limits differ between
        // the cases.
        auto walker = hero("TangMonk", 2, c.gridRow + 2);
        ASSERT_TRUE(pressUnit(walker->name));
        moveTouch({300, 940});
        EXPECT_EQ(walker->y(), c.lowest);
        EXPECT_EQ(walker->z, 1);
        // The lower limit follows the grid row but stops at -1: -2 stays -2, -1 stays -1, and 3
        // gives -1.
        EXPECT_EQ(walker->belowLocY, c.gridRow > -1 ? -1 : c.gridRow);
        moveTouch({300, 20});
        EXPECT_EQ(walker->y(), 480);
        moveTouch({-200, 600});  // no horizontal limit while dragging
        EXPECT_LT(walker->x(), 0);
        // Let go left of the zone, so the drop is refused and the hero returns to its cell.
        releaseTouch({-200, 600});
        runSeconds(0.5);
        EXPECT_EQ(walker->loc, (Cell{2, c.gridRow + 2}));
        EXPECT_EQ(walker->z, 0);
    }
}

TEST_F(HeroMoveTest, AHeldHeroAndABusyEngineStartNoStep) {
    auto walker = hero("TangMonk", 2, 0);
    walker->hasLock = true;
    ASSERT_TRUE(pressUnit(walker->name));
    moveTouch({400, 500});
    EXPECT_EQ(walker->x(), cellX(2));  // a held hero does not follow
    releaseTouch({400, 500});
    runSeconds(0.5);
    EXPECT_TRUE(engine->drags.empty());

    walker->hasLock = false;
    // A running step has to stop the drag and the drop separately, so both are tried.
    engine->stepRunning = true;
    ASSERT_TRUE(pressUnit(walker->name));
    moveTouch({400, 500});
    EXPECT_EQ(walker->x(), cellX(2));
    // Since the drag was refused, the hero is moved by hand to the free cell (4, 0). Only the
    // engine's flag can then turn the drop down.
    walker->setX(cellX(4));
    walker->battleResetPosition();
    runSeconds(0.5);
    EXPECT_EQ(walker->loc, (Cell{2, 0}));
    EXPECT_TRUE(engine->drags.empty());
}

namespace {

class FormationDragTest : public testing_support::BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        MainData::gStatus = R::STATE_SCREEN_HOME;
    }
    // A board of the heroes chosen in slots 0 and 2, laid on row 3 of the character layer stand-in.
    std::vector<std::shared_ptr<Hero>> lay() {
        // The team is shared, and one test lays several boards in a row, so each starts from an
        // empty one.
        UserData::team.clearTeam();
        auto team = std::make_shared<UserTeam>();
        auto a = teamHero("TangMonk", 0, 0, 0);
        auto b = teamHero("WhiteHorse", 0, 0, 2);
        a->id = 1;
        b->id = 2;
        team->addMember(a, 0);
        team->addMember(b, 2);
        pieces = std::make_shared<HashMap<std::shared_ptr<Hero>>>();
        std::vector<std::shared_ptr<Hero>> out;
        // Fills the list in slot order: board[0] is the hero of slot 0 on (0, 3), and board[1] the
        // hero of slot 2 on (2, 3).
        Misc::newSocietyTeam(characterLayer(), pieces, team, out);
        for (const auto& piece : out) makeTouchable(*piece);
        return out;
    }
    static int cellX(int column) { return column * 95 + 33; }
    // A board does not scroll, so the row alone decides, with an offset of 36: row 3 is at 612 and
    // row 6 at 324.
    static int cellY(int row) { return (9 - row) * 96 + 36; }

    std::shared_ptr<HashMap<std::shared_ptr<Hero>>> pieces;
};

}  // namespace

TEST_F(FormationDragTest, TheDragStaysOnRowsThreeToSixAndColumnsZeroToFive) {
    const auto board = lay();
    const auto& piece = board[0];
    ASSERT_EQ(piece->loc, (Cell{0, 3}));
    ASSERT_EQ(piece->y(), cellY(3));
    ASSERT_TRUE(pressUnit(piece->name));
    // Each move stays within the finger's reach of the held-back hero, so the drag goes on.
    const struct {
        // Where the finger goes, followed by where the hero must then be. The hero is held to y
        // 324 to 612 and x 33 to 510, whatever the finger does.
        float fx, fy;
        int x, y;
    } moves[] = {{60, 340, 33, 324}, {60, 680, 33, 612}, {580, 680, 510, 612}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.fx);
        moveTouch({m.fx, m.fy});
        EXPECT_EQ(piece->x(), m.x);
        EXPECT_EQ(piece->y(), m.y);
    }
    releaseTouch({580, 680});
    runSeconds(0.5);
    // Dropped at x 510, y 612: column 5, row 3.
    EXPECT_EQ(piece->loc, (Cell{5, 3}));
    // The limit of 510 lies 2 past column 5, so the drop has to snap the hero back to 508.
    EXPECT_EQ(piece->x(), cellX(5));
    EXPECT_EQ(piece->y(), cellY(3));
}

TEST_F(FormationDragTest, AFingerThatSlipsOffDropsTheHeroAtOnce) {
    const auto board = lay();
    const auto& piece = board[0];
    ASSERT_TRUE(pressUnit(piece->name));
    // Far below the board: the hero stops at row 3's height, and the finger is 300 points off it.
    moveTouch({80, 950});
    runSeconds(0.5);
    // Checked while the finger is still down: the drop came from the slip, not from a release.
    EXPECT_EQ(piece->loc, (Cell{0, 3}));
    EXPECT_EQ(piece->y(), cellY(3));
    EXPECT_FALSE(piece->hasDrag);
    releaseTouch({80, 950});
}

TEST_F(FormationDragTest, DropsOnTheBoard) {
    const struct {
        const char* name;
        int x, y;
        // Cells expected after the drop for board[0], which is moved, and board[1], which changes
        // only in a swap.
        Cell first, second;
    } cases[] = {
        {"own cell", cellX(0), cellY(3), {0, 3}, {2, 3}},
        {"a free cell of row 6", cellX(4), cellY(6), {4, 6}, {2, 3}},
        {"another hero's cell: they swap", cellX(2), cellY(3), {2, 3}, {0, 3}},
        {"below row 3", cellX(1), cellY(2), {0, 3}, {2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pieces of the previous case are removed first, as each new board is laid on the same
        // layer.
        characterLayer()->clear();
        const auto board = lay();
        board[0]->setX(c.x);
        board[0]->setY(c.y);
        board[0]->formationResetPosition();
        runSeconds(0.5);
        EXPECT_EQ(board[0]->loc, c.first);
        EXPECT_EQ(board[1]->loc, c.second);
        EXPECT_EQ(board[0]->y(), cellY(c.first.y));
        EXPECT_EQ(board[1]->x(), cellX(c.second.x));
    }
}

TEST_F(FormationDragTest, ScreenshotOfAFormationBoard) {
    auto grid = engine::Sprite::create();
    grid->setPosition(33, 2 * 96 + 36);
    Misc::drawGrid(grid);
    // Index 0 puts the grid behind the heroes that lay() adds next.
    characterLayer()->container->addChildAt(grid, 0);
    const auto board = lay();
    // Moves the second hero two rows up, so the picture shows more than one row in use.
    board[1]->setLocY(5);
    runFrames(2);
    // Passes once the picture is saved; what it shows is not compared with anything.
    EXPECT_TRUE(stage().saveScreenshot("formation_board.png"));
}
