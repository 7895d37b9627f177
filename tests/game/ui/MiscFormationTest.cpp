// The formation-board helpers of Misc: laying a chosen team or a stored team out, showing a board
// again, the change tests, resetting positions, refreshing clones from the roster, and the arena
// colour lookups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ChallengeData.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "dataclass/ChallengModel.h"
#include "dataclass/SocietyTeamModel.h"
#include "manager/R.h"
#include "support/ScreenTestEnv.h"
#include "support/TestStage.h"
#include "ui/GameObject.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/GameScreen.h"
#include "utils/HashMap.h"
#include "utils/PvpTeamText.h"

namespace {

using Board = std::vector<std::shared_ptr<Hero>>;
using Pieces = HashMap<std::shared_ptr<Hero>>;

// Gives each test a window already on the screen as the parent for the board helpers. Teams are
// put together from the roster by id, so roster() has to be called before owned() or team().
class MiscFormationTest : public testing_support::ScreenTestEnv {
protected:
    void SetUp() override {
        ScreenTestEnv::SetUp();
        MainData::gStatus = R::STATE_SCREEN_HOME;
        window = std::make_shared<GameObject>();
        window->name = "formation";
        screen()->addChild(window);
    }
    // Owned roster heroes of these ids; code "H" + id, u_id the id as text, cell (7, 7).
    static void roster(std::initializer_list<int> ids) {
        // emplace discards an earlier list, so the roster holds exactly the ids given in this
        // call.
        auto& list = UserData::heroDatas.emplace();
        for (int id : ids) {
            auto h = std::make_shared<Hero>();
            h->id = id;
            h->u_id = std::to_string(id);
            h->code = "H" + std::to_string(id);
            // The level repeats the id, so a clone's level later tells which roster hero it was
            // copied from.
            h->level = id;
            list.push_back(h);
        }
    }
    // Hands out the roster's own object, not a copy: changes a test makes through it are what the
    // helpers later read from the roster.
    static std::shared_ptr<Hero> owned(int id) { return Misc::getHeroCamp(id); }
    static std::shared_ptr<UserTeam> team(std::initializer_list<std::pair<int, int>> slotsAndIds) {
        auto t = std::make_shared<UserTeam>();
        // The pairs are written slot first, while addMember takes the hero first.
        for (const auto& [slot, id] : slotsAndIds) t->addMember(owned(id), slot);
        return t;
    }

    std::shared_ptr<GameObject> window;
};

}  // namespace

TEST_F(MiscFormationTest, ANewChoiceLinesUpAlongRowThreeInSlotOrder) {
    roster({12, 15, 20});
    auto pieces = std::make_shared<Pieces>();
    Board board;
    Misc::newSocietyTeam(window, pieces, team({{0, 12}, {2, 15}, {5, 20}}), board);
    ASSERT_EQ(board.size(), 3u);
    // The helper also publishes the table it was given: ChallengeData::heros is the same object as
    // pieces, not a copy.
    EXPECT_EQ(ChallengeData::heros, pieces);
    const struct {
        const char* name;
        int column;
    } expected[] = {{"H120_0", 0}, {"H152_0", 2}, {"H205_0", 5}};
    // A piece's name is the hero's code, then the slot, then "_0": H15 in slot 2 becomes H152_0.
    // The slot also picks the column, so that piece stands at x = 2 * 95 + 33 = 223.
    for (std::size_t i = 0; i < board.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& piece = board[i];
        EXPECT_EQ(piece->name, expected[i].name);
        EXPECT_EQ(piece->loc, (Cell{expected[i].column, 3}));
        // old_loc is set along with loc, which gives a later reset a cell to go back to.
        EXPECT_EQ(piece->old_loc, piece->loc);
        EXPECT_EQ(piece->x(), expected[i].column * 95 + 33);
        EXPECT_EQ(piece->y(), 6 * 96 + 36);
        EXPECT_FALSE(piece->isBattleMove);
        EXPECT_EQ(window->getChildByName(piece->name), piece);
        EXPECT_EQ(pieces->get(piece->name), piece);
        EXPECT_NE(piece, owned(piece->id));  // clones of the chosen heroes
    }
    // A clone's cell setters now place it by the formation rule.
    board[0]->setLocY(5);
    // Rows count upwards while y grows downwards: row 3 lies at 6 * 96 + 36 = 612 and row 5 two
    // cells higher, at 4 * 96 + 36 = 420.
    EXPECT_EQ(board[0]->y(), 4 * 96 + 36);

    // The undo keeps the members' cells (a row below 3 stands on 3).
    owned(12)->loc = {4, 6};
    owned(15)->loc = {1, 0};
    Board kept;
    // The last argument takes the cells from the team's members instead of from their slots.
    // Without it, hero 12 in slot 0 would be lined up on column 0, row 3. Hero 15's row 0 is
    // raised to 3 and its column 1 is kept.
    Misc::newSocietyTeam(window, std::make_shared<Pieces>(), team({{0, 12}, {1, 15}}), kept, true);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->loc, (Cell{4, 6}));
    EXPECT_EQ(kept[1]->loc, (Cell{1, 3}));
}

TEST_F(MiscFormationTest, AStoredTeamIsShownOnItsCellsAndSavedBack) {
    roster({12});
    auto model = std::make_shared<ChallengModel>();
    const std::string text = R"([{"id":12,"x":2,"y":0}])";
    // Has to come first: it fills teamArr, which oldSocietyTeam then lays out, and teamPoint, the
    // saved positions compared at the end.
    Misc::getChallengeTeam(model, text);
    ASSERT_TRUE(model->teamArr);
    Misc::oldSocietyTeam(window, *model->teamArr, model->heros);
    const auto& piece = (*model->teamArr)[0];
    // Stored rows are three lower than board rows, so y 0 is shown on row 3. Writing the team
    // turns it back into 0, which makes the round trip stable.
    EXPECT_EQ(piece->loc, (Cell{2, 3}));
    EXPECT_EQ(piece->y(), 6 * 96 + 36);
    EXPECT_EQ(ChallengeData::heros, model->heros);
    EXPECT_EQ(window->getChildByName(piece->name), piece);
    EXPECT_TRUE(piece->canDrag);
    EXPECT_EQ(PvpTeamText::write(*model->teamArr), R"([{"id":12,"code":"H12","x":2,"y":0}])");
    EXPECT_FALSE(Misc::teamIsChange(&*model->teamArr, &*model->teamPoint));

    // A board that may not be edited.
    Misc::oldSocietyTeam(window, *model->teamArr, model->heros, false);
    EXPECT_FALSE(piece->canDrag);
    EXPECT_FALSE(piece->canTouch);
    EXPECT_FALSE(piece->canMove);
    EXPECT_TRUE(piece->clickLimit);
}

TEST_F(MiscFormationTest, WhetherTheChoiceStillMatchesTheBoard) {
    roster({12, 15, 20});
    auto pieces = std::make_shared<Pieces>();
    Board board;
    // The board is built from this choice, and the cases below compare it with other choices by
    // the heroes in them; the slots play no part.
    auto chosen = team({{0, 12}, {1, 15}});
    Misc::newSocietyTeam(window, pieces, chosen, board);
    const struct {
        const char* name;
        std::shared_ptr<UserTeam> team;
        const Board* board;
        bool changed;
    } cases[] = {
        {"the same heroes", chosen, &board, false},
        {"the same heroes in other slots", team({{3, 15}, {4, 12}}), &board, false},
        {"one more", team({{0, 12}, {1, 15}, {2, 20}}), &board, true},
        {"one replaced", team({{0, 12}, {1, 20}}), &board, true},
        {"no board", chosen, nullptr, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Misc::checkTeamChange(c.team, c.board), c.changed) << c.name;
    // A hired hero's key is no id.
    auto hired = std::make_shared<Hero>();
    hired->u_id = "r_12";
    // The sizes match, two heroes on each side, and "r_12" even contains the 12 that is on the
    // board. The key still must not be taken for hero 12.
    auto withHired = team({{0, 15}});
    withHired->addMember(hired, 1);
    EXPECT_TRUE(Misc::checkTeamChange(withHired, &board));
}

TEST_F(MiscFormationTest, WhetherTheBoardDiffersFromTheSavedPositions) {
    roster({12, 15});
    Board board;
    Misc::newSocietyTeam(window, std::make_shared<Pieces>(), team({{0, 12}, {1, 15}}), board);
    std::vector<std::shared_ptr<SocietyTeamModel>> points;
    // No positions have been saved yet, so two pieces stand against none. A missing list on either
    // side counts as a change too.
    EXPECT_TRUE(Misc::teamIsChange(&board, &points));  // lengths differ
    EXPECT_TRUE(Misc::teamIsChange(nullptr, &points));
    EXPECT_TRUE(Misc::teamIsChange(&board, nullptr));
    // Takes a snapshot of the board. From here on a difference comes from moving or reordering
    // pieces.
    Misc::setSocietyTeamPoint(board, points);
    EXPECT_FALSE(Misc::teamIsChange(&board, &points));
    board[1]->setLocY(4);
    EXPECT_TRUE(Misc::teamIsChange(&board, &points));
    board[1]->setLocY(3);
    // The same heroes on the same cells in another order count as a change.
    Board swapped{board[1], board[0]};
    EXPECT_TRUE(Misc::teamIsChange(&swapped, &points));
}

TEST_F(MiscFormationTest, ResettingPutsEveryCloneBackOnItsSettledCell) {
    roster({12, 15});
    auto model = std::make_shared<ChallengModel>();
    model->teamArr.emplace();
    Misc::newSocietyTeam(window, std::make_shared<Pieces>(), team({{0, 12}, {1, 15}}), *model->teamArr);
    auto& board = *model->teamArr;
    board[0]->setLocX(4);
    board[0]->setLocY(6);
    // Moving a clone through its setters left its settled cell alone, so the reset finds (0, 3)
    // again and also moves the picture back to y 612.
    Misc::resetTeamHeroPos(model);
    EXPECT_EQ(board[0]->loc, (Cell{0, 3}));
    EXPECT_EQ(board[0]->y(), 6 * 96 + 36);

    // Written straight to the field, so the cell changes without the setters' placing. The reset
    // still has to restore both the cell and x, 95 + 33 = 128 for column 1.
    board[1]->loc = {5, 5};
    Misc::societyTeamReseting(&board);
    EXPECT_EQ(board[1]->loc, (Cell{1, 3}));
    EXPECT_EQ(board[1]->x(), 95 + 33);

    // Nothing to reset: the hint, and no crash.
    Misc::resetTeamPos(nullptr);
    Misc::resetTeamHeroPos(std::make_shared<ChallengModel>());
    Board empty;
    Misc::societyTeamReseting(&empty);
    Misc::societyTeamReseting(nullptr);
    stage().runFrames(1);
}

TEST_F(MiscFormationTest, ClonesTakeTheRosterHeroesStatsAndPieces) {
    roster({12, 15});
    auto model = std::make_shared<ChallengModel>();
    model->teamArr.emplace();
    Misc::newSocietyTeam(window, std::make_shared<Pieces>(), team({{0, 12}, {1, 15}}), *model->teamArr);
    // The clones were made before these changes, so theirs are still the old values until
    // checkTeamHeroStatus copies the new ones over.
    auto hero = owned(12);
    hero->level = 30;
    hero->level_type = 4;
    hero->health = 1234;
    hero->damage = 321;
    hero->leadership = 8;
    hero->level_up_num_shots = 0.5;
    hero->equipHat = std::make_shared<EquipModel>();
    hero->equipBuff = std::make_shared<EquipBuffModel>();
    // A clone whose hero left the roster keeps what it has.
    UserData::heroDatas->pop_back();
    Misc::checkTeamHeroStatus(model);
    const auto& clone = (*model->teamArr)[0];
    EXPECT_EQ(clone->level, 30);
    EXPECT_EQ(clone->level_type, 4);
    EXPECT_EQ(clone->health, 1234);
    EXPECT_EQ(clone->damage, 321);
    EXPECT_EQ(clone->leadership, 8);
    EXPECT_DOUBLE_EQ(clone->level_up_num_shots, 0.5);
    // Equipment is shared: the clone points to the very same objects as the roster hero, not to
    // copies.
    EXPECT_EQ(clone->equipHat, hero->equipHat);
    EXPECT_EQ(clone->equipBuff, hero->equipBuff);
    EXPECT_EQ((*model->teamArr)[1]->level, 15);
    Misc::checkTeamHeroStatus(std::make_shared<ChallengModel>());  // no board: nothing
}

TEST_F(MiscFormationTest, ArenaColourLookups) {
    const struct {
        const char* colour;
        const char* picture;
        const char* name;
    } cases[] = {{"white", "btn_whitecolour", "白色"},   {"green", "btn_greencolour", "绿色"},
                 {"blue", "btn_bluecolour", "蓝色"},     {"purple", "btn_purplecolour", "紫色"},
                 {"orange", "btn_orangecolour", "橙色"}, {"golden", "btn_goldcolour", "金色"},
                 {"Golden", "", ""},                     {"", "", ""}};
    // Keys are matched with their case, so "Golden" finds nothing. The picture for "golden" is
    // btn_goldcolour, so its name cannot be built from the key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(Misc::getChallengeLevelType(c.colour), c.picture);
        EXPECT_EQ(Misc::getChallengeName(c.colour), c.name);
        const std::string hint = Misc::getChallengeHint(c.colour);
        // The expected hint is put together with the same text lookup, so the check holds whatever
        // the language table contains. An unknown colour gives an empty hint, not its own key
        // echoed back.
        if (*c.name) EXPECT_EQ(hint, Misc::lang(c.colour) + Misc::lang("challenge_list_null"));
        else EXPECT_EQ(hint, "");
    }
    EXPECT_EQ(Misc::getTitleName("天字擂", "purple"), "天字擂【紫色】");
}
