/*
 * Opens the fight window against a chosen target and follows OK through its checks, the optional
 * save of the team and the fight request, reading the order of the two actions back from the
 * recorded HTTP requests. The parts share static state: SocietyData::pvp_id names the target,
 * MainData::isTimeDelayed is the latch against double taps, and the ranking or the relations list
 * tells whether the target has left. A save has to be answered before the fight request that
 * follows it goes out.
 */
#include "ui/screens/homescreen/arena/SocietyFight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/UserData.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyRankModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/SocietyTestEnv.h"
#include "ui/character/heroes/Hero.h"
#include "utils/LangManager.h"

namespace {

// A fight answer the manager keeps: the player (id 0 here) beaten by nobody in particular.
constexpr const char* kFight =
    R"({"ret":0,"attacker":[],"defender":[],"defender_name":"牛魔王","items":[],)"
    R"("gameover":{"winner":0,"items":{"master_addscore":12,"slave_addscore":-6,"slave":"牛魔王"}}})";

class SocietyFightTest : public testing_support::SocietyTestEnv {
protected:
    // Hero ids 1 and 2 are what the second number in the societyTeam() pairs refers to; the first
    // is the slot. Targets 7 and 8 stand in the ranking, while 9 is known through the relations
    // list alone until a test ranks it as well.
    void SetUp() override {
        SocietyTestEnv::SetUp();
        rosterHero("SonGoku", 1);
        rosterHero("TangMonk", 2);
        UserData::societyRankData.emplace();
        rank(7, "牛魔王");
        rank(8, "红孩儿");
        UserData::societySlaveData.emplace();
        auto master = std::make_shared<SlaveModel>();
        master->relation = "master";
        // For a master the other player's id is in user_id, so this is the field that target 9
        // refers to.
        master->user_id = 9;
        master->name = "铁扇公主";
        UserData::societySlaveData->push_back(master);
    }
    // Appends to a list that must already be held, so call order fixes the index: 7 is at 0, 8 at
    // 1, and a row added by a test at 2. Tests address the rows by these positions.
    static void rank(int id, const std::string& name) {
        auto row = std::make_shared<SocietyRankModel>();
        row->id = id;
        row->name = name;
        UserData::societyRankData->push_back(row);
    }
    // The fight window for that target, opened from a list that left the latch set.
    void openFight(int target, int from = R::STATE_SOCIETYLIST) {
        // The target is no argument of openWindow(), so it has to be in place before the window
        // opens.
        SocietyData::pvp_id = target;
        MainData::isTimeDelayed = true;
        openWindow(R::STATE_SOCIETYFIGHT, from);
    }
    void ok() { tap(std::string(R::UI_OK)); }
    // The actions sent, in order, leaving out what the home screen asks by itself.
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        const auto& all = http().requests();
        // Starting at mark_ hides older requests without clearing the recorder, so sent() still
        // sees them all.
        for (size_t i = mark_; i < all.size(); ++i) {
            const auto p = testing_support::requestParams(all[i]);
            // A request without an action yields an empty string here, which the filter below
            // drops.
            const auto a = p.count("action") ? p.at("action") : "";
            if (a == "society_team" || a == "society") out.push_back(a);
        }
        return out;
    }
    // Later actions() leave out what was sent so far.
    void forget() { mark_ = http().requests().size(); }
    size_t mark_ = 0;
    // Needs an open window with at least one piece. The target point is the centre of cell {4, 5}:
    // x = 380 + 33 + 45 = 458 and y = 384 + 36 + 45 = 465, with y shrinking as the row number
    // grows.
    void movePiece() {
        const auto& piece = (*SocietyData::societyChallenge->teamArr)[0];
        dragTo(centreOf(piece->name), {4 * 95 + 33 + 45, (9 - 5) * 96 + 36 + 45});
        ASSERT_EQ(piece->loc, (Cell{4, 5}));
    }
};

}  // namespace

TEST_F(SocietyFightTest, AnUnchangedTeamFightsAtOnceAndAMovedOneIsSavedFirst) {
    societyTeam({{0, 1}, {1, 2}});
    openFight(7);
    EXPECT_FALSE(MainData::isTimeDelayed) << "the window releases the lists' latch";
    ok();
    ASSERT_EQ(actions(), (std::vector<std::string>{"society_team"})) << "never saved";
    answer("society_team", R"({"ret":0})");
    ASSERT_EQ(actions(), (std::vector<std::string>{"society_team", "society"}));
    EXPECT_EQ(testing_support::requestParams(sent("society").back()).at("pvp_id"), "7");
    ok();
    EXPECT_EQ(actions().size(), 2u) << "a second tap while the fight is on its way sends nothing";
    answer("society", kFight);
    EXPECT_TRUE(SocietyData::checkFightStatus);
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_PVP);
    EXPECT_EQ(SocietyData::master_addscore, 12);

    // Saved and unchanged: only the fight.
    MainData::gStatus = R::STATE_SCREEN_HOME;
    // Hides the save and the fight of the first round, so the comparison below starts from an
    // empty list.
    forget();
    openFight(8);
    ok();
    EXPECT_EQ(actions(), (std::vector<std::string>{"society"}));
    answer("society", kFight);
    MainData::gStatus = R::STATE_SCREEN_HOME;

    // Moved: the save, and the fight after its answer.
    forget();
    MainData::isTimeDelayed = false;
    openFight(8);
    movePiece();
    ok();
    ok();
    EXPECT_EQ(actions(), (std::vector<std::string>{"society_team"})) << "the double tap saves once";
    answer("society_team", R"({"ret":0})");
    EXPECT_EQ(actions(), (std::vector<std::string>{"society_team", "society"}));
}

TEST_F(SocietyFightTest, ATargetThatLeftIsRefusedWithoutARequestAndAnotherIsFought) {
    societyTeam({{0, 1}});
    SocietyData::societyChallenge->teamArr.reset();
    openFight(7);
    ok();
    answer("society_team", R"({"ret":0})");
    // The refusal comes with ret 0, so it is msg that tells it from a started fight. It marks the
    // target's ranking row as quit, and the second OK is then stopped by that mark before anything
    // is sent.
    answer("society", R"({"ret":0,"msg":"no_join_society"})");
    EXPECT_TRUE(shows("牛魔王已退出江湖"));
    EXPECT_TRUE((*UserData::societyRankData)[0]->isQuit);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(MainData::wStatus(), R::STATE_SOCIETYFIGHT) << "the window stays";

    seconds(3);
    // Two actions so far: the save and the refused fight.
    const auto before = actions().size();
    ok();
    EXPECT_EQ(actions().size(), before);
    EXPECT_TRUE(shows("牛魔王已退出江湖"));
    EXPECT_FALSE(MainData::isTimeDelayed);

    openFight(8);
    ok();
    // The team was saved in the first round and has not moved since, so one request is added and
    // it is the fight.
    EXPECT_EQ(actions().size(), before + 1);
    EXPECT_EQ(testing_support::requestParams(sent("society").back()).at("pvp_id"), "8");
}

TEST_F(SocietyFightTest, TheMastersRowIsCheckedWhenOpenedFromTheMastersAndSlaves) {
    societyTeam({{0, 1}});
    (*UserData::societySlaveData)[0]->isQuit = true;
    // Opened from the masters and slaves, the window looks for target 9 in societySlaveData; the
    // ranking holds no such id yet.
    openFight(9, R::STATE_SOCIETYSLAVE);
    ok();
    EXPECT_TRUE(shows("铁扇公主已退出江湖"));
    EXPECT_TRUE(actions().empty());
    // The same id in the ranking is not what this origin reads.
    rank(9, "铁扇公主");
    (*UserData::societySlaveData)[0]->isQuit = false;
    (*UserData::societyRankData)[2]->isQuit = true;
    seconds(3);
    ok();
    // The one action is the save of a team never saved before. It shows that the quit mark in the
    // ranking did not stop OK; the fight would follow the save's answer.
    EXPECT_EQ(actions().size(), 1u);
}

// societyTeam() is not called, so no hero is chosen. OK must stop before any request and leave the
// latch released, or the window would ignore later taps.
TEST_F(SocietyFightTest, AnEmptyTeamIsRefused) {
    openFight(7);
    ok();
    EXPECT_TRUE(shows(LangManager::lang("team_is_empty")));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(actions().empty());
}

TEST_F(SocietyFightTest, BackReturnsToTheOriginAlsoAfterThePicker) {
    const struct {
        int origin;
    } cases[] = {{R::STATE_SOCIETYSLAVE}, {R::STATE_SOCIETYLIST}};
    societyTeam({{0, 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        // The origin has to survive the detour: back from the picker leads to the fight window,
        // and back from there to the list it was first opened from.
        openFight(9, c.origin);
        tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
        frames(2);
        ASSERT_EQ(MainData::wStatus(), R::STATE_SELECTSOCIETYTEAM) << "at once";
        seconds(0.6);
        tap(std::string(R::UI_BUTTION_BACK));
        seconds(0.6);
        ASSERT_EQ(MainData::wStatus(), R::STATE_SOCIETYFIGHT);
        tap(std::string(R::UI_BUTTION_BACK));
        frames(2);
        EXPECT_EQ(MainData::wStatus(), c.origin);
    }
}

TEST_F(SocietyFightTest, ResetPutsMovedPiecesBack) {
    societyTeam({{0, 1}, {1, 2}});
    openFight(7);
    movePiece();
    tap(std::string(R::UI_RESETTING));
    const auto& pieces = *SocietyData::societyChallenge->teamArr;
    // Nothing was saved in this test, so reset returns the pieces to their starting cells on row
    // 3, the first one coming from {4, 5}.
    EXPECT_EQ(pieces[0]->loc, (Cell{0, 3}));
    EXPECT_EQ(pieces[1]->loc, (Cell{1, 3}));
}

TEST_F(SocietyFightTest, ScreenshotWithPiecesOnTheGrid) {
    societyTeam({{0, 1}, {3, 2}});
    openFight(7);
    movePiece();
    seconds(0.5);
    screenshot("society_fight.png");
}
