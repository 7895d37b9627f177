/*
 * Pins down how a BattleObject reacts to touch, moves across the battle grid and holds its
 * pictures and child nodes. Simulated presses, moves and releases go through the stage to a Piece,
 * whose overridden hooks log their order in `calls`; the tests compare that log with the object's
 * position, z and click window. Placement depends on state shared outside the object:
 * `UserData::currentGridRow` shifts the rows, while `MainData` and `BattleState` flags decide
 * whether touches count. Time advances only when a test runs frames or seconds, so walks and
 * double-tap windows can be checked to the exact frame.
 */
#include "ui/screens/battlescreen/BattleObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/UserData.h"
#include "manager/R.h"
#include "support/BattleTestEnv.h"

namespace {

using Calls = std::vector<std::string>;

// A grid object that records its hooks.
class Piece : public BattleObject {
public:
    Calls calls;
    void onBeginClick() override { calls.push_back("begin"); }
    void onClickHandler() override { calls.push_back("tap"); }
    void onDoubleClickHandler() override { calls.push_back("double"); }

protected:
    void stopDrag() override {
        calls.push_back("drop");
        // The base version still has to run after the hook is logged, because the drag tests also
        // check its effects: `hasDrag` cleared, the drop sound played and the walk back started.
        BattleObject::stopDrag();
    }
};

class BattleObjectTest : public testing_support::BattleTestEnv {
protected:
    // A touchable piece on the cell, updated by the character layer.
    std::shared_ptr<Piece> piece(int column = 2, int row = 2, bool canDrag = false) {
        auto p = std::make_shared<Piece>();
        // The touch helpers find a unit by this name, for example "Piece2_2" for the default cell.
        // Two pieces on one cell would share a name, so the looping tests remove each piece before
        // making the next.
        p->name = "Piece" + std::to_string(column) + "_" + std::to_string(row);
        makeTouchable(*p);
        p->setLocX(column);
        p->setLocY(row);
        p->canDrag = canDrag;
        characterLayer()->addChild(p);
        return p;
    }

    // Taps the piece, then taps it again so that the second release comes `gap` frames after the
    // first (a tap is a press frame and a release frame).
    void tapTwice(const Piece& p, int gap) {
        ASSERT_TRUE(tapUnit(p.name));
        runFrames(gap - 2);
        ASSERT_TRUE(tapUnit(p.name));
    }

    // Presses the piece, drags the finger so that the piece's top-left corner lands on (x, y), and
    // lets go there.
    void dragTo(const Piece& p, int x, int y) {
        // A failed ASSERT here leaves only this helper, not the calling test, which then carries
        // on to its own checks.
        ASSERT_TRUE(pressUnit(p.name));
        // A dragged piece is centred under the finger, so half of the 96 px cell is added to the
        // wanted corner: a target of (100, 600) puts the finger at (148, 648).
        const engine::Point finger{static_cast<float>(x + 48), static_cast<float>(y + 48)};
        moveTouch(finger);
        releaseTouch(finger);
    }
};

}  // namespace

TEST_F(BattleObjectTest, ReleasesAreTapsOrDoubleTapsByTheFramesBetweenThem) {
    struct Case {
        const char* what;
        std::vector<int> gaps;  // frames from one release to the next
        Calls calls;
    };
    // The release opens a window that reads 29 after its own frame. At a gap of 29, 27 idle frames
    // and the press frame leave 1, so the second release is a double tap; at 30 the press frame
    // already brings it to 0, and the release is a fresh tap. A double tap closes the window,
    // which is why the third release in the 10, 10 case is a tap again.
    const Case cases[] = {
        {"29 frames apart: a tap, then a double tap", {29}, {"begin", "tap", "begin", "double"}},
        {"30 frames apart: two taps", {30}, {"begin", "tap", "begin", "tap"}},
        {"2 frames apart: a double tap", {2}, {"begin", "tap", "begin", "double"}},
        {"a third quick release after a double tap is a fresh tap",
         {10, 10},
         {"begin", "tap", "begin", "double", "begin", "tap"}},
        {"a release 29 frames after a double tap opens a new window", {5, 40, 29},
         {"begin", "tap", "begin", "double", "begin", "tap", "begin", "double"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = piece();
        ASSERT_TRUE(tapUnit(p->name));
        for (int gap : c.gaps) {
            // The next tap uses two frames itself, press and release, so only the remainder is
            // idled away.
            runFrames(gap - 2);
            ASSERT_TRUE(tapUnit(p->name));
        }
        EXPECT_EQ(p->calls, c.calls);
        characterLayer()->removeChild(p);
        runFrames(40);
    }
}

TEST_F(BattleObjectTest, TheWindowRunsDownFromTheFrameOfTheTap) {
    auto p = piece();
    ASSERT_TRUE(tapUnit(p->name));
    EXPECT_EQ(p->clickNum, 29) << "set to 30 and counted once in the frame of the release";
    runFrames(28);
    EXPECT_EQ(p->clickNum, 1);
    runFrames(1);
    EXPECT_EQ(p->clickNum, 0);
}

TEST_F(BattleObjectTest, ClosedWhileATurnPlaysOrOnAFinishedBattle) {
    struct Case {
        const char* what;
        bool playing;
        bool over;
        int screen;
        Calls calls;  // of a release while closed, then, reopened, one 10 frames later
    };
    const Case cases[] = {
        {"a turn plays", true, false, R::STATE_SCREEN_BATTLE, {"begin", "tap"}},
        {"the mission battle is over", false, true, R::STATE_SCREEN_BATTLE, {"begin", "tap"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = piece();
        // The flags are set after the piece is placed but before the touch, so they affect only
        // how the tap is handled.
        MainData::isPlaying = c.playing;
        BattleState::isOver = c.over;
        MainData::gStatus = c.screen;
        ASSERT_TRUE(tapUnit(p->name));
        EXPECT_TRUE(p->calls.empty());
        EXPECT_EQ(p->clickNum, 0) << "no double-tap window opened";
        MainData::isPlaying = false;
        BattleState::isOver = false;
        // 8 idle frames plus the two of the tap make 10, well inside a 30-frame window. Had the
        // closed release opened one, this tap would be logged as "double".
        runFrames(8);
        ASSERT_TRUE(tapUnit(p->name));
        EXPECT_EQ(p->calls, c.calls) << "a fresh tap, not a double tap";
        characterLayer()->removeChild(p);
    }
}

TEST_F(BattleObjectTest, AFinishedBattleLeftBehindDoesNotCloseFormationBoards) {
    auto p = piece();
    // `isOver` alone must not block touches: it closes the object only in combination with the
    // battle screen status, and here the status is the home screen.
    BattleState::isOver = true;
    MainData::gStatus = R::STATE_SCREEN_HOME;
    p->setTruePositionFun = &BattleObject::formationSetTruePosition;
    // Changing the function pointer does not move the piece; it has to be placed again before the
    // tap.
    p->setTruePosition();
    ASSERT_TRUE(tapUnit(p->name));
    EXPECT_EQ(p->calls, (Calls{"begin", "tap"}));
}

TEST_F(BattleObjectTest, TouchesOnOtherPicturesAreNotItsOwn) {
    auto p = piece(2, 2);
    // Two columns apart the boxes cannot touch: column 2 covers x 223 to 319 and column 4 starts
    // at 413. Adjacent columns would overlap by a pixel, since the step is 95 and the box is 96
    // wide.
    auto other = piece(4, 2);
    ASSERT_TRUE(tapUnit(other->name));
    EXPECT_TRUE(p->calls.empty());
    EXPECT_EQ(other->calls, (Calls{"begin", "tap"}));
}

TEST_F(BattleObjectTest, DraggingWithoutCanDragMovesNothingButTheReleaseIsATap) {
    auto p = piece(2, 2, false);
    dragTo(*p, 100, 600);
    EXPECT_EQ(p->calls, (Calls{"begin", "tap"}));
    EXPECT_FALSE(p->hasDrag);
    // Still at its own cell: row 2 with the grid row at -2 gives (9 - 4) * 96 = 480.
    EXPECT_EQ(p->x(), 2 * 95 + 33);
    EXPECT_EQ(p->y(), 480);
    EXPECT_TRUE(playedSounds().empty());
}

TEST_F(BattleObjectTest, ADragFollowsTheFingerAndItsReleaseTapsThenDrops) {
    auto p = piece(2, 2, true);
    ASSERT_TRUE(pressUnit(p->name));
    moveTouch({300, 650});
    EXPECT_TRUE(p->hasDrag);
    EXPECT_EQ(p->x(), 300 - 48) << "centred under the finger";
    EXPECT_EQ(p->y(), 650 - 48);
    releaseTouch({300, 650});
    EXPECT_EQ(p->calls, (Calls{"begin", "tap", "drop"})) << "the tap hook runs before the drag ends";
    EXPECT_FALSE(p->hasDrag);
    EXPECT_EQ(playedSounds(), (std::vector<std::string>{std::string(R::MP3_HERO_DROP)}));
    EXPECT_EQ(p->loc, (Cell{2, 2})) << "the base keeps its cell; kinds turn the drop into one";
}

TEST_F(BattleObjectTest, DroppedOutsideTheDragZoneItWalksBackToItsCell) {
    struct Case {
        int x, y;
        bool back;
    };
    // The zone is tested on the piece's top-left corner and includes its edges: x from 33 to 513
    // and y from 480 to 768. Each edge is tried on its last accepted value and one pixel beyond.
    const Case cases[] = {
        {513, 768, false}, {514, 768, true}, {513, 769, true}, {33, 480, false},
        {32, 480, true},   {33, 479, true},  {300, 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto p = piece(1, 3, true);
        dragTo(*p, c.x, c.y);
        EXPECT_EQ(p->x(), c.x);
        EXPECT_EQ(p->y(), c.y);
        // The walk back has been started but has not moved the piece yet; the raised z is the
        // first sign of it.
        EXPECT_EQ(p->z, c.back ? 1 : 0);
        runSeconds(0.45);
        EXPECT_EQ(p->x(), c.back ? 1 * 95 + 33 : c.x);
        // The home cell (1, 3) lies at y 384, above the zone's upper edge, so walking back ignores
        // the zone.
        EXPECT_EQ(p->y(), c.back ? (9 - (3 + 2)) * 96 : c.y);
        EXPECT_EQ(p->z, 0);
        characterLayer()->removeChild(p);
    }
}

TEST_F(BattleObjectTest, MoveWalksToTheCellWithZRaisedUntilItArrives) {
    auto p = piece(0, 0);
    EXPECT_EQ(p->move(4, 3), 0.45);
    EXPECT_EQ(p->z, 1);
    EXPECT_EQ(p->loc, (Cell{4, 3})) << "the cell is taken at once";
    EXPECT_EQ(p->x(), 33);
    // 0.45 s is 27 frames at 60 frames a second, split here as 13, 13 and 1 to look midway, just
    // before the end and on arrival.
    runFrames(13);
    EXPECT_GT(p->x(), 33);
    EXPECT_LT(p->x(), 4 * 95 + 33);
    runFrames(13);
    EXPECT_EQ(p->z, 1) << "one frame short of 0.45 s";
    runFrames(1);
    EXPECT_EQ(p->z, 0);
    EXPECT_EQ(p->x(), 4 * 95 + 33);
    EXPECT_EQ(p->y(), (9 - (3 - -2)) * 96);
}

TEST_F(BattleObjectTest, MoveLeavesTheAxisOfANegativeColumnOrRowAlone) {
    auto p = piece(2, 0);
    EXPECT_EQ(p->move(-1, 4, 0.9), 0.9);
    // The cell stores the -1 as given, even though the x axis does not move for it.
    EXPECT_EQ(p->loc, (Cell{-1, 4}));
    runSeconds(0.9);
    EXPECT_EQ(p->x(), 2 * 95 + 33) << "x unchanged";
    EXPECT_EQ(p->y(), (9 - (4 + 2)) * 96);
    EXPECT_EQ(p->z, 0);

    // The row's place is that of the grid row at the call.
    p->move(3, 5);
    // The target was fixed when `move` was called with grid row -2: (9 - 7) * 96 = 192. Worked out
    // again with grid row 0 it would be 384.
    UserData::currentGridRow = 0;
    runSeconds(0.45);
    EXPECT_EQ(p->y(), (9 - (5 + 2)) * 96);
}

TEST_F(BattleObjectTest, PlacementRules) {
    auto p = std::make_shared<Piece>();
    p->setLocX(3);
    p->setLocY(1);
    EXPECT_EQ(p->x(), 3 * 95 + 33);
    EXPECT_EQ(p->y(), (9 - (1 + 2)) * 96);
    UserData::currentGridRow = -1;
    p->setTruePosition();
    EXPECT_EQ(p->y(), (9 - (1 + 2)) * 96 + 96) << "a grid row up puts the same row 96 px lower";
    // The formation rule ignores the grid row, still -1 here: row 4 gives (9 - 4) * 96 + 36 = 516.
    p->setTruePositionFun = &BattleObject::formationSetTruePosition;
    p->setLocY(4);
    EXPECT_EQ(p->x(), 3 * 95 + 33);
    EXPECT_EQ(p->y(), (9 - 4) * 96 + 36);
}

TEST_F(BattleObjectTest, PicturesHangCentredOnTheHolderAtTheMiddleOfTheCell) {
    auto p = std::make_shared<Piece>();
    EXPECT_EQ(p->draw("", R::ATLAS_HERO), nullptr);
    EXPECT_EQ(p->draw(R::MONSTER_GROUND, ""), nullptr);
    EXPECT_EQ(p->draw("no_such_picture", R::ATLAS_HERO), nullptr);
    // The holder is created only once a picture has been found, so failed draws leave the
    // container empty.
    EXPECT_EQ(p->handleCenter, nullptr) << "no holder without a picture";
    EXPECT_EQ(p->container->numChildren(), 0);

    auto ground = p->draw(R::MONSTER_GROUND, R::ATLAS_HERO);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(p->handleCenter, nullptr);
    EXPECT_EQ(p->handleCenter->parent(), p->container.get());
    EXPECT_EQ(p->handleCenter->x(), 48);
    EXPECT_EQ(p->handleCenter->y(), 48);
    EXPECT_EQ(ground->name(), R::MONSTER_GROUND);
    EXPECT_FALSE(ground->touchable());
    // The holder sits at the middle of the cell, so a 96 px picture is offset by minus half its
    // size to cover the cell exactly.
    EXPECT_EQ(ground->x(), -48);
    EXPECT_EQ(ground->y(), -48);

    // A 40 x 160 picture, shifted.
    auto bolt = p->draw("lightning", R::ATLAS_HERO, true, 3, -2);
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(bolt->touchable());
    EXPECT_EQ(bolt->parent(), p->handleCenter.get()) << "later pictures share the holder";
    // The shift is added after centring: half of 40 and of 160 gives (-20, -80), which ends up at
    // (-17, -82).
    EXPECT_EQ(bolt->x(), -20 + 3);
    EXPECT_EQ(bolt->y(), -80 - 2);
    EXPECT_EQ(p->handleCenter->getChildIndex(bolt.get()), 1);
}

TEST_F(BattleObjectTest, ScaleAndTurnActOnTheHolder) {
    auto p = std::make_shared<Piece>();
    EXPECT_EQ(p->scaleX(), 1);
    p->draw(R::MONSTER_GROUND, R::ATLAS_HERO);
    p->setScaleX(-1);
    EXPECT_EQ(p->scaleX(), -1);
    EXPECT_EQ(p->handleCenter->scaleX(), -1);
    EXPECT_EQ(p->container->scaleX(), 1) << "the cell box itself stays";
    // Mirrored about the middle of the cell: the picture still covers the cell's box.
    const auto bounds = p->handleCenter->getBounds(p->container.get());
    // The picture spans -48 to 48 around the holder, so mirroring maps it onto the same span and
    // the box stays 0 to 96. Scaling the container instead would flip it about its left edge.
    EXPECT_FLOAT_EQ(bounds.x, 0);
    EXPECT_FLOAT_EQ(bounds.width, 96);

    p->setScaleY(2);
    p->setRotation(0.5f);
    EXPECT_EQ(p->scaleY(), 2);
    EXPECT_FLOAT_EQ(p->rotation(), 0.5f);
    EXPECT_FLOAT_EQ(p->handleCenter->rotation(), 0.5f);
    EXPECT_EQ(p->container->rotation(), 0);
    EXPECT_EQ(p->handleCenter->x(), 48) << "turned in place";
}

TEST_F(BattleObjectTest, ChildNodesHangCentredOnTheHolderAndLeaveUnreleased) {
    auto p = std::make_shared<Piece>();
    p->name = "Piece";
    p->draw(R::MONSTER_GROUND, R::ATLAS_HERO);
    auto marker = std::make_shared<GameObject>();
    marker->name = "icecake";
    marker->draw("lightning", R::ATLAS_HERO);
    ASSERT_NE(p->addChild(marker), nullptr);
    EXPECT_EQ(marker->container->parent(), p->handleCenter.get());
    // A child is centred by its own picture, here 40 x 160, in the same way as pictures drawn
    // directly on the object.
    EXPECT_EQ(marker->container->x(), -20);
    EXPECT_EQ(marker->container->y(), -80);
    EXPECT_EQ(p->getChildByName("icecake"), marker);

    auto twin = std::make_shared<GameObject>();
    twin->name = "icecake";
    // The refusal must leave the first holder of the name in place, as the next lookup confirms.
    EXPECT_EQ(p->addChild(twin), nullptr) << "a name already held";
    EXPECT_EQ(p->getChildByName("icecake"), marker);

    auto stranger = std::make_shared<GameObject>();
    stranger->name = "stranger";
    EXPECT_EQ(p->removeChild(stranger), nullptr);

    ASSERT_NE(p->removeChild(marker), nullptr);
    EXPECT_EQ(p->getChildByName("icecake"), nullptr);
    EXPECT_EQ(marker->container->parent(), nullptr);
    EXPECT_FALSE(marker->isReleased()) << "taken off, not released";
    auto other = std::make_shared<Piece>();
    other->draw(R::MONSTER_GROUND, R::ATLAS_HERO);
    // Removal clears the marker's parent but keeps it usable, so a different object can take it
    // over with its picture intact.
    EXPECT_NE(other->addChild(marker), nullptr) << "it can hang elsewhere";
}
