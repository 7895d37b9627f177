// The local turn engine headless: its commands and their guards, the chain of phases and its waits,
// the hero moves of each command, the advance test, the drag step, the grid queries, the monster
// moves and both fire phases.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Misc.h"
#include "ui/asset/Asset.h"
#include "ui/screens/battlescreen/AssetsLayer.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/Bubble.h"
#include "ui/screens/battlescreen/DialogueLayer.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/SkillAttackManager.h"
#include "engine/TextField.h"
#include "ui/UIButton.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/CharacterLayer.h"
#include "utils/LangManager.h"

namespace {

using testing_support::BattleTestEnv;

// Shared log of who fired, in order, with the frame of each shot.
struct FireLog {
    // names and frames grow together: the shot of names[i] fell in frames[i].
    std::vector<std::string> names;
    std::vector<int> frames;
    // Advanced by the fixture's frames() only; time run through runFrames or runSeconds leaves it
    // standing, so tests that measure shots must use frames() or stepFrames().
    int frame = 0;
};

// A unit that notes its shots instead of making them.
template <class Base>
class Noting : public Base {
public:
    // Not owned: it points at the fixture's log, and while it is null a shot leaves no trace.
    FireLog* log = nullptr;
    // Seconds the engine waits after this unit's shot; 0.48 is about 29 frames at 60 a second.
    double shot = 0.48;
    void fire() override {
        if (log) {
            // The base is a template parameter, so its name is found only through this->.
            log->names.push_back(this->name);
            log->frames.push_back(log->frame);
        }
    }
    // Since fire() makes no projectile, this number alone sets how long the unit holds up the fire
    // phase.
    double getShootDuration() override { return shot; }
};

// Drives an engine on a bare grid without the whole battle screen. Noting units stand in for real
// shooters: they pass through the engine's target choice and waits, but hurt nobody, so a target
// stays as it was for the next shooter.
class LocalActionTest : public BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // The view's bottom row is static; a row left by an earlier test would shift what counts
        // as the lowest row and the monsters' bounds.
        UserData::currentGridRow = 0;
        engine = localEngine();
        // No server answers here: the upload of the first command is the loopback flow's.
        engine->isSavaTeam = true;
    }

    template <class Base>
    std::shared_ptr<Noting<Base>> noting(const std::string& code, int column, int row,
                                         std::shared_ptr<const std::vector<Cell>> attack = nullptr) {
        // Built by hand instead of from character data, so the test alone decides range and
        // timing. Health equals its maximum, which makes the unit no target for a doctor until a
        // test lowers it.
        auto unit = std::make_shared<Noting<Base>>();
        unit->code = code;
        unit->characterTexture = code;
        unit->buff = std::make_shared<CharacterBuff>();
        unit->health = unit->healthMax = 100;
        unit->log = &log;
        // Without a list the unit keeps the attack offsets it was constructed with.
        if (attack) unit->attackPos = std::move(attack);
        unit->create(code);
        return place(unit, column, row);
    }
    std::shared_ptr<Noting<Hero>> shooter(const std::string& code, int column, int row,
                                          std::shared_ptr<const std::vector<Cell>> attack) {
        auto unit = noting<Hero>(code, column, row, std::move(attack));
        // noting() leaves the side unset, so each of the two wrappers gives its own.
        unit->allegiance = R::ALLEGIANCE_FRIEND;
        return unit;
    }
    std::shared_ptr<Noting<Monster>> enemy(const std::string& code, int column, int row,
                                           std::shared_ptr<const std::vector<Cell>> attack = nullptr) {
        auto unit = noting<Monster>(code, column, row, std::move(attack));
        unit->allegiance = R::ALLEGIANCE_ENEMY;
        return unit;
    }
    // Runs frames, counting them in the fire log.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a shot fired within the frame is logged under that
            // frame's number.
            ++log.frame;
            runFrames(1);
        }
    }
    int stepFrames() {
        int n = 0;
        // Gives up after 1800 frames, thirty seconds of play, so a step that hangs ends the loop
        // but raises no failure here. Callers judge the returned count or the log.
        while (engine->isStepRunning() && n < 60 * 30) {
            frames(1);
            ++n;
        }
        return n;
    }
    std::string bubbleText() const {
        auto layer = BattleState::dialogLayer.lock();
        // Answers an empty text when the layer is gone, no bubble is current or the bubble has no
        // text field.
        return layer && layer->current() && layer->current()->text() ? layer->current()->text()->text() : "";
    }

    std::shared_ptr<LocalAction> engine;
    FireLog log;
};

Cell cellOf(const std::shared_ptr<Character>& unit) { return unit->loc; }

// ---------------------------------------------------------------- commands and guards

TEST_F(LocalActionTest, EachButtonStartsAStepOfItsCommandThatEndsWithTheLockReleased) {
    const struct {
        std::string_view button;
        int command;
    } cases[] = {{R::UI_ACTION_LEFT, 1}, {R::UI_ACTION_ADVANCE, 2}, {R::UI_ACTION_RIGHT, 3}, {R::UI_ACTION_HOLD, 4}};
    // The hero stands free on each side, so no command is refused: it goes to column 1, up a row,
    // back to column 2 and then holds. A refused advance would not be counted, and stepNum would
    // end at 3.
    hero("TangMonk", 2, 1);
    int steps = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(tapCommand(c.button)) << c.button;
        EXPECT_TRUE(engine->isStepRunning()) << c.button;
        EXPECT_TRUE(MainData::isPlaying) << c.button;
        EXPECT_EQ(engine->gMoveType, c.command) << c.button;
        // Commands since the last acknowledged record: those of the record in flight and those since.
        EXPECT_EQ(engine->stepID + engine->syncStepAmount, ++steps) << c.button;
        ASSERT_TRUE(runStep(engine)) << c.button;
        EXPECT_FALSE(MainData::isPlaying) << c.button;
        // The bar needs a moment after a step before it takes the next tap.
        runSeconds(0.2);
    }
    EXPECT_TRUE(engine->amountSetp);
    EXPECT_EQ(BattleState::stepNum, 4);
}

// Three separate guards are taken one by one: the input lock, the engine's own step flag and the
// end of the battle. An ignored command must leave both stepID and gMoveType alone, otherwise the
// running step would go on under another command.
TEST_F(LocalActionTest, ACommandIsIgnoredWhileLockedWhileAStepRunsAndOnceTheBattleIsOver) {
    auto tang = hero("TangMonk", 2, 1);
    MainData::isPlaying = true;
    engine->command(LocalAction::MOVE_TYPE_LEFT);
    EXPECT_FALSE(engine->isStepRunning());
    MainData::isPlaying = false;

    engine->command(LocalAction::MOVE_TYPE_HOLD);
    ASSERT_TRUE(engine->isStepRunning());
    // A failed request clears the lock mid-step: the step flag still refuses a command.
    MainData::isPlaying = false;
    engine->command(LocalAction::MOVE_TYPE_LEFT);
    EXPECT_EQ(engine->stepID, 1);
    EXPECT_EQ(engine->gMoveType, LocalAction::MOVE_TYPE_HOLD);
    engine->doDragAction(tang, {3, 1}, "");
    EXPECT_EQ(engine->stepID, 1);
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(tang->loc, (Cell{2, 1}));

    BattleState::isOver = true;
    engine->command(LocalAction::MOVE_TYPE_LEFT);
    EXPECT_FALSE(engine->isStepRunning());
    // The tutorial's start has no guard.
    engine->setActionType(LocalAction::MOVE_TYPE_HOLD);
    EXPECT_TRUE(engine->isStepRunning());
}

TEST_F(LocalActionTest, AFailedTeamUploadClearsTheLockButTheStepFlagHoldsUntilTheStepEnds) {
    // Without a server the first command's upload fails at once, as a lost answer would.
    engine->isSavaTeam = false;
    auto tang = hero("TangMonk", 2, 1);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    runFrames(3);
    EXPECT_TRUE(engine->isSavaTeam);
    EXPECT_EQ(engine->teams.size(), 1u);
    EXPECT_EQ(engine::jstr(engine->teams[0], "code"), "TangMonk");
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_TRUE(engine->isStepRunning());
    // The tap itself lands, so this is true; that the engine ignored it shows in stepID, still 1,
    // and in the hero's column after the step.
    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    engine->doDragAction(tang, {2, 1}, "");
    EXPECT_EQ(engine->stepID, 1);
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(tang->loc, (Cell{2, 1}));
    runSeconds(0.2);
    // With the step over, the same button works again: the failed upload costs the player no later
    // command.
    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    EXPECT_EQ(engine->stepID, 2);
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(tang->loc, (Cell{1, 1}));
}

TEST_F(LocalActionTest, ThePhasesFollowEachOtherWithTheirWaits) {
    setAppearRow(8);
    // Neither unit reaches the other at first. The snake's move (-1, 1) takes it from (3, 6) to
    // (2, 5), four rows above the hero, which brings both into range. A monster's positive y
    // offset leads down the grid, a hero's leads up.
    auto tang = shooter("TangMonk", 2, 1, offsets({{0, 4}}));
    auto snake = enemy("Snake", 3, 6, offsets({{0, 4}}));
    snake->movePos = offsets({{-1, 1}});
    // Differs from the hero's 0.48 so that the two waits can be told apart: 42 frames against 29.
    snake->shot = 0.7;
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    // Frame 1: the heroes move. 0.6 s later the monsters move; 0.6 s after a move the heroes fire,
    // each waiting its shot time, then the monsters; the last shot's time ends the step.
    frames(1);
    EXPECT_EQ(cellOf(snake), (Cell{3, 6}));
    // 34 frames so far, short of the 36 that 0.6 s take; the next five carry the step past them.
    frames(33);
    EXPECT_EQ(cellOf(snake), (Cell{3, 6}));
    frames(5);
    EXPECT_EQ(cellOf(snake), (Cell{2, 5}));
    // Taken up to a few frames after the actual move, since the five frames were run as a block.
    // That is why the first distance below has the widest tolerance.
    const int moved = log.frame;
    const int rest = stepFrames();
    ASSERT_EQ(log.names, (std::vector<std::string>{tang->name, snake->name}));
    EXPECT_NEAR(log.frames[0] - moved, 36, 5);
    EXPECT_NEAR(log.frames[1] - log.frames[0], 29, 2);
    EXPECT_NEAR(log.frame - log.frames[1], 42, 2);
    EXPECT_GT(rest, 0);
}

TEST_F(LocalActionTest, WithNobodyToMoveOrShootTheStepEndsSoonAfterTheHeroWait) {
    hero("TangMonk", 2, 1);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    const int n = stepFrames();
    // 0.6 s after the hero move, then a frame for each phase that finds nothing.
    EXPECT_GE(n, 36);
    EXPECT_LE(n, 41);
}

// ---------------------------------------------------------------- hero moves

TEST_F(LocalActionTest, LeftMovesTheLeftmostFirstAndStopsAtTheEdge) {
    // Two pairs show why the order counts. The hero in column 1 must leave before the one in
    // column 2 can enter; taken the other way round, the second would find its cell full. In row 2
    // the front hero is already at the edge, so the one behind it is stuck as well.
    auto a = hero("TangMonk", 1, 1);
    auto b = hero("SonGoku", 2, 1);
    auto edge = hero("Sandy", 0, 2);
    auto behind = hero("Pigsy", 1, 2);
    auto held = hero("Held", 4, 3);
    held->hasLock = true;
    auto dead = hero("Dead", 4, 4);
    dead->isDie = true;
    ASSERT_TRUE(tapCommand(R::UI_ACTION_LEFT));
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(a->loc, (Cell{0, 1}));
    EXPECT_EQ(b->loc, (Cell{1, 1}));
    EXPECT_EQ(edge->loc, (Cell{0, 2}));
    EXPECT_EQ(behind->loc, (Cell{1, 2}));
    EXPECT_EQ(held->loc, (Cell{4, 3}));
    EXPECT_EQ(dead->loc, (Cell{4, 4}));
    // Each hero that moved reports where it went from: the step's end merges the change records
    // into the entries of the step report.
    EXPECT_TRUE(BattleState::actionCharacters.isEmpty());
    // The report is keyed by unit name and holds the columns before and after, here 2 and 1; a
    // hero that stayed put has no entry.
    ASSERT_TRUE(engine->statuses.contains(b->name));
    const engine::Json& record = engine->statuses[b->name];
    EXPECT_EQ(engine::jint32(record, "x0"), 2);
    EXPECT_EQ(engine::jint32(record, "x1"), 1);
    EXPECT_FALSE(engine->statuses.contains(edge->name));
}

TEST_F(LocalActionTest, RightMovesTheRightmostFirstAndHoldMovesNobody) {
    // The mirror of the left move: column 4 empties into 5 before column 3 follows. The barrier in
    // column 3 stops the hero beside it just as a hero at the edge would.
    auto a = hero("TangMonk", 3, 1);
    auto b = hero("SonGoku", 4, 1);
    auto edge = hero("Sandy", 5, 2);
    auto blocked = hero("Pigsy", 2, 2);
    barrier("Stone", 3, 2);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_RIGHT));
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(a->loc, (Cell{4, 1}));
    EXPECT_EQ(b->loc, (Cell{5, 1}));
    EXPECT_EQ(edge->loc, (Cell{5, 2}));
    EXPECT_EQ(blocked->loc, (Cell{2, 2}));

    // Emptied by hand, so that entries of the step to the right cannot pass for entries of the
    // hold.
    engine->statuses = engine::Json::object();
    runSeconds(0.2);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(a->loc, (Cell{4, 1}));
    EXPECT_EQ(b->loc, (Cell{5, 1}));
    EXPECT_TRUE(engine->statuses.empty());
}

// ---------------------------------------------------------------- the advance

TEST_F(LocalActionTest, AdvanceRisesTheViewAndMovesEveryHeroWhoseCellAheadIsFree) {
    // Rows are counted on the whole map, not on the screen. When the view's bottom row goes from 0
    // to 1, a hero that keeps row 2 has come one row closer to the foot of the screen and is still
    // inside it, so the advance is allowed.
    auto front = hero("TangMonk", 2, 3);
    auto stuck = hero("SonGoku", 4, 2);
    monster("Snake", 4, 3);
    auto skull = hero("Dead", 1, 2);
    skull->isDie = true;
    // Sandy ends on the very cell of the skull: a dead hero keeps its place in the grid but takes
    // up no room.
    auto behindSkull = hero("Sandy", 1, 1);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(UserData::currentGridRow, 1);
    EXPECT_EQ(front->loc, (Cell{2, 4}));
    // Above the lowest row a stuck hero slides down with the view.
    EXPECT_EQ(stuck->loc, (Cell{4, 2}));
    // A skull does not block.
    EXPECT_EQ(behindSkull->loc, (Cell{1, 2}));
    EXPECT_EQ(skull->loc, (Cell{1, 2}));
    EXPECT_FALSE(engine->disAction);
    EXPECT_EQ(BattleState::stepNum, 1);
}

TEST_F(LocalActionTest, ARefusedAdvanceSaysWaitMeMovesNothingButStillTicksTheCounters) {
    setLanguage({{"wait_me", "等等我！"}});
    // Row 1 is the lowest a hero can stand in while the view's bottom row is 0. Staying there
    // while the view rises would put this hero out of view, so one blocked hero there refuses the
    // advance for the whole team, the free hero in column 4 included.
    auto low = hero("TangMonk", 2, 1);
    auto other = hero("SonGoku", 4, 3);
    monster("Snake", 2, 2);
    auto snake = monster("Viper", 0, 8);
    snake->movePos = offsets({{0, 1}});
    snake->attackPos = offsets({{0, 7}});
    SkillAttackManager::regsiterSkill(low, 2);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    // Two frames are enough: a refusal ends the step at once, without the 0.6 s wait after a hero
    // move.
    runFrames(2);
    EXPECT_FALSE(engine->isStepRunning());
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_TRUE(engine->disAction);
    EXPECT_EQ(bubbleText(), "等等我！");
    EXPECT_EQ(UserData::currentGridRow, 0);
    EXPECT_EQ(low->loc, (Cell{2, 1}));
    EXPECT_EQ(other->loc, (Cell{4, 3}));
    // Well beyond the time at which the monsters of a normal step would move, so a phase started
    // by mistake would show.
    runSeconds(1.5);
    EXPECT_EQ(snake->loc, (Cell{0, 8}));
    EXPECT_EQ(BattleState::stepNum, 0);
    // The two counts part here: stepID takes in the refused command, while stepNum counts only
    // steps that were played.
    EXPECT_EQ(engine->stepID, 1);
    EXPECT_EQ(SkillAttackManager::skills.get(low->name)->t, 2);
}

TEST_F(LocalActionTest, AStuckHeroAheadOfAnotherStopsItAndAHeldHeroInTheLowestRowRefuses) {
    // Being stuck is passed down the column. The snake stops the hero in row 2, which in turn
    // stops the one in row 1, and row 1 is the row that refuses.
    hero("TangMonk", 2, 2);
    monster("Snake", 2, 3);
    auto behind = hero("SonGoku", 2, 1);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    runFrames(2);
    EXPECT_TRUE(engine->disAction);
    EXPECT_FALSE(behind->canMove);

    clearUnits();
    // The engine keeps its heroes for the battle: a new grid is a new battle.
    screen()->removeChild(engine);
    engine = localEngine();
    // SetUp set this on the first engine only; the new one would try to upload the team.
    engine->isSavaTeam = true;
    auto held = hero("Sandy", 3, 1);
    // Nothing stands ahead of this hero; the lock alone makes it unable to move, which counts the
    // same as a blocked cell.
    held->hasLock = true;
    runSeconds(0.2);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    runFrames(2);
    EXPECT_TRUE(engine->disAction);
    EXPECT_EQ(UserData::currentGridRow, 0);
}

// ---------------------------------------------------------------- the drag step

TEST_F(LocalActionTest, ADragStepSkipsTheHeroMoveAndCountsOnlyOnceStepsAreCounted) {
    // The drop on (3, 1) puts the hero in the snake's reach once the snake has gone one row down,
    // to (3, 5), from where its offset of four rows hits row 1.
    auto tang = hero("TangMonk", 2, 1);
    auto snake = monster("Snake", 3, 6);
    snake->movePos = offsets({{0, 1}});
    snake->attackPos = offsets({{0, 4}});
    // The hero takes what lies on the cell it was dropped on before the step starts.
    assetsLayer()->addAsset(R::ASSET_HEALTH_STONE, {3, 1}, 1);
    runSeconds(0.3);
    ASSERT_EQ(Misc::checkPosAsset({3, 1}).size(), 1u);
    tang->health = 50;
    // A drag places the unit before the engine hears of it, so the test does the same.
    // doDragAction collects and starts the step but is not what moves the hero.
    tang->setLocX(3);
    engine->doDragAction(tang, {3, 1}, "");
    EXPECT_EQ(tang->health, 51);
    EXPECT_TRUE(engine->isStepRunning());
    EXPECT_EQ(engine->gMoveType, 0);
    EXPECT_EQ(engine->action_status, 0);
    // The monsters wait less after a drag than after a command: still at 0.45 s and moved by 0.55
    // s, where a command takes 0.6 s.
    runSeconds(0.45);
    EXPECT_EQ(snake->loc, (Cell{3, 6}));
    runSeconds(0.1);
    EXPECT_EQ(snake->loc, (Cell{3, 5}));
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(BattleState::stepNum, 0);
    // Nothing was uploaded.
    EXPECT_TRUE(engine->teams.empty());
    EXPECT_TRUE(engine->statuses.contains(tang->name));

    // From here on steps are counted, so the same drag that left stepNum at 0 now raises it to 1.
    engine->setStepGoOn();
    runSeconds(0.2);
    engine->doDragAction(tang, {3, 1}, "");
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(BattleState::stepNum, 1);
    EXPECT_EQ(engine->stepID + engine->syncStepAmount, 2);
}

TEST_F(LocalActionTest, EveryCommandDragsIncludedClearsTheWholeBubbleLayer) {
    const struct {
        const char* name;
        std::string_view button;
    } cases[] = {{"left", R::UI_ACTION_LEFT}, {"hold", R::UI_ACTION_HOLD}, {"a drag", ""}};
    // One hero serves all three cases; neither a hold nor a drag onto its own cell moves it, and
    // the left command has free cells.
    auto tang = hero("TangMonk", 2, 1);
    auto layer = BattleState::dialogLayer.lock();
    ASSERT_TRUE(layer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bubble still fading out and the one shown.
        auto fading = std::make_shared<Bubble>(tang);
        fading->name = "fading";
        // Added straight to the layer, so the layer does not hold it as its current bubble. A
        // clearing that dropped only the current one would leave this behind.
        layer->addChild(fading);
        layer->addDialogBubble(tang, "wait");
        ASSERT_EQ(layer->childrens.size(), 2);
        if (c.button.empty())
            engine->doDragAction(tang, tang->loc, "");
        else
            ASSERT_TRUE(tapCommand(c.button));
        // Looked at before the step is played out, so the bubbles cannot have gone by fading. Both
        // the layer's own list and the display container must be empty.
        EXPECT_EQ(layer->childrens.size(), 0);
        EXPECT_EQ(layer->container->numChildren(), 0);
        ASSERT_TRUE(runStep(engine));
        runSeconds(0.2);
    }
}

// ---------------------------------------------------------------- grid queries

TEST_F(LocalActionTest, TheQueriesFindLivingHeroesMonstersWithTheBossBlockAndBarriers) {
    auto tang = hero("TangMonk", 0, 1);
    // The skull shares (1, 1) with the snake. The hero query passes over it, so the general query
    // goes on and finds the monster instead of stopping at the dead hero.
    auto skull = hero("Dead", 1, 1);
    skull->isDie = true;
    auto snake = monster("Snake", 1, 1);
    // A boss covers two columns and two rows: its own cell, the one to the right and the two below
    // them. Here that is columns 3 and 4 in rows 5 and 4.
    auto king = boss("BullKing", 3, 5);
    auto stone = barrier("Stone", 5, 5);
    EXPECT_EQ(LocalAction::getPosCharacter({0, 1}), tang);
    EXPECT_EQ(LocalAction::checkPosHero({1, 1}), nullptr);
    EXPECT_EQ(LocalAction::getPosCharacter({1, 1}), snake);
    for (Cell c : {Cell{3, 5}, Cell{4, 5}, Cell{3, 4}, Cell{4, 4}}) EXPECT_EQ(LocalAction::checkPosMonster(c), king);
    EXPECT_EQ(LocalAction::checkPosMonster({3, 6}), nullptr);
    EXPECT_EQ(LocalAction::checkPosBarrier({5, 5}), stone);
    EXPECT_EQ(LocalAction::getPosCharacter({2, 2}), nullptr);
    // Column first, then the two rows. Column 4 meets the boss's block between rows 7 and 3
    // although the boss's own cell is in column 3; column 2 holds no monster.
    EXPECT_TRUE(LocalAction::checkPosMonsterByY(4, 7, 3));
    EXPECT_FALSE(LocalAction::checkPosMonsterByY(2, 7, 3));
}

// On a straight line a barrier blocks only between the ends. On a slanted one it blocks when the
// line passes within half a cell of it, and two barriers a full cell off block together when they
// touch corner to corner. From (0, 0) to (2, 1) the line is at height 0.5 in column 1, half a cell
// from both (1, 0) and (1, 1), so either blocks.
TEST_F(LocalActionTest, LineOfFireAcrossBarriers) {
    const struct {
        const char* name;
        Cell from, to;
        std::vector<Cell> barriers;
        bool blocked;
    } cases[] = {
        {"row, between", {0, 0}, {4, 0}, {{2, 0}}, true},
        {"row, beyond", {0, 0}, {2, 0}, {{3, 0}}, false},
        {"column, between", {1, 0}, {1, 3}, {{1, 2}}, true},
        {"column, at the target's side", {1, 0}, {1, 3}, {{0, 2}}, false},
        {"(2, 1) by (1, 0)", {0, 0}, {2, 1}, {{1, 0}}, true},
        {"(2, 1) by (1, 1)", {0, 0}, {2, 1}, {{1, 1}}, true},
        {"(3, 3) by both near misses", {0, 0}, {3, 3}, {{1, 2}, {2, 1}}, true},
        {"(3, 3) by (1, 2) alone", {0, 0}, {3, 3}, {{1, 2}}, false},
        {"(3, 3) by (2, 1) alone", {0, 0}, {3, 3}, {{2, 1}}, false},
        {"(1, 3) by (0, 1)", {0, 0}, {1, 3}, {{0, 1}}, true},
        {"(1, 3) by (1, 2)", {0, 0}, {1, 3}, {{1, 2}}, true},
        {"(1, 3) past (1, 1)", {0, 0}, {1, 3}, {{1, 1}}, false},
        {"(1, 3) past (0, 2)", {0, 0}, {1, 3}, {{0, 2}}, false},
        // Across three columns the crossing distances are halves and ones that floating point misses.
        {"(1, 7) to (4, 3) by (2, 5)", {1, 7}, {4, 3}, {{2, 5}}, true},
        {"(1, 2) to (4, 0) by near misses (1, 1) and (2, 2)", {1, 2}, {4, 0}, {{1, 1}, {2, 2}}, true},
    };
    for (const auto& c : cases) {
        // Barriers of the case before would otherwise still stand in the line.
        clearUnits();
        auto archer = hero("TangMonk", c.from.x, c.from.y);
        for (size_t i = 0; i < c.barriers.size(); ++i)
            barrier("Stone" + std::to_string(i), c.barriers[i].x, c.barriers[i].y);
        EXPECT_EQ(engine->shotBreak(*archer, c.to), c.blocked) << c.name;
        EXPECT_EQ(LocalAction::getShotBreak(*archer, c.to), c.blocked) << c.name;
        // Changed last, since it lifts the block for this archer and the two checks above need the
        // ordinary one.
        archer->charType = std::string(R::CHAEER_ASSASSIN);
        EXPECT_FALSE(engine->shotBreak(*archer, c.to)) << c.name << ": an assassin is never blocked";
    }
}

namespace {

// An exact fraction over the small numbers of the grid.
struct Ratio {
    // Kept unreduced with a positive denominator. The comparisons multiply crosswise, which holds
    // only while no denominator is negative; grid coordinates are small enough that the products
    // stay far from the limit of long long.
    long long n = 0, d = 1;
    // Left implicit so that a plain number or a pair such as {1, 2} can be passed where a Ratio is
    // wanted.
    Ratio(long long num = 0, long long den = 1) : n(num), d(den) {
        if (d < 0) n = -n, d = -d;
    }
    friend Ratio operator+(Ratio a, Ratio b) { return {a.n * b.d + b.n * a.d, a.d * b.d}; }
    friend Ratio operator-(Ratio a, Ratio b) { return {a.n * b.d - b.n * a.d, a.d * b.d}; }
    friend Ratio operator*(Ratio a, Ratio b) { return {a.n * b.n, a.d * b.d}; }
    // A negative divisor puts its sign in the denominator here; the constructor moves it back up.
    friend Ratio operator/(Ratio a, Ratio b) { return {a.n * b.d, a.d * b.n}; }
    Ratio abs() const { return {n < 0 ? -n : n, d}; }
    bool atMost(Ratio o) const { return n * o.d <= o.n * d; }
    // Compares values, not spelling: 2/2 is 1.
    bool is(Ratio o) const { return n * o.d == o.n * d; }
};

std::string cellText(Cell c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

// Blocks stops the line alone, NearMiss only together with a second near miss at its corner, and
// Clear does not count.
enum class Crossing { Clear, NearMiss, Blocks };

// One blocker inside the rectangle of a slanted line, taken from the line's slope and intercept
// in exact arithmetic.
Crossing crossing(Cell s, Cell t, Cell b) {
    // Needs a line that is neither level nor upright: equal columns would make the slope's
    // denominator 0, and equal rows a slope of 0 that is divided by below. For (1, 7) to (4, 3)
    // the slope is -4/3 and the intercept 25/3.
    const Ratio k(t.y - s.y, t.x - s.x);
    const Ratio icpt = Ratio(s.y) - k * Ratio(s.x);
    // Where the line crosses the blocker's row; yr is where it crosses the blocker's column. For
    // the blocker (2, 5) on that line xr is (5 - 25/3) / (-4/3) = 5/2, exactly half a cell away, a
    // case that rounding could tip to either side.
    const Ratio xr = (Ratio(b.y) - icpt) / k;
    const Ratio yr = Ratio(b.x) * k + icpt;
    const Ratio dx = (xr - Ratio(b.x)).abs(), dy = (yr - Ratio(b.y)).abs();
    // Must come before the test for a near miss, because one blocker can meet both. From (0, 0) to
    // (2, 1), the cell (1, 0) is 1 away along its row but 1/2 away along its column, and it
    // blocks.
    if (dx.atMost({1, 2}) || dy.atMost({1, 2})) return Crossing::Blocks;
    if (dx.is(1) || dy.is(1)) return Crossing::NearMiss;
    return Crossing::Clear;
}

}  // namespace

TEST_F(LocalActionTest, EverySlantedLineOfTheGridMatchesTheExactCrossings) {
    // Every slanted line between two cells of the columns and the eleven rows a move may reach,
    // with one barrier on each cell of its rectangle, then with each pair of near misses.
    auto archer = hero("TangMonk", 0, 0);
    auto first = barrier("Stone", 0, 0);
    auto second = barrier("Rock", 0, 0);
    // Far above the highest row used, so a barrier parked here lies in no line's rectangle.
    const Cell away{5, 40};
    // Mismatches are gathered and reported at the end; an error in the rule could otherwise print
    // thousands of failures.
    std::vector<std::string> wrong;
    const auto expect = [&](Cell s, Cell t, Cell a, Cell b, bool blocked) {
        // The same three units are moved about for each check instead of being created anew: 3300
        // slanted lines are tried, each with many barrier places.
        archer->setLocX(s.x), archer->setLocY(s.y);
        first->setLocX(a.x), first->setLocY(a.y);
        second->setLocX(b.x), second->setLocY(b.y);
        if (engine->shotBreak(*archer, t) == blocked) return;
        wrong.push_back(cellText(s) + " to " + cellText(t) + " past " + cellText(a) +
                        (b == away ? "" : " and " + cellText(b)) + (blocked ? " is not blocked" : " is blocked"));
    };
    std::vector<Cell> nearMisses;
    for (int sx = 0; sx <= 5; ++sx)
        for (int sy = 0; sy <= 10; ++sy)
            for (int tx = 0; tx <= 5; ++tx)
                for (int ty = 0; ty <= 10; ++ty) {
                    // Level and upright lines follow another rule and have no usable slope for
                    // crossing().
                    if (tx == sx || ty == sy) continue;
                    const Cell s{sx, sy}, t{tx, ty};
                    nearMisses.clear();
                    for (int bx = std::min(sx, tx); bx <= std::max(sx, tx); ++bx)
                        for (int by = std::min(sy, ty); by <= std::max(sy, ty); ++by) {
                            // The rectangle includes both ends of the line. A barrier there is at
                            // distance 0, so the engine is expected to count it as blocking too.
                            const Crossing c = crossing(s, t, {bx, by});
                            if (c == Crossing::NearMiss) nearMisses.push_back({bx, by});
                            expect(s, t, {bx, by}, away, c == Crossing::Blocks);
                        }
                    for (size_t i = 0; i < nearMisses.size(); ++i)
                        for (size_t j = i + 1; j < nearMisses.size(); ++j) {
                            const Cell a = nearMisses[i], b = nearMisses[j];
                            // Either diagonal counts. From (0, 0) to (3, 3) the near misses (1, 2)
                            // and (2, 1) block together across the line, and so do (1, 2) and (2,
                            // 3) on one side of it; (1, 2) and (3, 2) are two columns apart and do
                            // not.
                            expect(s, t, a, b, std::abs(a.x - b.x) == 1 && std::abs(a.y - b.y) == 1);
                        }
                }
    for (size_t i = 0; i < std::min<size_t>(wrong.size(), 12); ++i) ADD_FAILURE() << wrong[i];
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " lines differ from the exact crossings";
}

TEST_F(LocalActionTest, ChargersAreBlockedByEveryUnitAndOnEverySlantedLine) {
    auto bull = monster("Bull", 2, 6);
    // The code, not the name given at creation, makes the unit a charger.
    bull->code = std::string(R::MONSTER_BULL);
    hero("TangMonk", 2, 4);
    monster("Snake", 4, 6);
    EXPECT_TRUE(engine->shotBreak(*bull, {2, 2}));
    EXPECT_FALSE(engine->shotBreak(*bull, {2, 5}));
    EXPECT_TRUE(engine->shotBreak(*bull, {5, 6}));
    EXPECT_FALSE(engine->shotBreak(*bull, {0, 6}));
    // The target is the next cell on the diagonal with nothing near it: for a charger the slant
    // alone is enough. The plain snake below has a free slanted line over the same rows.
    EXPECT_TRUE(engine->shotBreak(*bull, {3, 5}));
    EXPECT_TRUE(engine->shotBreak(*bull, {0, 2}));
    auto snake = monster("Cobra", 1, 6);
    EXPECT_FALSE(engine->shotBreak(*snake, {0, 2}));
}

// ---------------------------------------------------------------- monster moves

TEST_F(LocalActionTest, AMonsterWithAHeroInRangeStaysEvenBehindABarrier) {
    // From (2, 5) the offset (0, 3) already reaches the hero at (2, 2). The test for staying looks
    // at range only, so the barrier at (2, 3) does not send the monster in search of a better
    // cell, even though it shuts the line of fire.
    auto snake = monster("Snake", 2, 5);
    snake->attackPos = offsets({{0, 3}});
    snake->movePos = offsets({{0, 1}, {1, 1}});
    hero("TangMonk", 2, 2);
    barrier("Stone", 2, 3);
    Cell to;
    EXPECT_FALSE(engine->getMonsterMovePos(*snake, to));
}

TEST_F(LocalActionTest, AMonsterTakesTheCellReachingTheMostHeroesTheNearestOfEqualCounts) {
    hero("TangMonk", 1, 2);
    hero("SonGoku", 3, 2);
    auto snake = monster("Snake", 2, 6);
    snake->attackPos = offsets({{0, 3}, {0, 2}});
    // Listed longest first: the sort takes the nearer of two cells that reach one hero each.
    snake->movePos = offsets({{-1, 2}, {1, 1}});
    Cell to;
    ASSERT_TRUE(engine->getMonsterMovePos(*snake, to));
    EXPECT_EQ(to, (Cell{3, 5}));
    // The sort works on the unit's own list, so the new order stays with it after the query.
    EXPECT_EQ(snake->movePos->front(), (Cell{1, 1}));
    // A cell reaching two beats a nearer one reaching one.
    hero("Sandy", 1, 1);
    // From (1, 4) the two attack offsets now hit rows 1 and 2 of column 1, two heroes against the
    // one reached from (3, 5).
    ASSERT_TRUE(engine->getMonsterMovePos(*snake, to));
    EXPECT_EQ(to, (Cell{1, 4}));
}

TEST_F(LocalActionTest, MonsterMovesKeepToTheRowAndColumnBounds) {
    // A monster at (2, 5) with the view's bottom row at 0; one move offset, one attack offset.
    const struct {
        const char* name;
        // Negative y offsets point up the grid: the move (0, -5) goes from row 5 to row 10 and the
        // attack (0, 1) from there down to row 9. The cases pair a cell just inside each limit
        // with one just outside it: rows 0 to 10 and columns up to 5 for the move, but only the
        // rows strictly between 0 and 10 for a hero to count.
        Cell move, attack, heroAt;
        bool moves;
    } cases[] = {
        {"to row cur", {0, 5}, {0, -1}, {2, 1}, true},
        {"to row cur + 10", {0, -5}, {0, 1}, {2, 9}, true},
        {"to row cur + 11", {0, -6}, {0, 2}, {2, 9}, false},
        {"to column 5", {3, 0}, {-1, 0}, {4, 5}, true},
        {"to column 6", {4, 0}, {-1, 0}, {5, 5}, false},
        {"a hero in row cur is not counted", {0, 4}, {0, 1}, {2, 0}, false},
        {"a hero in row cur + 10 is not counted", {0, -4}, {0, -1}, {2, 10}, false},
    };
    for (const auto& c : cases) {
        clearUnits();
        auto snake = monster("Snake", 2, 5);
        snake->movePos = offsets({c.move});
        snake->attackPos = offsets({c.attack});
        hero("TangMonk", c.heroAt.x, c.heroAt.y);
        Cell to;
        EXPECT_EQ(engine->getMonsterMovePos(*snake, to), c.moves) << c.name;
        if (c.moves) {
            EXPECT_EQ(to, (Cell{2 + c.move.x, 5 - c.move.y})) << c.name;
        }
    }
}

// One move, from (2, 6) to (2, 2), from which the hero in row 1 is in reach. First a barrier
// halfway at (2, 4) forbids it, then, with the path free, a second monster on the goal itself.
TEST_F(LocalActionTest, ABarrierOnThePathAndOccupiedCellsAreNeverTaken) {
    hero("TangMonk", 2, 1);
    auto snake = monster("Snake", 2, 6);
    snake->attackPos = offsets({{0, 1}});
    snake->movePos = offsets({{0, 4}});
    barrier("Stone", 2, 4);
    Cell to;
    EXPECT_FALSE(engine->getMonsterMovePos(*snake, to));
    clearUnits();
    hero("TangMonk", 2, 1);
    snake = monster("Snake", 2, 6);
    snake->attackPos = offsets({{0, 1}});
    snake->movePos = offsets({{0, 4}});
    monster("Cobra", 2, 2);
    EXPECT_FALSE(engine->getMonsterMovePos(*snake, to));
}

TEST_F(LocalActionTest, ABarrierHalfACellFromASlantedPathAcrossThreeColumnsKeepsAMonsterBack) {
    auto snake = monster("Snake", 1, 7);
    snake->movePos = offsets({{3, 4}});
    snake->attackPos = offsets({{0, 1}});
    hero("TangMonk", 4, 2);
    Cell to;
    // Shows first that the move is allowed, so the refusal below can only come from the barrier.
    // The path from (1, 7) to (4, 3) crosses row 5 at column 2.5, exactly half a cell from it.
    ASSERT_TRUE(engine->getMonsterMovePos(*snake, to));
    EXPECT_EQ(to, (Cell{4, 3}));
    barrier("Stone", 2, 5);
    EXPECT_FALSE(engine->getMonsterMovePos(*snake, to));
}

TEST_F(LocalActionTest, TheMovePhaseLeavesBossesHeldMonstersAndChargersOffTheDiagonal) {
    hero("TangMonk", 0, 1);
    auto king = boss("BullKing", 3, 8);
    king->movePos = offsets({{0, 1}});
    king->attackPos = offsets({{0, 6}});
    auto held = monster("Snake", 5, 6);
    held->hasLock = true;
    held->movePos = offsets({{0, 1}});
    held->attackPos = offsets({{5, 4}});
    auto bull = monster("Bull", 1, 6);
    bull->code = std::string(R::MONSTER_BULL);
    // The straight offset (0, 4) leads to (1, 2), from where the attack (-1, 1) reaches the hero
    // at (0, 1). The other two are slanted, which a charger never takes.
    bull->movePos = offsets({{1, 1}, {-1, 1}, {0, 4}});
    bull->attackPos = offsets({{-1, 1}});
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(king->loc, (Cell{3, 8}));
    EXPECT_EQ(held->loc, (Cell{5, 6}));
    EXPECT_EQ(bull->loc, (Cell{1, 2}));
    ASSERT_TRUE(engine->statuses.contains(bull->name));
    EXPECT_EQ(engine::jint32(engine->statuses[bull->name], "y0"), 6);
    EXPECT_EQ(engine::jint32(engine->statuses[bull->name], "y1"), 2);
}

// ---------------------------------------------------------------- fire phases

TEST_F(LocalActionTest, DoctorsFireFirstThenTheGreatestQuickDraw) {
    // The doctors' common target. Their shots are only noted and heal nothing, so it is still hurt
    // when the second doctor's turn comes.
    auto hurt = hero("Hurt", 0, 1);
    hurt->health = 50;
    // Placed before the others although it fires last, so the order of placing cannot explain the
    // expected order.
    auto five = shooter("Five", 2, 1, offsets({{0, 2}}));
    five->quickDraw = 5;
    auto docA = shooter("DocA", 1, 1, offsets({{-1, 0}}));
    docA->charType = std::string(R::CAREER_DOCTOR);
    auto nine = shooter("Nine", 3, 1, offsets({{0, 2}}));
    nine->quickDraw = 9;
    auto docB = shooter("DocB", 0, 2, offsets({{0, -1}}));
    docB->charType = std::string(R::CAREER_DOCTOR);
    monster("Snake", 2, 3);
    monster("Cobra", 3, 3);
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(log.names, (std::vector<std::string>{docA->name, docB->name, nine->name, five->name}));
}

// The three aim at the same snake and are ranked by quickDraw, with the held one in the middle.
// The last shot follows the first by 30 frames, the first one's 0.5 s, so the held hero adds no
// wait of its own.
TEST_F(LocalActionTest, AHeldHeroIsSkippedAtOnce) {
    monster("Snake", 2, 3);
    auto first = shooter("First", 2, 1, offsets({{0, 2}}));
    first->quickDraw = 9;
    first->shot = 0.5;
    auto held = shooter("Held", 1, 1, offsets({{1, 2}}));
    held->quickDraw = 8;
    held->hasLock = true;
    auto last = shooter("Last", 3, 1, offsets({{-1, 2}}));
    last->quickDraw = 7;
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    stepFrames();
    ASSERT_EQ(log.names, (std::vector<std::string>{first->name, last->name}));
    EXPECT_NEAR(log.frames[1] - log.frames[0], 30, 1);
}

TEST_F(LocalActionTest, HeroTargetsFollowBarriersHypnosisDoctorsAndHiddenBosses) {
    const struct {
        const char* name;
        // Run after the archer has been placed at (2, 1) with the single target cell (2, 3), so a
        // case can change the archer as well as fill the grid.
        std::function<void(Noting<Hero>&)> setup;
        bool fires;
    } cases[] = {
        {"a monster in range", [this](Noting<Hero>&) { monster("Snake", 2, 3); }, true},
        {"a monster behind a barrier",
         [this](Noting<Hero>&) {
             monster("Snake", 2, 3);
             barrier("Stone", 2, 2);
         },
         false},
        {"a monster behind a barrier, breaking barriers",
         [this](Noting<Hero>& h) {
             monster("Snake", 2, 3);
             barrier("Stone", 2, 2);
             // A value above zero lets the barrier itself be a target, so one standing in the line
             // no longer spares the monster behind it.
             h.break_barrier = 0.5;
         },
         true},
        {"only a barrier, breaking barriers",
         [this](Noting<Hero>& h) {
             barrier("Stone", 2, 3);
             h.break_barrier = 0.5;
         },
         true},
        {"only a barrier", [this](Noting<Hero>&) { barrier("Stone", 2, 3); }, false},
        {"a hidden boss",
         [this](Noting<Hero>&) { boss("BullKing", 2, 4)->setVisible(false); }, false},
        {"a boss in view", [this](Noting<Hero>&) { boss("BullKing", 2, 4); }, true},
        {"hypnotised, a hero in range",
         [this](Noting<Hero>& h) {
             // Hypnosis turns the choice of targets round: heroes are shot at and monsters are
             // not.
             h.HYP = true;
             hero("SonGoku", 2, 3);
         },
         true},
        {"hypnotised, a monster in range",
         [this](Noting<Hero>& h) {
             h.HYP = true;
             monster("Snake", 2, 3);
         },
         false},
        {"a doctor, a hero at full health",
         [this](Noting<Hero>& h) {
             h.charType = std::string(R::CAREER_DOCTOR);
             hero("SonGoku", 2, 3);
         },
         false},
        {"a doctor, a hurt hero",
         [this](Noting<Hero>& h) {
             h.charType = std::string(R::CAREER_DOCTOR);
             hero("SonGoku", 2, 3)->health = 10;
         },
         true},
    };
    for (const auto& c : cases) {
        clearUnits();
        // Emptied in place: the units hold a pointer to this very object, and the count below is
        // for one case only.
        log = {};
        auto archer = shooter("Archer", 2, 1, offsets({{0, 2}}));
        c.setup(*archer);
        runSeconds(0.2);
        // Starts the step without the guards and the button, which suits a loop that only asks who
        // fires.
        engine->setActionType(LocalAction::MOVE_TYPE_HOLD);
        ASSERT_TRUE(runStep(engine)) << c.name;
        EXPECT_EQ(log.names.size(), c.fires ? 1u : 0u) << c.name;
    }
}

// A charger needs its own column free down to the hero. With the boss at (1, 4) the column is
// closed by the right half of its block, so looking at the boss's own cell would miss it.
TEST_F(LocalActionTest, BoarsAndBullsHoldFireBehindAMonsterOfTheirColumn) {
    const struct {
        const char* name;
        bool withBoss;
        bool fires;
    } cases[] = {{"nobody between", false, true}, {"a boss cell between", true, false}};
    for (const auto& c : cases) {
        clearUnits();
        log = {};
        hero("TangMonk", 2, 1);
        auto boar = enemy("Boar", 2, 6, offsets({{0, 5}}));
        boar->code = std::string(R::MONSTER_BOAR);
        // The boss's own cell lies in the column to the left; its block covers (2, 4) and (2, 3).
        if (c.withBoss) boss("BullKing", 1, 4)->setVisible(true);
        engine->setActionType(LocalAction::MOVE_TYPE_HOLD);
        ASSERT_TRUE(runStep(engine)) << c.name;
        EXPECT_EQ(log.names.size(), c.fires ? 1u : 0u) << c.name;
    }
    // A monster standing between at its own cell drops the hero from the line; the look goes on.
    clearUnits();
    log = {};
    hero("TangMonk", 2, 1);
    // The second target, beside the boar in the same row. The snake shuts the column to the first
    // hero, yet the boar fires once, so one lost target does not end the search.
    hero("SonGoku", 3, 6);
    auto boar = enemy("Boar", 2, 6, offsets({{0, 5}, {1, 0}}));
    boar->code = std::string(R::MONSTER_BOAR);
    monster("Snake", 2, 3);
    engine->setActionType(LocalAction::MOVE_TYPE_HOLD);
    ASSERT_TRUE(runStep(engine));
    EXPECT_EQ(log.names, (std::vector<std::string>{boar->name}));
}

TEST_F(LocalActionTest, WithNoMonsterLeftTheLockIsReleasedRightAfterTheHeroes) {
    auto archer = shooter("Archer", 2, 1, offsets({{0, 2}}));
    archer->shot = 0.5;
    barrier("Stone", 2, 3);
    // With no monster on the grid the barrier is the only thing to shoot at, and this makes it a
    // valid target.
    archer->break_barrier = 1;
    ASSERT_TRUE(tapCommand(R::UI_ACTION_HOLD));
    // Enough for the 36 frames of the hero wait and the shot after it, which must be in the log
    // before its frame can be read.
    frames(40);
    ASSERT_EQ(log.names.size(), 1u);
    const int shotAt = log.frames[0];
    stepFrames();
    // The 30 frames of the shot's own 0.5 s and about one more: no time is spent on a monster
    // phase.
    EXPECT_NEAR(log.frame - shotAt, 31, 2);
}

TEST_F(LocalActionTest, AttackOffsetsAreLookedAtInTheOrderOfTheirText) {
    auto unit = hero("TangMonk", 2, 1);
    // Compared as text, the minus sign comes before the digits and -1 before -2, which is not the
    // order of the numbers. The sort changes the unit's list itself.
    unit->attackPos = offsets({{0, 1}, {1, -1}, {-1, 2}, {-2, 0}, {-1, -1}, {0, -2}, {2, 0}});
    LocalAction::sortAttackPos(*unit);
    EXPECT_EQ(*unit->attackPos,
              (std::vector<Cell>{{-1, -1}, {-1, 2}, {-2, 0}, {0, -2}, {0, 1}, {1, -1}, {2, 0}}));
}

}  // namespace

// ---------------------------------------------------------------- on the real battle screen

namespace {

// Plays on the real battle screen, where units, bar and boss come from the mission and the team.
// Each opened screen brings its own engine, so it is looked up when needed and is null while no
// battle screen is there.
class LocalBattleTest : public BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        setAppearRow(8);
    }
    std::shared_ptr<LocalAction> engine() const {
        return std::dynamic_pointer_cast<LocalAction>(BattleState::actionLayer.lock());
    }
    // A fresh battle of the layout with sprite-firing heroes and snakes; the heroes stand.
    void start(const std::vector<std::string>& layout) {
        // The units, team and mission must be in place before the screen opens, because the screen
        // builds its battle from them.
        bindSpriteUnits({"SonGoku", "WhiteHorse", "TangMonk"}, {"s"});
        teamHero("SonGoku", 1, 0);
        teamHero("WhiteHorse", 2, 0);
        teamHero("TangMonk", 3, 0);
        useMission(layout);
        openBattleScreen();
        // The entrance: 0.2 s later for each column, the last hero on column 3.
        runSeconds(0.5 + 3 * 0.2 + 0.8 + 0.2);
        // A failed assertion leaves only this method; a caller that must not go on wraps the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(engine());
        // The engine exists only once the screen is open, so the upload can be switched off no
        // earlier.
        engine()->isSavaTeam = true;
    }
    // Plays commands until the battle is over (at most that many steps): Advance, or Hold when
    // the advance is refused. Answers each step's change records as text.
    std::vector<std::string> play(int steps) {
        std::vector<std::string> records;
        for (int i = 0; i < steps && !BattleState::isOver; ++i) {
            auto layer = engine();
            // Tells how the last advance went. Holding after a refusal lets the team shoot at what
            // blocks the way; repeating the advance would change nothing.
            const bool refused = layer->disAction;
            layer->command(refused ? LocalAction::MOVE_TYPE_HOLD : LocalAction::MOVE_TYPE_ADVANCE);
            // A step that does not end stops the play and adds no record.
            if (!runStep(layer)) break;
            // The entries of the step report, merged at the step's end.
            records.push_back(engine::toJsonText(layer->statuses));
            runSeconds(0.2);
        }
        return records;
    }
};

}  // namespace

TEST_F(LocalBattleTest, TheBossStepGreysAdvanceAndReleasesTheLockAfterTheEntrance) {
    start({"......", "..塔...", "......", "......", "......", "......", "......", ".....s", "......", "......"});
    auto layer = engine();
    ASSERT_GT(BattleState::bossSetp, 0);
    // Set by hand so that the single advance below brings the boss in, without playing up to it.
    BattleState::bossSetp = 5;
    // The name carries the column and the row counted from the layout's last line, starting at 0:
    // column 5, row 2.
    auto snake = BattleState::monsters.get("Snake5_2");
    ASSERT_TRUE(snake);
    const Cell snakeAt = snake->loc;
    const int steps = BattleState::stepNum;
    layer->command(LocalAction::MOVE_TYPE_ADVANCE);
    runFrames(2);
    EXPECT_EQ(UserData::currentGridRow, BattleState::initGridRow + 1);
    // The entrance by time from the command: at about 0.7 s the button still works, at 0.9 s it is
    // grey, at 1.8 s the step still runs and at 2.0 s it has ended.
    runSeconds(0.7);
    EXPECT_TRUE(layer->advanceBtn->container->touchable());
    runSeconds(0.2);
    EXPECT_FALSE(layer->advanceBtn->container->touchable());
    EXPECT_TRUE(layer->isStepRunning());
    runSeconds(0.9);
    EXPECT_TRUE(layer->isStepRunning());
    runSeconds(0.2);
    EXPECT_FALSE(layer->isStepRunning());
    // The boss step ends without a turn for the monsters and is not counted in stepNum.
    EXPECT_EQ(snake->loc, snakeAt);
    EXPECT_EQ(BattleState::stepNum, steps);
    EXPECT_TRUE(BattleState::characerLayer.lock()->boss->visible());
}

TEST_F(LocalBattleTest, TheBackButtonWaitsForTheStepEvenWhenAFailureClearedTheLock) {
    start({"......", "......", "......", "......", "......", ".....s", "......", "......"});
    auto layer = engine();
    layer->command(LocalAction::MOVE_TYPE_HOLD);
    runFrames(2);
    // Imitates a failed request, which clears the lock in the middle of a step. The back button
    // must therefore look at the step flag, or its dialog would open over moving units.
    MainData::isPlaying = false;
    battleScreen()->backFun();
    EXPECT_FALSE(battleScreen()->getChildByName("selectDialog"));
    ASSERT_TRUE(runStep(layer));
    battleScreen()->backFun();
    EXPECT_TRUE(battleScreen()->getChildByName("selectDialog"));
}

TEST_F(LocalBattleTest, OneSeedPlaysTheSameBattleToTheSameWin) {
    const std::vector<std::string> layout = {"......", "......", "......", "..s...", "......", "s....s", "......", "......"};
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
        // Seeded before the battle is built, so whatever the setup draws is the same in both runs
        // as well.
        seed(kSeed);
        BattleState::reset();
        // start() adds its three heroes each time; without this the second run would begin with
        // the first one's team still in place.
        UserData::team.clearTeam();
        ASSERT_NO_FATAL_FAILURE(start(layout));
        run = play(40);
        EXPECT_TRUE(BattleState::isOver);
        EXPECT_TRUE(BattleState::isWin);
        closeBattleScreen();
    }
    // Two empty runs would be equal too, so this makes sure that something was played.
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(LocalBattleTest, AScreenshotMidStepWithShotsInFlight) {
    LangManager::init();
    start({"......", "......", "......", "......", ".s.s..", "..s...", "......", "......"});
    auto layer = engine();
    layer->command(LocalAction::MOVE_TYPE_HOLD);
    // Frames until the first sprite has flown a little way.
    for (int i = 0; i < 60 * 5; ++i) {
        runFrames(1);
        bool flying = false;
        // A shot in flight is a child of the particle layer, known by "_pro" in its name.
        for (const auto& child : particleLayer()->childrens.values())
            if (child->name.find("_pro") != std::string::npos) flying = true;
        if (flying) break;
    }
    // A shot has only just appeared when the loop ends; the extra time carries it away from its
    // shooter.
    runSeconds(0.15);
    ASSERT_TRUE(stage().saveScreenshot("battle_shots_in_flight.png"));
}
