/*
 * Exercises the formation board: where chosen heroes start, how drags move and swap them, when OK
 * sends the team, and where the controls lead. The pieces live in
 * SocietyData::societyChallenge->teamArr and outlast a change of window, so tests drag on the
 * stage and read the resulting cells from there. Reopening keeps the pieces while the choice is
 * the same, and another choice in the picker replaces them. OK compares the current cells with
 * those last saved, and reset goes back to them.
 */
#include "ui/screens/homescreen/arena/SocietyFormation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/SocietyTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SelectSocietyTeamScroll.h"
#include "utils/LangManager.h"

namespace {

class SocietyFormationTest : public testing_support::SocietyTestEnv {
protected:
    // The ids 1 to 3 are the second number in the societyTeam() pairs; the first is the slot.
    void SetUp() override {
        SocietyTestEnv::SetUp();
        rosterHero("SonGoku", 1);
        rosterHero("TangMonk", 2);
        rosterHero("Pigsy", 3);
    }
    // Reads through teamArr, so it may be called only once a window has built the pieces. It
    // refers to the live list; a test that wants to recognise a piece later copies its shared_ptr.
    const std::vector<std::shared_ptr<Hero>>& pieces() const { return *SocietyData::societyChallenge->teamArr; }
    // Keeps the order of the pieces, so one comparison checks which piece stands where.
    std::vector<Cell> cells() const {
        std::vector<Cell> out;
        for (const auto& p : pieces()) out.push_back(p->loc);
        return out;
    }
    // The centre of a cell of the formation board on the stage.
    static engine::Point cellCentre(int column, int row) {
        // Columns are 95 wide and rows 96 high, with rows counted upwards while y grows downwards.
        // Cell {0, 3} gives x = 33 + 45 = 78 and y = 6 * 96 + 36 + 45 = 657.
        return {static_cast<float>(column * 95 + 33 + 45), static_cast<float>((9 - row) * 96 + 36 + 45)};
    }
    void save() { tap(std::string(R::UI_OK)); }
};

}  // namespace

TEST_F(SocietyFormationTest, NewMembersStandAlongTheBottomAndUnchangedOnesKeepTheirCells) {
    societyTeam({{0, 1}, {2, 2}});
    openWindow(R::STATE_SOCIETYFORMATION, R::STATE_SOCIETYLIST);
    ASSERT_TRUE(SocietyData::societyChallenge->teamArr);
    // The column follows the slot, not the position in the list: slot 2 stands in column 2 and
    // column 1 stays free.
    EXPECT_EQ(cells(), (std::vector<Cell>{{0, 3}, {2, 3}}));
    // The digit after the hero's name is the slot, as in Pigsy0_0 further down, where hero 3 is in
    // slot 0.
    EXPECT_EQ(pieces()[0]->name, "SonGoku0_0");
    EXPECT_EQ(pieces()[1]->name, "TangMonk2_0");
    EXPECT_TRUE(HomeScreen::addHomeScreenBtnSprite->visible());

    // A move not saved, then out to the events tab and back: the same pieces where they were, drawn.
    const auto first = pieces()[0];
    dragTo(centreOf(first->name), cellCentre(4, 5));
    EXPECT_EQ(first->loc, (Cell{4, 5}));
    openWindow(R::STATE_SOCIETYFORMATION, R::STATE_SOCIETYEVENT);
    EXPECT_EQ(pieces()[0], first);
    EXPECT_EQ(cells(), (std::vector<Cell>{{4, 5}, {2, 3}}));
    EXPECT_FALSE(first->isReleased());
    EXPECT_TRUE(stage().find(first->name)) << "on the stage again";

    // Another choice in the picker: a fresh row along the bottom in slot order.
    societyTeam({{0, 3}, {1, 1}});
    openWindow(R::STATE_SOCIETYFORMATION, R::STATE_SELECTSOCIETYTEAM);
    EXPECT_EQ(cells(), (std::vector<Cell>{{0, 3}, {1, 3}}));
    EXPECT_EQ(pieces()[0]->name, "Pigsy0_0");
    // Hero 1 belongs to both teams, yet its dragged piece is not carried over: a new choice builds
    // new pieces.
    EXPECT_NE(pieces()[1], first);
}

TEST_F(SocietyFormationTest, DragsSwapPiecesAndStayOnTheFourLowerRows) {
    societyTeam({{0, 1}, {1, 2}});
    openWindow(R::STATE_SOCIETYFORMATION);
    const auto a = pieces()[0];
    const auto b = pieces()[1];
    dragTo(centreOf(a->name), cellCentre(1, 3));
    EXPECT_EQ(a->loc, (Cell{1, 3}));
    EXPECT_EQ(b->loc, (Cell{0, 3})) << "the piece there takes the dragged one's cell";
    // Up into the band's row: the piece stays on row 6.
    dragTo(centreOf(b->name), cellCentre(0, 7));
    // The row is limited and the drag is not refused: the piece leaves row 3 for row 6, the
    // highest allowed, and keeps column 0.
    EXPECT_EQ(b->loc, (Cell{0, 6}));
}

TEST_F(SocietyFormationTest, OkSavesOnlyWhenThePiecesMovedAndResetReturnsToTheSavedCells) {
    societyTeam({{0, 1}, {2, 2}});
    openWindow(R::STATE_SOCIETYFORMATION);
    save();
    ASSERT_EQ(sent("society_team").size(), 1u) << "never saved: sent";
    // The latch stays set from the request to its answer, which is what swallows the second tap.
    EXPECT_TRUE(MainData::isTimeDelayed);
    save();
    EXPECT_EQ(sent("society_team").size(), 1u) << "a second tap while the save is on its way sends nothing";
    answer("society_team", R"({"ret":0})");
    EXPECT_TRUE(shows(LangManager::lang("set_success")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    const auto params = testing_support::requestParams(sent("society_team").back());
    EXPECT_EQ(params.at("team"), SocietyData::team);
    // The piece in slot 2 stands in column 2, and that column must reach the text that is sent.
    EXPECT_NE(SocietyData::team.find("\"x\":2"), std::string::npos) << SocietyData::team;

    seconds(3);
    save();
    // The cells equal the saved ones, so OK sends nothing, shows a different hint from that of a
    // real save and releases the latch itself.
    EXPECT_EQ(sent("society_team").size(), 1u);
    EXPECT_TRUE(shows(LangManager::lang("formation_set_success")));
    EXPECT_FALSE(MainData::isTimeDelayed);

    const auto a = pieces()[0];
    dragTo(centreOf(a->name), cellCentre(3, 6));
    ASSERT_EQ(a->loc, (Cell{3, 6}));
    tap(std::string(R::UI_RESETTING));
    // The saved cells are the starting cells here, since nothing had been moved before the save.
    EXPECT_EQ(cells(), (std::vector<Cell>{{0, 3}, {2, 3}}));
    save();
    EXPECT_EQ(sent("society_team").size(), 1u) << "back where it was saved: nothing to send";

    // A refused save keeps the stored positions: the next OK sends again.
    dragTo(centreOf(a->name), cellCentre(3, 6));
    seconds(3);
    save();
    ASSERT_EQ(sent("society_team").size(), 2u);
    answer("society_team", R"({"ret":110,"msg":"error_server"})");
    EXPECT_FALSE(shows(LangManager::lang("set_success")));
    // The root's failure notice releases the latch; no root listens here.
    MainData::isTimeDelayed = false;
    save();
    // The piece is still on {3, 6} while the last accepted save has it on {0, 3}. Had the refused
    // save replaced the stored cells, OK would see no difference and send nothing.
    EXPECT_EQ(sent("society_team").size(), 3u);
}

TEST_F(SocietyFormationTest, AnEmptyTeamIsRefusedWithHints) {
    // No hero is chosen, so OK and reset both stop at a hint, each with its own text.
    openWindow(R::STATE_SOCIETYFORMATION);
    save();
    EXPECT_TRUE(shows("阵型不能为空"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    tap(std::string(R::UI_RESETTING));
    EXPECT_TRUE(shows("阵型是空的"));
    EXPECT_TRUE(http().requests().empty());
}

TEST_F(SocietyFormationTest, ControlsLeadToTheTabsThePickerAndHome) {
    const struct {
        std::string control;
        int state;
    } cases[] = {
        {std::string(R::PAGE_SOCIETYLIST), R::STATE_SOCIETYLIST},
        {std::string(R::PAGE_SOCIETYEVENT), R::STATE_SOCIETYEVENT},
        {std::string(R::PAGE_SOCIETYSLAVE), R::STATE_SOCIETYSLAVE},
        {std::string(R::UI_BUTTION_BACK), R::WINDOW_STATUS_HOME},
        {std::string(R::UI_SOCIETY_TEAM_MEMBER), R::STATE_SELECTSOCIETYTEAM},
    };
    societyTeam({{0, 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // Reopening in each round gives every control the same starting window, whatever the round
        // before led to.
        openWindow(R::STATE_SOCIETYFORMATION, R::STATE_SOCIETYLIST);
        tap(c.control);
        seconds(0.6);
        EXPECT_EQ(MainData::wStatus(), c.state);
    }
    // The picker is the last case, and opening it hands the current choice to the static team read
    // here.
    EXPECT_EQ(SelectSocietyTeamScroll::team, SocietyData::societyChallenge->selectTeam);
}

TEST_F(SocietyFormationTest, ScreenshotWithPiecesOnTheGrid) {
    societyTeam({{0, 1}, {1, 2}, {2, 3}});
    openWindow(R::STATE_SOCIETYFORMATION);
    // Moves the third piece off the bottom row, so the picture shows two rows in use.
    dragTo(centreOf(pieces()[2]->name), cellCentre(4, 5));
    seconds(0.5);
    screenshot("society_formation.png");
}
