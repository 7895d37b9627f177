// The arena defence formation on the scripted transport: its team states (none, chosen, stored,
// locked), the picker hand-over and return, drags and swaps by injected touch, OK's refusals in
// order, the two answers, reset, colour changes and the leave rules.

#include <gtest/gtest.h>

#include "dataclass/ChallengModel.h"
#include "dataclass/SocietyTeamModel.h"
#include "engine/GlowFilter.h"
#include "support/ArenaTestEnv.h"
#include "support/TestStage.h"
#include "ui/Misc.h"
#include "ui/UIButton.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/arena/ChallengeSetFormation.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"
#include "utils/PvpTeamText.h"

namespace {

using engine::Json;

// Drives the formation window with injected taps, drags and scripted server answers, then reads
// the outcome from the static ChallengeData and MainData, the model of each colour and the
// parameters sent. A test prepares that static state (arenas, a stored team or a selection, the
// new-arena flag) before enter(), because the window reads it on opening. The picker itself is not
// operated: choose() replaces the selection and backFromPicker() sets the state back, which
// together stand for a visit. The server's y is the board row less 3, so cell {3, 5} travels as x
// 3, y 2.
class ChallengeSetFormationTest : public testing_support::ArenaTestEnv {
protected:
    // Ids 11 to 14 all have quality 1 and so suit a white team; 11 and 14 share a code and are
    // told apart by id. Clearing levelType makes enter() fall back to white, whatever colour an
    // earlier test left in this static.
    void SetUp() override {
        ArenaTestEnv::SetUp();
        rosterHero("SonGoku", 11, 1);
        rosterHero("TangMonk", 12, 1);
        rosterHero("WhiteHorse", 13, 1);
        rosterHero("SonGoku", 14, 1);
        ChallengeData::levelType.clear();
    }
    static std::shared_ptr<ChallengModel> white() { return ChallengeData::challengeOf("white"); }
    // The colour's defence team as get_challenge leaves it: decoded, stored, its snapshot taken.
    static void storedTeam(std::string_view colour, const std::string& text) {
        // The snapshot is taken of the decoded team, so the decoding has to run first.
        auto model = ChallengeData::challengeOf(colour);
        Misc::getChallengeTeam(model, text);
        ChallengeData::challengeTeamOld(model);
    }
    // Puts a fresh UserTeam in place of the old selection and numbers the slots from 0 in the
    // order of the ids: {13, 12, 11} puts 13 in slot 0. The heroes must be on the roster already,
    // as they are looked up by id.
    static void choose(const std::shared_ptr<ChallengModel>& model, std::initializer_list<int> ids) {
        model->selectTeam = std::make_shared<UserTeam>();
        int slot = 0;
        for (int id : ids) model->selectTeam->addMember(Misc::getHeroCamp(id), slot++);
    }
    std::shared_ptr<ChallengeSetFormation> enter() {
        return open<ChallengeSetFormation>(R::STATE_CHALLENGESETFORMATION);
    }
    // Back from the picker, which rewrote the selection, as the picker returns.
    std::shared_ptr<ChallengeSetFormation> backFromPicker() {
        // Two frames let the home screen act on the new state. The window is then read afresh from
        // currentWindow, since one held from before the visit need not be the one on screen; the
        // cast gives null if another kind of window is there.
        MainData::setWStatus(R::STATE_CHALLENGESETFORMATION);
        frames(2);
        return std::dynamic_pointer_cast<ChallengeSetFormation>(home()->currentWindow);
    }
    // Cells come in teamArr order, which follows the pieces and not the board, so a swap shows as
    // two exchanged entries. A model without teamArr gives an empty list.
    std::vector<Cell> cells(const std::shared_ptr<ChallengModel>& model) {
        std::vector<Cell> out;
        if (model->teamArr)
            for (const auto& p : *model->teamArr) out.push_back(p->loc);
        return out;
    }
    // A point inside the cell in stage coordinates. Rows count upwards while y grows downwards,
    // hence 9 - row: cell {4, 5} gives x = 4 * 95 + 73 = 453 and y = 4 * 96 + 76 = 460.
    static engine::Point cellPoint(int column, int row) {
        return {static_cast<float>(column * 95 + 33 + 40), static_cast<float>((9 - row) * 96 + 36 + 40)};
    }
    // Drags the piece with injected touches to the cell and lets it settle.
    void drag(const std::shared_ptr<Hero>& piece, int column, int row) {
        const auto from = testing_support::TestStage::centreOf(*piece->container);
        const auto to = cellPoint(column, row);
        stage().press(from);
        frames(1);
        // Eight moves with a frame after each make the window see a finger travelling and not one
        // jump. The last move, at i = 8, is already on the target, so the release happens at rest.
        for (int i = 1; i <= 8; ++i) {
            stage().move({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            frames(1);
        }
        stage().release(to);
        seconds(0.6);
    }
    std::string sentTeam(std::string_view action) { return lastParams(action)["team"]; }
};

TEST_F(ChallengeSetFormationTest, WithNoStoredTeamWhiteShowsEmptyAndEveryActionRefuses) {
    auto w = enter();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->currentLeveType, "white");
    EXPECT_EQ(ChallengeData::levelType, "white");
    auto glowing = w->colourButton("white");
    ASSERT_TRUE(glowing);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::GlowFilter>(glowing->container->filter()));
    // No team may show as a missing teamArr or as an empty one.
    EXPECT_FALSE(white()->teamArr && !white()->teamArr->empty());

    tap(std::string(R::UI_OK));
    EXPECT_TRUE(showsKey("select_hero"));
    // A refused OK must leave this flag down, as a raised one marks a request under way.
    EXPECT_FALSE(MainData::isTimeDelayed);
    seconds(2);
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    EXPECT_TRUE(showsKey("white_card_not_build"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESETFORMATION);
    // The reset below shows the same key as OK did, so the old hint has to fade or it could pass
    // for the new one.
    seconds(2);
    tap(std::string(R::UI_RESETTING));
    EXPECT_TRUE(showsKey("select_hero"));
}

TEST_F(ChallengeSetFormationTest, ANewArenaIsCreatedWithThePickersHeroesOnRowThree) {
    ChallengeData::isNewCreate = true;
    ChallengeData::levelType = "white";
    ChallengeData::gold = 300000;
    ChallengeData::pay = 60000;
    ChallengeData::time = 30;
    // The cost is the pool plus a tenth, 300000 + 30000. The fee is an amount too, here 20 % of
    // the pool.
    ChallengeData::createChallengeGold = 330000;
    myArenas({});
    enter();
    // The colour of a new arena is already fixed, so a single card stands in place of the colour
    // buttons.
    EXPECT_TRUE(stage().find(std::string(R::UI_WHITE_CARD)));
    EXPECT_FALSE(stage().find(std::string(R::UI_BTN_GREENCOLOUR)));

    // New-arena mode hands the very selection over without testing anything.
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    EXPECT_EQ(MainData::wStatus(), R::STATE_SELECTSOCIETYTEAM);
    EXPECT_EQ(SelectSocietyTeamScroll::team, white()->selectTeam);
    EXPECT_EQ(SelectSocietyTeamScroll::ChallengeType, "white");
    choose(white(), {11, 12, 13});
    backFromPicker();
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(ChallengeData::isNewCreate);

    tap(std::string(R::UI_OK));
    EXPECT_TRUE(MainData::isTimeDelayed);
    // The pieces go out in slot order, and row 3 becomes y 0 for the whole line.
    EXPECT_EQ(sentTeam("challenge_new"), R"([{"id":11,"code":"SonGoku","x":0,"y":0},)"
                                         R"({"id":12,"code":"TangMonk","x":1,"y":0},)"
                                         R"({"id":13,"code":"WhiteHorse","x":2,"y":0}])");
    EXPECT_EQ(lastParams("challenge_new")["gold"], "300000");
    EXPECT_EQ(lastParams("challenge_new")["pay"], "60000");
    EXPECT_EQ(lastParams("challenge_new")["time"], "30");
    // A second OK while the first is under way sends nothing.
    tap(std::string(R::UI_OK));
    EXPECT_EQ(sent("challenge_new").size(), 1u);

    answer("challenge_new", R"({"ret":0})");
    // The full creation cost leaves the purse, not just the pool of 300000.
    EXPECT_EQ(UserData::userInfo.gold(), 10'000'000 - 330000);
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_CHALLENGE_NEW);
    EXPECT_TRUE(white()->isSet);
    // Ends the test here if there is no snapshot, since the next line reads through the pointer.
    ASSERT_TRUE(white()->teamPoint);
    EXPECT_EQ(white()->teamPoint->size(), 3u);
    EXPECT_FALSE(ChallengeData::isNewCreate);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(MainData::wStatus(), R::STATE_MYCHALLENGE);
    frames(2);
    // The list is fetched again.
    EXPECT_EQ(sent("challenge_my").size(), 1u);
}

TEST_F(ChallengeSetFormationTest, ThePickerUndoesMovesAndAnotherChoiceIsLaidOutAnew) {
    ChallengeData::isNewCreate = true;
    ChallengeData::levelType = "white";
    choose(white(), {11, 12});
    auto w = enter();
    // Piece 0 is hero 11, laid out on {0, 3} by its slot; hero 12 stays on {1, 3}.
    drag((*white()->teamArr)[0], 4, 5);
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{4, 5}, {1, 3}}));

    // The same heroes kept: back where they were laid out.
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    backFromPicker();
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{0, 3}, {1, 3}}));
    EXPECT_TRUE(ChallengeData::isNewCreate);
    EXPECT_EQ(ChallengeData::levelType, "white");

    // Another choice: laid out anew by slot.
    drag((*white()->teamArr)[1], 5, 6);
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    choose(white(), {13, 12, 11});
    backFromPicker();
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{0, 3}, {1, 3}, {2, 3}}));
    // Three heroes of any kind would give these same cells; the id proves that slot 0 now holds
    // 13.
    EXPECT_EQ((*white()->teamArr)[0]->id, 13);

    // Reset of a new arena lines the chosen heroes up by slot, whatever cells they carry.
    Misc::getHeroCamp(12)->loc = {3, 0};
    Misc::getHeroCamp(13)->loc = {3, 0};
    // Takes the third piece out of the line, so the reset has something to put back.
    drag((*white()->teamArr)[2], 4, 4);
    tap(std::string(R::UI_RESETTING));
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{0, 3}, {1, 3}, {2, 3}}));
}

TEST_F(ChallengeSetFormationTest, AStoredTeamIsSwappedByDragAndStoredOnlyWhenChanged) {
    myArenas({arena(1, "white")});
    storedTeam("white", R"([{"id":11,"x":0,"y":0},{"id":12,"x":3,"y":2}])");
    enter();
    ASSERT_EQ(cells(white()), (std::vector<Cell>{{0, 3}, {3, 5}}));
    // Onto the other piece's cell: the two swap.
    drag((*white()->teamArr)[0], 3, 5);
    // The entries stay with their pieces: hero 11 is still first, now on {3, 5}.
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{3, 5}, {0, 3}}));

    tap(std::string(R::UI_OK));
    EXPECT_EQ(lastParams("challenge_team")["pvp_type"], "white");
    // Row 5 is sent as y 2 and row 3 as y 0.
    EXPECT_EQ(sentTeam("challenge_team"), R"([{"id":11,"code":"SonGoku","x":3,"y":2},)"
                                          R"({"id":12,"code":"TangMonk","x":0,"y":0}])");
    answer("challenge_team", R"({"ret":0})");
    EXPECT_TRUE(showsKey("set_success"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    seconds(2);

    // Nothing has moved since the answer, so this OK is measured against the team just saved, not
    // the one stored at the start.
    tap(std::string(R::UI_OK));
    EXPECT_TRUE(showsKey("challenge_not_change"));
    EXPECT_EQ(sent("challenge_team").size(), 1u);
    EXPECT_FALSE(MainData::isTimeDelayed);

    // Moves left unsaved are undone by leaving for the list; the stored cells come back.
    drag((*white()->teamArr)[1], 5, 6);
    tap(std::string(R::PAGE_CHALLENGELIST));
    EXPECT_EQ(ChallengeData::levelType, "");
    // The empty levelType opens white again, on the cells saved by the answer and not on those of
    // the unsaved move.
    open<ChallengeSetFormation>(R::STATE_CHALLENGESETFORMATION);
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{3, 5}, {0, 3}}));
}

TEST_F(ChallengeSetFormationTest, AnAttackedArenaLocksItsTeam) {
    // The first record began 30 hours ago for 24 hours and ran out without an attack; the second
    // is an hour old with 2. With the expired one listed first, a lookup that stopped at the first
    // white record would leave the team movable.
    myArenas({arena(1, "white", 30, 24, 0), arena(2, "white", 1, 24, 2)});  // the live one was attacked
    storedTeam("white", R"([{"id":11,"x":1,"y":0}])");
    auto w = enter();
    EXPECT_FALSE(w->isMove);
    const auto piece = (*white()->teamArr)[0];
    drag(piece, 4, 5);
    EXPECT_EQ(piece->loc, (Cell{1, 3}));
    EXPECT_TRUE(showsKey("challenge_team_limit"));
    seconds(2);
    // The three buttons give the same hint, so each turn ends by waiting for it to fade; otherwise
    // the next check could pass on the old one.
    for (auto button : {R::UI_OK, R::UI_RESETTING, R::UI_SOCIETY_TEAM_MEMBER}) {
        SCOPED_TRACE(button);
        tap(std::string(button));
        EXPECT_TRUE(showsKey("challenge_team_limit"));
        EXPECT_FALSE(MainData::isTimeDelayed);
        EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESETFORMATION);
        seconds(2);
    }
    EXPECT_TRUE(sent("challenge_team").empty());
}

TEST_F(ChallengeSetFormationTest, ANewArenaWhereAnAttackedOneExpiredLaysOutMovablePieces) {
    // Two attacks, but on an arena that ended six hours ago (30 - 24), so they must not lock the
    // one being created.
    myArenas({arena(1, "white", 30, 24, 2)});
    storedTeam("white", R"([{"id":11,"x":1,"y":0}])");
    ChallengeData::isNewCreate = true;
    ChallengeData::levelType = "white";
    enter();
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    choose(white(), {12, 13});
    auto w = backFromPicker();
    ASSERT_TRUE(w);
    ASSERT_EQ(cells(white()), (std::vector<Cell>{{0, 3}, {1, 3}}));
    const auto piece = (*white()->teamArr)[0];
    EXPECT_TRUE(piece->canDrag);
    drag(piece, 4, 5);
    EXPECT_EQ(piece->loc, (Cell{4, 5}));
    EXPECT_FALSE(showsKey("challenge_team_limit"));
}

TEST_F(ChallengeSetFormationTest, AnAttackMeanwhileBringsTheStoredTeamBackLocked) {
    const auto expired = arena(1, "white", 30, 24, 0);
    // No attack on the live record yet, so the team can still be changed on entry.
    const auto live = arena(2, "white", 1, 24, 0);
    myArenas({expired, live});
    storedTeam("white", R"([{"id":11,"x":1,"y":0},{"id":12,"x":2,"y":1}])");
    auto w = enter();
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    choose(white(), {13, 11});
    w = backFromPicker();
    ASSERT_EQ(cells(white()), (std::vector<Cell>{{0, 3}, {1, 3}}));
    tap(std::string(R::UI_OK));
    // ret is 0 just as on success; msg is what turns this answer into a refusal. The total arrives
    // as text.
    answer("challenge_team", R"({"ret":0,"msg":"challenge_attacked","total":"3"})");
    // The live record of the colour counts the attacks, not the expired one.
    EXPECT_EQ(live->total, 3);
    EXPECT_EQ(expired->total, 0);
    // The unsaved 13 and 11 give way to the stored 11 and 12, whose y of 0 and 1 are rows 3 and 4.
    EXPECT_EQ(white()->teamArr->size(), 2u);
    EXPECT_EQ((*white()->teamArr)[0]->id, 11);
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{1, 3}, {2, 4}}));
    // The lock reaches both the window and its pieces, and the delay flag is released although
    // nothing was saved.
    EXPECT_FALSE(w->isMove);
    EXPECT_FALSE((*white()->teamArr)[0]->canDrag);
    EXPECT_TRUE(showsKey("challenge_team_limit"));
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(ChallengeSetFormationTest, ColoursSwitchWithTheirOwnTeams) {
    // Quality 2 is green, so hero 21 suits the second team.
    rosterHero("WhiteHorse", 21, 2);
    storedTeam("white", R"([{"id":11,"x":1,"y":0}])");
    storedTeam("green", R"([{"id":21,"x":4,"y":3}])");
    auto w = enter();
    drag((*white()->teamArr)[0], 5, 5);
    tap(std::string(R::UI_BTN_GREENCOLOUR));
    EXPECT_EQ(w->currentLeveType, "green");
    EXPECT_EQ(ChallengeData::levelType, "green");
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::GlowFilter>(w->colourButton("green")->container->filter()));
    // The glow moves on, and the button left behind has no filter at all.
    EXPECT_FALSE(w->colourButton("white")->container->filter());
    // White's move is undone and its piece has left the board.
    EXPECT_EQ(cells(white()), (std::vector<Cell>{{1, 3}}));
    // White's model keeps its piece, but the stage no longer finds it by name.
    EXPECT_FALSE(stage().find((*white()->teamArr)[0]->name));
    EXPECT_TRUE(stage().find((*ChallengeData::challengeOf("green")->teamArr)[0]->name));
    EXPECT_EQ(cells(ChallengeData::challengeOf("green")), (std::vector<Cell>{{4, 6}}));
    // Pressing the colour shown changes nothing.
    tap(std::string(R::UI_BTN_GREENCOLOUR));
    EXPECT_EQ(w->currentLeveType, "green");
}

TEST_F(ChallengeSetFormationTest, LeavingANewArenaDiscardsItsHeroesAndEndsTheMode) {
    ChallengeData::isNewCreate = true;
    ChallengeData::levelType = "blue";
    rosterHero("SonGoku", 31, 3);
    choose(ChallengeData::challengeOf("blue"), {31});
    enter();
    tap(std::string(R::PAGE_MYCHALLENGE));
    EXPECT_FALSE(ChallengeData::isNewCreate);
    EXPECT_EQ(ChallengeData::levelType, "");
    // The selection object stays and is emptied, while teamArr goes altogether.
    EXPECT_EQ(ChallengeData::challengeOf("blue")->selectTeam->length(), 0);
    EXPECT_FALSE(ChallengeData::challengeOf("blue")->teamArr);
    // With the flag down and no colour left, the window opens in its ordinary mode: white, with
    // colour buttons.
    auto w = open<ChallengeSetFormation>(R::STATE_CHALLENGESETFORMATION);
    EXPECT_EQ(w->currentLeveType, "white");
    EXPECT_TRUE(w->colourButton("white"));
}

TEST_F(ChallengeSetFormationTest, Screenshots) {
    storedTeam("white", R"([{"id":11,"x":0,"y":0},{"id":12,"x":2,"y":1},{"id":13,"x":5,"y":3}])");
    enter();
    seconds(1);
    screenshot("arena_formation_team.png");
    ChallengeData::isNewCreate = true;
    ChallengeData::levelType = "white";
    choose(ChallengeData::challengeOf("white"), {11, 14});
    // Passing through the picker's state and back enters the formation again, now with the flag
    // and the new selection set.
    MainData::setWStatus(R::STATE_SELECTSOCIETYTEAM);
    frames(2);
    backFromPicker();
    seconds(1);
    screenshot("arena_formation_new.png");
}

}  // namespace
