// The scripted first battle on the real battle screen of mission 1: the heroes come on stage, the
// trigger raises the script, and injected touches follow it phase by phase against the turn engine
// (or a recording action layer for the server-driven setting).

#include "ui/newbie/BattleOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/newbie/DialogueBox.h"
#include "ui/newbie/Direction.h"
#include "ui/newbie/Drop.h"
#include "ui/newbie/NewbieAction.h"
#include "ui/newbie/NewbieCheck.h"
#include "ui/screens/battlescreen/ActionObject.h"
#include "ui/screens/battlescreen/BattleScreen.h"
#include "ui/screens/battlescreen/BattleState.h"
#include "ui/screens/battlescreen/LocalAction.h"
#include "ui/screens/battlescreen/RedLine.h"
#include "utils/LangManager.h"

namespace {

using Phase = BattleOperation::Phase;
using testing_support::BattleTestEnv;

// Mission 1 as the script expects it: Spalpeen in cell (2, 5), farthest row first.
const std::vector<std::string> kMission1 = {"..S...", "......", "......", "......", "......", "......"};

// Sets up the state in which NewbieCheck raises the script: the battle screen, mission 1 as the
// highest open one, and a visit to the team window. The helpers read the running script afresh on
// each call and fold its absence into a plain value, such as Phase::Ended or an alpha of -1, so
// that a test can ask at any time without holding the script alive.
class BattleOperationTest : public BattleTestEnv {
protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        // The root's frame: the screen, then the tutorial dispatcher, then the polled touch is cleared.
        stage().app().setFrameRoutine([this] {
            if (auto s = Game::game ? Game::game->currentScreen : nullptr) s->update();
            dispatcher.update();
            MainData::touchPhase = "";
            MainData::touch.reset();
        });
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        UserData::maxMissionID = 1;
        NewbieCheck::isSelectTeam = true;
        setAppearRow(8);
        LangManager::init();
    }

    // Mission 1's battle with the horse and the monk where the new player's team puts them.
    void openMission(const std::vector<std::string>& layout = kMission1, int horseColumn = 0) {
        // The column matters to the script: it looks its units up by fixed keys, and a horse that
        // starts elsewhere is not found under BattleOperation::kHorse.
        teamHero("WhiteHorse", horseColumn, 0);
        teamHero("TangMonk", 1, 0);
        useMission(layout);
        openBattleScreen();
    }
    // Runs until the script has started (the heroes stand); false when it never does.
    bool untilScript() {
        // 240 frames are four seconds at 60 frames a second. The check after the loop catches a
        // script that starts in the very last frame.
        for (int i = 0; i < 240; ++i) {
            if (op()) return true;
            runFrames(1);
        }
        return op() != nullptr;
    }
    // Null when there is no battle screen, no overlay on it, or an overlay of another type. The
    // result can turn null after any frame, so a test asserts it before using its members.
    std::shared_ptr<BattleOperation> op() const {
        return battleScreen() ? std::dynamic_pointer_cast<BattleOperation>(battleScreen()->getChildByName(NewbieBase::kName))
                              : nullptr;
    }
    // No script reads as Ended, both before it starts and after it is gone, so loops that wait for
    // a phase also need a limit.
    Phase phase() const { return op() ? op()->phase() : Phase::Ended; }
    std::shared_ptr<Hero> horse() const { return BattleState::heros.get(BattleOperation::kHorse); }
    std::shared_ptr<Hero> monk() const { return BattleState::heros.get(BattleOperation::kMonk); }
    std::shared_ptr<Character> monster() const { return BattleState::monsters.get(BattleOperation::kMonster); }
    std::shared_ptr<ActionObject> engine() const { return battleScreen()->actionLayer(); }
    // Two conditions have to clear: the lock that isPlaying reports and the step that is being
    // played.
    bool engineIdle() const { return !engine()->isPlaying() && !engine()->isStepRunning(); }

    static engine::Point centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // Without a hole the result starts at -1 and has no size, so a comparison with a real hole
    // fails instead of reading a null pointer.
    engine::Rect hole() const { return op() && op()->clickRect ? *op()->clickRect : engine::Rect{-1, -1, 0, 0}; }
    // A value of -1 means that no mask part stands and touches reach the screen; 0.001 is a mask
    // that is there but can hardly be seen.
    float maskAlpha() const {
        auto o = op();
        return o && !o->maskParts().empty() ? o->maskParts().front()->alpha() : -1;
    }
    std::shared_ptr<DialogueBox> bubble() const {
        return op() ? std::dynamic_pointer_cast<DialogueBox>(op()->getChildByName("DialogueBox")) : nullptr;
    }
    std::shared_ptr<GameObject> pointer() const { return op() ? op()->getChildByName(R::NEWBIE_ARROW) : nullptr; }
    std::shared_ptr<GameObject> explanation() const { return op() ? op()->getChildByName("newbie_explainBox") : nullptr; }
    // A finger down and up in the hole.
    void tapHole() {
        // Worked out once, because the press alone may move the script on and change the hole; the
        // release has to come at the same point.
        const auto p = centre(hole());
        stage().press(p);
        stage().release(p);
    }
    void runUntilPhase(Phase wanted, double maxSeconds = 10) {
        // The default limit is 600 frames. The phase is compared before each frame, so none is run
        // when the script is already there.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) && phase() != wanted; ++i) runFrames(1);
        // Compared by name so that a failure can be read. A failed ASSERT leaves only this helper,
        // and the calling test goes on.
        ASSERT_EQ(BattleOperation::phaseName(phase()), BattleOperation::phaseName(wanted));
    }
    // From the start to the drag, phase A run out.
    void toDrag() {
        ASSERT_TRUE(untilScript());
        // The drag begins 14 seconds after the start, so this stops just short of it and the last
        // frames are run one by one.
        runSeconds(13.9);
        runUntilPhase(Phase::B1);
    }
    // Drags the horse from its cell's middle to the middle of the cell at (column, row) of the view.
    void dragHorseTo(int column, int row) {
        auto h = horse();
        const engine::Point from{static_cast<float>(h->x()) + 48, static_cast<float>(h->y()) + 48};
        // For cell (1, 1) on a view whose lowest row is -2, this gives x = 95 + 33 + 48 = 176 and
        // y = (9 - 3) * 96 + 48 = 624. The row is counted from the view's lowest row, so the same
        // cell lies elsewhere once the grid has advanced.
        const engine::Point to{static_cast<float>(column * 95 + 33 + 48),
                               static_cast<float>((9 - (row - UserData::currentGridRow)) * 96 + 48)};
        stage().press(from);
        // The halfway point makes the finger travel as in a real drag; the first move is also what
        // takes the guiding hand away.
        stage().move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        stage().move(to);
        stage().release(to);
    }
    // After the command bar has slid back in.
    void shot(const std::string& file) {
        // These frames run the script's clock too: a picture costs 12 / 60 = 0.2 seconds, which a
        // test with exact times has to count.
        runFrames(12);
        EXPECT_TRUE(stage().saveScreenshot("newbie/battle/" + file + ".png"));
    }

    NewbieAction dispatcher;
};

TEST(BattleOperationCell, TheDropCellRoundsHalvesUpward) {
    UserData::currentGridRow = -2;
    // The cases turn over at halves of 96. For x, 81 lies 48 / 96 = 0.5 past 33 and goes to column
    // 1, while 80.9 stays in column 0, and -15 is -0.5 and goes up to column 0. For y, 624 / 96 =
    // 6.5 goes up to 7 and gives row 9 - 7 - 2 = 0, while 623.9 falls to 6 and gives row 1.
    const struct {
        float x, y;
        Cell cell;
    } cases[] = {
        {33, 672, {0, 0}}, {128, 576, {1, 1}}, {81, 672, {1, 0}}, {80.9f, 672, {0, 0}},
        {33, 624, {0, 0}}, {33, 623.9f, {0, 1}}, {513, 480, {5, 2}}, {-15, 768, {0, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BattleOperation::dropCell(c.x, c.y), c.cell) << c.x << ", " << c.y;
    }
    UserData::currentGridRow = 3;
    // The view's lowest row is added at the end: 576 / 96 = 6, and 9 - 6 + 3 = 6.
    EXPECT_EQ(BattleOperation::dropCell(128, 576), (Cell{1, 6}));
}

TEST_F(BattleOperationTest, PhaseATalksOnItsDelaysAndSwallowsEveryTouchButTheSkipButton) {
    openMission();
    ASSERT_TRUE(untilScript());
    auto o = op();
    EXPECT_EQ(BattleOperation::amount, 1);
    // Starting the script uses up the visit to the team window, so a test that opens a second
    // battle has to set the flag again.
    EXPECT_FALSE(NewbieCheck::isSelectTeam);
    EXPECT_EQ(o->outBtn->x(), 510);
    EXPECT_EQ(o->outBtn->y(), 120);
    EXPECT_EQ(phase(), Phase::A1);
    ASSERT_TRUE(bubble());
    EXPECT_EQ(bubble()->text, Misc::lang("guide_manktang_talk1"));
    EXPECT_EQ(bubble()->x(), 128);
    // The bubble grows upward: its lower edge rests on y 672, the top of the heroes' row, whatever
    // its height.
    EXPECT_FLOAT_EQ(bubble()->y() + bubble()->height(), 672);
    EXPECT_FLOAT_EQ(maskAlpha(), 0.001f);
    shot("a1_monk_talks");

    // Neither a command button nor a hero takes a touch.
    const struct {
        // The second figure counts seconds from the start of the script. The last row has no key
        // because the drag phase brings no bubble to compare.
        Phase phase;
        double at;
        const char* key;
        float x;
    } talks[] = {{Phase::A2, 4, "guide_horse_talk1", 20}, {Phase::A3, 8, "guide_manktang_talk2", 128},
                 {Phase::A4, 11, "guide_horse_talk2", 20}, {Phase::B1, 14, nullptr, 0}};
    double now = 12.0 / 60;  // the screenshot's frames
    for (const auto& t : talks) {
        SCOPED_TRACE(BattleOperation::phaseName(t.phase));
        // The taps of a row fall in the phase before it. Before B1 that is A4, when the screen is
        // open and they would reach the buttons, so that row is left out.
        if (t.phase != Phase::B1) {
            stage().tap({192 + 65, 885 + 40});
            stage().tap({static_cast<float>(horse()->x()) + 48, static_cast<float>(horse()->y()) + 48});
            // The two taps take four frames together, and leaving them out would make the checks
            // drift against the script's delays.
            now += 4.0 / 60;
            EXPECT_TRUE(engineIdle());
            EXPECT_EQ(horse()->locX(), 0);
        }
        // The phase is read 0.05 seconds before and after its time. For A2 that means 4 - 0.27 -
        // 0.05, or about 3.68 seconds to run, and then another 0.1.
        runSeconds(t.at - now - 0.05);
        EXPECT_NE(phase(), t.phase);
        runSeconds(0.1);
        now = t.at + 0.05;
        EXPECT_EQ(phase(), t.phase);
        if (t.key) {
            ASSERT_TRUE(bubble());
            EXPECT_EQ(bubble()->text, Misc::lang(t.key));
            EXPECT_EQ(bubble()->x(), t.x);
        }
    }
}

TEST_F(BattleOperationTest, DuringTheLastBubbleTheScreenIsOpen) {
    openMission();
    ASSERT_TRUE(untilScript());
    // The fourth bubble comes at 11 seconds; the extra 0.05 puts the test just inside its three
    // seconds.
    runSeconds(11.05);
    ASSERT_EQ(phase(), Phase::A4);
    EXPECT_TRUE(op()->maskParts().empty());
    EXPECT_EQ(op()->action, "herotalk");
    shot("a4_screen_open");
    // The Advance button works for those three seconds; the script waits its turn.
    EXPECT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    EXPECT_FALSE(engineIdle());
}

TEST_F(BattleOperationTest, TheDragLeadsTheHorseInFrontOfTheMonkOnly) {
    openMission();
    toDrag();
    auto h = horse();
    // The hole spans two by two cells, from the horse's cell at (33, 672) up and right to the cell
    // in front of the monk at (128, 576).
    const engine::Rect b1{33, 576, 192, 192};
    EXPECT_EQ(hole().x, b1.x);
    EXPECT_EQ(hole().y, b1.y);
    EXPECT_EQ(hole().width, b1.width);
    EXPECT_EQ(hole().height, b1.height);
    EXPECT_FLOAT_EQ(maskAlpha(), 0.5f);
    // The drag arrow, where it stands, runs from the horse to the one cell the drag accepts: its
    // drawn pixels reach farthest up and right inside that cell and farthest down and left inside
    // the horse's own.
    {
        auto arrow = std::dynamic_pointer_cast<engine::Image>(stage().find(std::string(BattleOperation::kDragArrowName)));
        ASSERT_TRUE(arrow && arrow->texture() && arrow->texture()->data());
        // The picture may be part of a larger texture, so only its own region is copied, four
        // bytes for each pixel.
        const engine::Rect r = arrow->texture()->region();
        const int w = static_cast<int>(r.width), ht = static_cast<int>(r.height);
        const auto px = arrow->texture()->data()->copyRegion(static_cast<int>(r.x), static_cast<int>(r.y), w, ht);
        ASSERT_EQ(px.size(), static_cast<size_t>(w * ht * 4));
        std::optional<engine::Point> tip, tail;
        for (int y = 0; y < ht; ++y)
            for (int x = 0; x < w; ++x) {
                // The fourth byte is the alpha. Pixels less than half opaque are passed over, so
                // that a soft edge does not decide where the arrow ends.
                if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] < 128) continue;
                // The middle of the pixel is taken to stage coordinates, which brings in the
                // arrow's position along with its rotation and scale.
                const engine::Point at = arrow->localToGlobal({x + 0.5f, y + 0.5f});
                // Since y grows downward, x - y grows to the right and up: a point at (200, 600)
                // gives -400 and one at (60, 720) gives -660, so the largest value is the tip and
                // the smallest the tail.
                if (!tip || at.x - at.y > tip->x - tip->y) tip = at;
                if (!tail || at.x - at.y < tail->x - tail->y) tail = at;
            }
        ASSERT_TRUE(tip && tail);
        // The left and top edges belong to the cell and the right and bottom ones do not.
        const auto inCell = [](engine::Point p, float x, float y) { return p.x >= x && p.x < x + 96 && p.y >= y && p.y < y + 96; };
        EXPECT_TRUE(inCell(*tip, 33 + 96, 672 - 96)) << "tip at " << tip->x << ", " << tip->y;
        EXPECT_TRUE(inCell(*tail, 33, 672)) << "tail at " << tail->x << ", " << tail->y;
    }
    auto hand = stage().find(std::string(BattleOperation::kHandName));
    ASSERT_TRUE(hand);
    // The hand loop: from (horse + 76), pressed in 0.5 s, then after 0.3 s a sweep of 0.9 s.
    EXPECT_FLOAT_EQ(hand->x(), 33 + 76);
    EXPECT_FLOAT_EQ(hand->y(), 672 + 76);
    runSeconds(0.5);
    EXPECT_NEAR(hand->scaleX(), 0.8f, 0.01);
    EXPECT_NEAR(hand->y(), 672 + 86, 0.5);
    // Ends 0.02 seconds before the sweep does, which is why the position may still be up to 3
    // points away.
    runSeconds(0.3 + 0.88);
    EXPECT_NEAR(hand->x(), 33 + 76 + 96, 3);
    EXPECT_NEAR(hand->y(), 672 + 76 - 96, 3);
    // Three frames are 0.05 seconds, enough to pass the end of the sweep and be back at the start
    // of the loop.
    runFrames(3);
    EXPECT_NEAR(hand->x(), 33 + 76, 0.5) << "the loop starts again";
    shot("b1_drag");

    // Wrong cells send it back to (0, 0) and the drag may be tried again.
    const struct {
        const char* what;
        int column, row;
    } wrong[] = {{"two rows forward", 0, 2}, {"the monk's own cell", 1, 0}, {"in front of itself", 0, 1}};
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.what);
        dragHorseTo(w.column, w.row);
        // Half a second lets the horse get back before both its cell and its drawn place are
        // checked.
        runSeconds(0.5);
        EXPECT_EQ(phase(), Phase::B1);
        EXPECT_EQ(h->locX(), 0);
        EXPECT_EQ(h->locY(), 0);
        EXPECT_EQ(h->x(), 33);
        EXPECT_EQ(h->y(), 672);
        EXPECT_TRUE(engineIdle());
        // The lines shown during a drag have to go on a refused drop as well.
        EXPECT_FALSE(battleScreen()->redLine()->visible());
        EXPECT_FALSE(battleScreen()->belowLine()->visible());
    }
    EXPECT_FALSE(stage().find(std::string(BattleOperation::kHandName))) << "the first move took the hand away";

    // The monk stands in (1, 0), so (1, 1) is the cell in front of him and the one the script
    // accepts.
    dragHorseTo(1, 1);
    EXPECT_EQ(h->locX(), 1);
    EXPECT_EQ(h->locY(), 1);
    EXPECT_EQ(op()->action, "drag");
    EXPECT_TRUE(op()->maskParts().empty());
    EXPECT_FALSE(stage().find(std::string(BattleOperation::kDragArrowName)));
    EXPECT_FALSE(engineIdle()) << "the drag is a step of the engine";
    ASSERT_TRUE(BattleState::actionCharacters.get(BattleOperation::kHorse).is_object());
    // The script goes on only once the engine has finished the step, and it notices that in the
    // frame after.
    ASSERT_TRUE(runStep(engine()));
    runFrames(1);
    EXPECT_EQ(phase(), Phase::C1);
}

TEST_F(BattleOperationTest, EveryGuidedPressStartsItsStepAndTheScriptWaitsForTheEngine) {
    openMission();
    toDrag();
    dragHorseTo(1, 1);
    runUntilPhase(Phase::C1);

    const struct {
        Phase phase;
        engine::Rect hole;
        float alpha;
        Phase next;
        std::string shot;
    } guided[] = {
        {Phase::C1, {192, 885, 130, 80}, 0.5f, Phase::D1, "c1_advance"},
        {Phase::D1, {0, 0, 96, 96}, 0.001f, Phase::E1, "d1_monster"},
        {Phase::E1, {446, 885, 112, 80}, 0.5f, Phase::F1, "e1_right"},
        {Phase::F1, {192, 885, 130, 80}, 0.5f, Phase::G1, "f1_advance"},
        {Phase::G1, {40, 558, 552, 120}, 0.5f, Phase::G2, "g1_monster_moves"},
        {Phase::G2, {40, 558, 552, 120}, 0.5f, Phase::H1, "g2_battle_action"},
        {Phase::H1, {83, 885, 112, 80}, 0.5f, Phase::I1, "h1_left"},
        {Phase::I1, {319, 885, 130, 80}, 0.5f, Phase::Ended, "i1_hold"},
    };
    // Starts at 1 because the drag was already a step of the engine.
    int steps = 1;
    for (const auto& g : guided) {
        SCOPED_TRACE(BattleOperation::phaseName(g.phase));
        ASSERT_EQ(phase(), g.phase);
        engine::Rect expected = g.hole;
        if (g.phase == Phase::D1) {
            expected.x = static_cast<float>(monster()->x());
            expected.y = static_cast<float>(monster()->y());
            ASSERT_TRUE(bubble());
            EXPECT_EQ(bubble()->direction, Direction::BOTTOM);
            EXPECT_EQ(bubble()->x(), monster()->x());
            EXPECT_EQ(bubble()->y(), monster()->y() + 96);
        }
        EXPECT_EQ(hole().x, expected.x);
        EXPECT_EQ(hole().y, expected.y);
        EXPECT_EQ(hole().width, expected.width);
        EXPECT_EQ(hole().height, expected.height);
        EXPECT_FLOAT_EQ(maskAlpha(), g.alpha);
        // The two explaining phases show a text box instead of the arrow; D1 has neither and
        // relies on its bubble.
        const bool explains = g.phase == Phase::G1 || g.phase == Phase::G2;
        EXPECT_EQ(explanation() != nullptr, explains);
        EXPECT_EQ(pointer() != nullptr, !explains && g.phase != Phase::D1);
        shot(g.shot);
        // Outside the hole a touch reaches nothing.
        stage().tap({600, 300});
        EXPECT_EQ(phase(), g.phase);
        tapHole();
        if (g.phase == Phase::D1) {
            // A tap on the monster starts no step, so the script moves on without waiting for the
            // engine and the step count stays as it is.
            EXPECT_EQ(phase(), Phase::E1) << "the range is shown at once";
            EXPECT_GT(BattleState::patternContainer.lock()->numChildren(), 0);
            EXPECT_FALSE(bubble());
            continue;
        }
        // The explanations end on the tap alone and start no step either.
        if (explains) {
            EXPECT_EQ(phase(), g.next);
            continue;
        }
        // A command: the step runs with the screen open, and the next phase waits for its end.
        EXPECT_FALSE(engineIdle());
        // The script may already be gone at this point, and an open screen is all that is asked of
        // one that still stands.
        EXPECT_TRUE(op() == nullptr || op()->maskParts().empty());
        EXPECT_FALSE(pointer());
        ++steps;
        ASSERT_TRUE(runStep(engine()));
        runFrames(1);
        EXPECT_EQ(phase(), g.next);
    }
    EXPECT_EQ(op(), nullptr);
    // Steps already sent in a record leave the running count.
    const auto counted = [&] {
        const auto local = std::static_pointer_cast<LocalAction>(engine());
        return local->syncStepAmount + local->stepID;
    };
    // The drag and the five commands of C1, E1, F1, H1 and I1 make six; D1, G1 and G2 add nothing.
    EXPECT_EQ(counted(), steps);
    EXPECT_FALSE(BattleState::isOver);
    // The battle goes on under the player's control.
    EXPECT_TRUE(tapCommand(R::UI_ACTION_ADVANCE));
    EXPECT_FALSE(engineIdle());
    ASSERT_TRUE(runStep(engine()));
    EXPECT_EQ(counted(), steps + 1);
}

TEST_F(BattleOperationTest, TheServerDrivenSettingSendsEachCommandAndWaitsForTheLock) {
    // Chosen before the battle is opened, so that the script meets the recording layer from its
    // first phase on.
    recordEngine();
    openMission();
    ASSERT_TRUE(untilScript());
    // Set on the running script while it is still talking, before the first command goes out.
    op()->actionStatus = R::BATTLE_NET;
    runSeconds(14.1);
    dragHorseTo(1, 1);
    // The recording layer plays no step, so a single frame after the drop is enough to reach C1.
    runFrames(1);
    ASSERT_EQ(phase(), Phase::C1);
    const struct {
        Phase phase;
        const char* code;
        Phase next;
    } commands[] = {{Phase::C1, "MF", Phase::D1}, {Phase::E1, "MR", Phase::F1}, {Phase::F1, "MF", Phase::G1},
                    {Phase::H1, "ML", Phase::I1}, {Phase::I1, "HD", Phase::Ended}};
    // The drag does not count here: the first command after it has to carry step number 1.
    int steps = 0;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.code);
        while (phase() != c.phase && phase() != Phase::Ended) tapHole();
        // The taps above carry the script through D1, G1 and G2, which send nothing.
        ASSERT_EQ(phase(), c.phase);
        tapHole();
        ++steps;
        EXPECT_EQ(BattleState::actionType, c.code);
        EXPECT_EQ(BattleState::stepNum, steps);
        EXPECT_EQ(engineCalls().back(), std::string("send ") + c.code);
        // The lock has to come before the sending, so that the script finds the engine busy from
        // the moment the command leaves.
        EXPECT_EQ(engineCalls()[engineCalls().size() - 2], "lock");
        // Locked, the script waits; the answer's release moves it on.
        runFrames(30);
        EXPECT_NE(phase(), c.next);
        // Plays the part of the server's answer, which nothing else in this test supplies.
        engine()->setIsPlaying(false);
        runFrames(1);
        EXPECT_EQ(phase(), c.next);
    }
    std::vector<std::string> sent;
    for (const auto& call : engineCalls())
        if (call.rfind("send ", 0) == 0 || call.rfind("drag ", 0) == 0 || call.rfind("command ", 0) == 0)
            sent.push_back(call);
    // Only drags, commands and sendings are compared, so the locks between them do not disturb the
    // order.
    EXPECT_EQ(sent, (std::vector<std::string>{"drag WhiteHorse0_0 1_1", "send MF", "send MR", "send MF", "send ML",
                                              "send HD"}));
}

TEST_F(BattleOperationTest, TheLocalSettingStartsTheSameStepsAsTheButtons) {
    recordEngine();
    openMission();
    toDrag();
    dragHorseTo(1, 1);
    runFrames(1);
    // Eight phases need a tap; the limit of 12 leaves some room and still ends the loop if the
    // script gets stuck.
    for (int i = 0; i < 12 && phase() != Phase::Ended; ++i) tapHole();
    std::vector<std::string> started;
    for (const auto& call : engineCalls())
        if (call.rfind("drag ", 0) == 0 || call.rfind("command ", 0) == 0 || call.rfind("send ", 0) == 0)
            started.push_back(call);
    // In the order of the guided phases, 2 is the advance, 3 the move right, 1 the move left and 4
    // the hold. In this setting the buttons' numbers are passed on and nothing is sent.
    EXPECT_EQ(started, (std::vector<std::string>{"drag WhiteHorse0_0 1_1", "command 2", "command 3", "command 2",
                                                 "command 1", "command 4"}));
    EXPECT_EQ(op(), nullptr);
}

TEST_F(BattleOperationTest, AMissingUnitEndsTheScriptAtItsPhase) {
    // No monk: at once. The horse elsewhere: after the third bubble. No monster: after the first advance.
    {
        SCOPED_TRACE("monk");
        teamHero("WhiteHorse", 0, 0);
        teamHero("TangMonk", 2, 0);
        useMission(kMission1);
        openBattleScreen();
        runSeconds(2);
        // The showing is counted even though the script ends without its monk, so it would not be
        // raised again.
        EXPECT_EQ(BattleOperation::amount, 1) << "the step started";
        EXPECT_EQ(op(), nullptr);
    }
    closeBattleScreen();
    // An empty team, a zero count and a fresh visit to the team window together allow the script
    // to start again in the next battle.
    UserData::team = UserTeam();
    BattleOperation::amount = 0;
    NewbieCheck::isSelectTeam = true;
    {
        SCOPED_TRACE("horse");
        openMission(kMission1, 3);
        ASSERT_TRUE(untilScript());
        // The missing horse does not matter until the third bubble is over at 11 seconds; 10.9 is
        // the last look before that.
        runSeconds(10.9);
        EXPECT_EQ(phase(), Phase::A3);
        runSeconds(0.2);
        EXPECT_EQ(op(), nullptr);
    }
    closeBattleScreen();
    UserData::team = UserTeam();
    BattleOperation::amount = 0;
    NewbieCheck::isSelectTeam = true;
    {
        SCOPED_TRACE("monster");
        // The monster stands in column 3 instead of 2, so the script does not find it when it
        // wants to point at it after the advance.
        openMission({"...S..", "......", "......", "......", "......", "......"});
        toDrag();
        dragHorseTo(1, 1);
        runUntilPhase(Phase::C1);
        tapHole();
        ASSERT_TRUE(runStep(engine()));
        runFrames(1);
        EXPECT_EQ(op(), nullptr);
    }
}

TEST_F(BattleOperationTest, SkipEndsTheScriptAtAnyPhaseAndTheBattleGoesOn) {
    // One phase of each sort: talk under the mask, talk with the screen open, the drag, a guided
    // command and an explanation.
    const Phase phases[] = {Phase::A1, Phase::A4, Phase::B1, Phase::E1, Phase::G2};
    for (Phase at : phases) {
        SCOPED_TRACE(BattleOperation::phaseName(at));
        closeBattleScreen();
        UserData::team = UserTeam();
        BattleOperation::amount = 0;
        NewbieCheck::isSelectTeam = true;
        // The skip below sets this flag, so it is cleared before each round.
        NewbieBase::outoGuide = false;
        openMission();
        ASSERT_TRUE(untilScript());
        if (at != Phase::A1) runSeconds(at == Phase::A4 ? 11.05 : 14.1);
        if (at == Phase::E1 || at == Phase::G2) {
            dragHorseTo(1, 1);
            // E1 is two taps away from C1 and G2 is five, so eight rounds are enough.
            for (int i = 0; i < 8 && phase() != at; ++i) {
                runUntilPhase(phase());
                // The real engine plays its steps here, and a tap during one would find no hole;
                // the extra frame afterwards lets the script see that the step is over.
                for (int f = 0; f < 600 && !engineIdle(); ++f) runFrames(1);
                runFrames(1);
                if (phase() != at) tapHole();
            }
        }
        ASSERT_EQ(phase(), at);
        // A weak pointer, because a shared one would keep the script alive and hide that it is
        // released after the skip.
        std::weak_ptr<BattleOperation> weak = op();
        // Held on to so that its position can still be read after the skip; it is null in the
        // phases that show no hand.
        auto hand = stage().find(std::string(BattleOperation::kHandName));
        const engine::Point skip{510 + op()->outBtn->width() / 2, 120 + op()->outBtn->height() / 2};
        stage().press(skip);
        EXPECT_TRUE(op()) << "putting the finger down does nothing";
        stage().release(skip);
        runFrames(1);
        EXPECT_EQ(op(), nullptr);
        EXPECT_TRUE(NewbieBase::outoGuide);
        // Nothing the script scheduled acts any more: no bubble comes back, the hand stands still.
        const float handX = hand ? hand->x() : 0;
        // Longer than the 14 seconds of talk, so that a delay left over from the very first phase
        // would have run out by now.
        runSeconds(15);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(battleScreen()->getChildByName(NewbieBase::kName), nullptr);
        if (hand) {
            EXPECT_EQ(hand->x(), handX);
        }
        // A step may still be playing from before the skip, and the command needs an idle engine,
        // so up to 20 seconds are allowed for it to finish.
        for (int f = 0; f < 1200 && !engineIdle(); ++f) runFrames(1);
        EXPECT_TRUE(tapCommand(R::UI_ACTION_HOLD));
        EXPECT_FALSE(engineIdle()) << "the battle goes on";
        ASSERT_TRUE(runStep(engine()));
    }
}

TEST_F(BattleOperationTest, OnlyAFreshFirstMissionBattleAfterTheTeamWindowIsScripted) {
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and only change
        // static state.
        void (*arrange)();
        bool scripted;
    } cases[] = {
        {"mission 1 after the team window", [] {}, true},
        {"no visit of the team window", [] { NewbieCheck::isSelectTeam = false; }, false},
        {"a resumed battle", [] { BattleState::isGoOnBattle = true; }, false},
        {"mission 1 no longer the highest open", [] { UserData::maxMissionID = 2; }, false},
        {"shown already", [] { BattleOperation::amount = 1; }, false},
        {"an arena fight", [] { MainData::gStatus = R::STATE_SCREEN_PVP; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from the state in which the script is raised, and arrange then breaks
        // at most one condition, so a refusal can be traced to that one.
        MainData::gStatus = R::STATE_SCREEN_BATTLE;
        UserData::maxMissionID = 1;
        UserData::currentMissionID = 1;
        NewbieCheck::isSelectTeam = true;
        BattleState::isGoOnBattle = false;
        BattleOperation::amount = 0;
        newbie::Drop::canAddToStage = false;
        c.arrange();
        // Cleared after arrange and right before the check, so that the value read below comes
        // from this call.
        MainData::newbieType = 0;
        NewbieCheck::battleAction();
        EXPECT_EQ(MainData::newbieType == R::NEWBIE_BATTLE_OPERATION, c.scripted);
        EXPECT_EQ(newbie::Drop::canAddToStage, c.scripted) << "the pickup hints are armed with the script";
    }
    // Another mission of the chapter while mission 1 is the highest open one.
    MainData::newbieType = 0;
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    UserData::maxMissionID = 1;
    // The highest open mission is still 1, so the mission being played is the only condition that
    // fails here.
    UserData::currentMissionID = 2;
    NewbieCheck::isSelectTeam = true;
    BattleOperation::amount = 0;
    NewbieCheck::battleAction();
    EXPECT_EQ(MainData::newbieType, 0);
}

}  // namespace
