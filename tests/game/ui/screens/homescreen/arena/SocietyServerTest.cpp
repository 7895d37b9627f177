// The society league end to end: the whole game signed in as the fixture player over loopback. The
// society team is chosen in the picker and saved, a ranked member is fought, and after the fight
// the ranking shows the server's scores; a target that has left; leaving, the rejoin wait by the
// server clock and joining again; freeing a slave, refused while it works at a stove.
//
// Fights are replayed on the PvP screen to their result overlay, which leads back to the ranking.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "data/UserTeam.h"
#include "dataclass/SlaveModel.h"
#include "dataclass/SocietyRankModel.h"
#include "manager/R.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/PvpReplayWatch.h"
#include "support/ServerHomeEnv.h"
#include "ui/Misc.h"
#include "ui/character/heroes/Hero.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"
#include "ui/screens/homescreen/arena/SocietyList.h"
#include "utils/LangManager.h"

namespace {

using engine::Json;
using testsupport::LocalServer;

// Milliseconds since 1970, here 2023-11-14 22:13:20 UTC, so the join time that member() writes,
// 2023-11-01, lies about two weeks back. The world's clock is pinned to it, and the later jumps
// are counted from here.
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr int kMe = LocalServer::kPlayerId;
constexpr std::int64_t kHour = 3'600'000;

// Starts each test from a pinned clock, a fight the attacker wins and a level 25 player, all
// written to the server before signIn(). The helpers then read the two sides separately,
// serverScore() from the server's world and clientScore() from the ranking the game holds, so a
// test can tell a figure that was fetched from one that is merely still there.
class SocietyServerTest : public testing_support::ServerHomeEnv {
protected:
    void SetUp() override {
        ServerHomeEnv::SetUp();
        server->editWorld([](testserver::World& w) {
            w.doc()["time"] = kNow;
            w.doc()["league"]["fight_winner"] = "attacker";
        });
        editPlayer([](Json& p) { p["user"]["level"] = 25; });
    }
    // Makes the player a member on the server only, so it has to come before signIn() for the game
    // to start out joined. The team is the saved JSON list as text, and the default empty one
    // stands for a member who has saved none.
    void member(const std::string& team = "") {
        editPlayer([team](Json& p) {
            p["user"]["society_jointime"] = "2023-11-01 10:00:00";
            p["user"]["society_team"] = team;
        });
    }
    bool shows(const std::string& text) const { return testing_support::showsText(h->stage().stage(), text); }
    int serverScore(int id) const { return static_cast<int>(engine::jint(engine::jget(serverPlayer(id), "user"), "society_score")); }
    // Gives -1 for an id the held ranking lacks, which keeps an unranked player apart from one
    // ranked with 0 points. The ranking must have been fetched first, as it is dereferenced here.
    static int clientScore(int id) {
        for (const auto& r : *UserData::societyRankData)
            if (r->id == id) return r->society_score;
        return -1;
    }
    // Waits on the PvP screen for the replay's result overlay.
    bool waitForOverlay() {
        return runUntil([&] {
            auto screen = h->game()->currentScreen;
            return screen && screen->getChildByName("SettleAccounts") != nullptr;
        });
    }
    // Moves the server's world only. A test that needs the game to agree must also add the same
    // amount to SystemData::serverTime.
    void setServerTime(std::int64_t ms) {
        server->editWorld([ms](testserver::World& w) { w.doc()["time"] = ms; });
    }
};

}  // namespace

TEST_F(SocietyServerTest, JoinSaveTheTeamFightARankedMemberAndSeeTheServersScoresBackOnTheRanking) {
    signIn();
    open(R::STATE_SOCIETYLIST);
    tap(std::string(R::UI_IN_SOCIETY));
    ASSERT_TRUE(answered("join_society", 1));
    ASSERT_TRUE(runUntil([&] { return h->stage().find(std::string(R::UI_QUIT_SOCIETY)) != nullptr; }));
    EXPECT_EQ(MainData::taskCode, R::TASK_NEWBIE_SOCIETY_JOIN);
    ASSERT_EQ(clientScore(kMe), -1) << "the ranking held was made before the join";

    // Ten minutes on, the renewed ranking holds the player.
    setServerTime(kNow + 601'000);
    // The game's clock gets the same 601 seconds, one more than ten minutes, because the refresh
    // checked below is allowed by the game itself before it asks the server.
    SystemData::serverTime += 601'000;
    open(R::STATE_SOCIETYEVENT);
    open(R::STATE_SOCIETYLIST);
    settle(R::STATE_SOCIETYLIST, 50, true);
    ASSERT_TRUE(shown<SocietyList>()->refurbishReady());
    tap(std::string(R::UI_BG_BIG));
    // The count is a running total: the first answer filled the ranking when the list was first
    // opened, and the second is the one this tap brought.
    ASSERT_TRUE(answered("society_rank", 2));
    settle(R::STATE_SOCIETYLIST, 50, true);
    ASSERT_GE(clientScore(kMe), 0) << "the player is ranked";

    // The team: two heroes chosen in the picker, placed and saved on the defence grid.
    tap(std::string(R::PAGE_SOCIETYFORMATION));
    settle(R::STATE_SOCIETYFORMATION);
    tap(std::string(R::UI_SOCIETY_TEAM_MEMBER));
    settle(R::STATE_SELECTSOCIETYTEAM);
    // Rows are named bg_ plus the hero's id, so these taps pick heroes 1 and 2.
    tapWhenShown("bg_1");
    tapWhenShown("bg_2");
    tap(std::string(R::UI_BG_SELECTEQUIP_ENTER));
    settle(R::STATE_SOCIETYFORMATION);
    ASSERT_EQ(SocietyData::societyChallenge->teamArr->size(), 2u);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("society_team", 1));
    EXPECT_EQ(engine::jstr(serverUser(), "society_team"), SocietyData::team);

    // The fight: only the fight request, the team being saved.
    tap(std::string(R::PAGE_SOCIETYLIST));
    settle(R::STATE_SOCIETYLIST, 50, true);
    tapWhenShown("fight102");
    settle(R::STATE_SOCIETYFIGHT);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(runUntil([] { return MainData::gStatus == R::STATE_SCREEN_PVP; }));
    // Still the one request from the save above; a second would mean the fight sent an unchanged
    // team again.
    EXPECT_EQ(server->requests("society_team").size(), 1u);
    EXPECT_TRUE(SocietyData::checkFightStatus);
    EXPECT_EQ(SocietyData::winner, kMe);

    // The fight is replayed as the server fought it to its win overlay, which a tap leaves for the
    // ranking.
    testing_support::PvpReplayWatch::expectFaithful(testing_support::PvpReplayWatch(*h).watch());
    ASSERT_TRUE(waitForOverlay());
    EXPECT_TRUE(SocietyData::isSocietyFight);
    EXPECT_TRUE(SocietyData::checkFightStatus);
    ASSERT_TRUE(runUntil([&] { return shows(std::to_string(SocietyData::master_addscore)); })) << "the score gained";
    // An empty string and "0" both count as no slave taken, so neither may pass, and the overlay
    // has to show the value itself.
    const std::string slave = engine::jstr(engine::jget(engine::jget(*UserData::societyBattleData, "gameover"), "items"), "slave");
    EXPECT_TRUE(!slave.empty() && slave != "0" && shows(slave)) << "the slave taken: " << slave;
    h->stage().saveScreenshot("pvp/society-win.png");
    // The return is timed on the stage's clock in milliseconds; under 5000 it cannot be the one
    // that happens after 30 seconds untouched.
    const auto tappedAt = h->stage().clock().nowMs();
    ASSERT_TRUE(h->tapOn("SettleAccounts"));
    ASSERT_TRUE(runUntil([&] { return home() != nullptr; }));
    EXPECT_LT(h->stage().clock().nowMs() - tappedAt, 5000) << "the tap leaves, not the 30 s wait";
    settle(R::STATE_SOCIETYLIST, 50, true);
    EXPECT_FALSE(SocietyData::isSocietyFight) << "the win is credited once";
    // The game's figures are set against the server's rather than against fixed numbers, for
    // winner and loser alike, so the test does not depend on how many points a win is worth.
    EXPECT_EQ(clientScore(kMe), serverScore(kMe));
    EXPECT_EQ(clientScore(102), serverScore(102));
    EXPECT_EQ(UserData::userInfo.society_score, serverScore(kMe));
    EXPECT_TRUE(shows("我的积分:" + std::to_string(serverScore(kMe))));
    ASSERT_TRUE(UserData::societySlaveData) << "the relations were fetched anew";
    ASSERT_EQ(UserData::societySlaveData->size(), 1u);
    EXPECT_EQ(UserData::societySlaveData->front()->slave_id, 102);

    // The new slave's row offers no fight; the next member beaten today would be refused.
    EXPECT_FALSE(h->stage().find("fight102"));
}

TEST_F(SocietyServerTest, ALostFightIsReplayedToItsLossAndTheRankingCreditsNothing) {
    server->editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "defender"; });
    member(R"([{"id":2,"code":"WhiteHorse","x":0,"y":0}])");
    signIn();
    open(R::STATE_SOCIETYLIST);
    const int before = UserData::userInfo.society_score;
    const int targetBefore = clientScore(102);
    tapWhenShown("fight102");
    settle(R::STATE_SOCIETYFIGHT);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(runUntil([] { return MainData::gStatus == R::STATE_SCREEN_PVP; }));
    // The winner is a player id, so a loss names the target, 102, where the won fight names kMe.
    EXPECT_EQ(SocietyData::winner, 102);

    testing_support::PvpReplayWatch::expectFaithful(testing_support::PvpReplayWatch(*h).watch("", 2, "pvp/society-loss.png"));
    ASSERT_TRUE(waitForOverlay());
    // Already cleared on the loss overlay, whereas after a win it stays set until the ranking is
    // back on screen.
    EXPECT_FALSE(SocietyData::isSocietyFight);
    EXPECT_FALSE(UserData::pathMissionData.has_value());
    // Left alone, the overlay goes back to the ranking by itself.
    ASSERT_TRUE(runUntil([&] { return home() != nullptr; }));
    settle(R::STATE_SOCIETYLIST, 50, true);
    EXPECT_EQ(UserData::userInfo.society_score, before);
    EXPECT_EQ(clientScore(102), targetBefore);
    EXPECT_EQ(UserData::userInfo.pvp, engine::jint(serverUser(), "pvp"));
}

TEST_F(SocietyServerTest, ATargetThatHasLeftIsRefusedAndThenNotAskedAgain) {
    member(R"([{"id":1,"code":"SonGoku","x":0,"y":0}])");
    signIn();
    open(R::STATE_SOCIETYLIST);
    // 青云剑客 leaves after the ranking was fetched.
    server->editWorld([](testserver::World& w) { (*w.player(101))["user"]["society_jointime"] = nullptr; });
    // The game still holds the ranking from before 101 left, so the fight button is offered and
    // the refusal has to come from the server's answer.
    tapWhenShown("fight101");
    settle(R::STATE_SOCIETYFIGHT);
    tap(std::string(R::UI_OK));
    ASSERT_TRUE(answered("society", 1));
    ASSERT_TRUE(runUntil([&] { return shows("青云剑客已退出江湖"); }));
    EXPECT_TRUE(Misc::getSocietyUser(101)->isQuit);
    EXPECT_EQ(server->requests("society_team").size(), 0u) << "the decoded team was unchanged";
    EXPECT_EQ(MainData::gStatus, R::STATE_SCREEN_HOME);
    h->runSeconds(3);
    tap(std::string(R::UI_OK));
    h->runSeconds(0.5);
    // One request in all, the first tap's: the second met the isQuit mark set by the refusal and
    // sent nothing.
    EXPECT_EQ(server->requests("society").size(), 1u);
    EXPECT_FALSE(MainData::isTimeDelayed);
}

TEST_F(SocietyServerTest, LeaveWaitByTheServerClockAndJoinAgain) {
    member();
    signIn();
    open(R::STATE_SOCIETYLIST);
    tap(std::string(R::UI_QUIT_SOCIETY));
    answerDialog("selectDialog");
    ASSERT_TRUE(answered("exit_society", 1));
    ASSERT_TRUE(runUntil([&] { return dialog("confirmationDialog") != nullptr; }));
    EXPECT_EQ(testing_support::dialogMessage(home(), "confirmationDialog"), "成功退出了江湖!");
    answerDialog("confirmationDialog");
    EXPECT_FALSE(SocietyList::isMember());
    EXPECT_FALSE(engine::jstr(serverUser(), "society_exittime").empty());

    tapWhenShown(std::string(R::UI_IN_SOCIETY));
    ASSERT_TRUE(runUntil([&] { return dialog("confirmationDialog") != nullptr; }));
    // rfind(text, 0) can only match at position 0, so this is a starts-with test; the rest of the
    // message is left unchecked.
    EXPECT_EQ(testing_support::dialogMessage(home(), "confirmationDialog").rfind(LangManager::lang("you_need_wait"), 0), 0u);
    answerDialog("confirmationDialog");
    h->runSeconds(0.5);
    // The wait is refused by the game alone, without asking the server, which is why both clocks
    // have to move below.
    EXPECT_TRUE(server->requests("join_society").empty());

    // A day and an hour later by both clocks.
    setServerTime(kNow + 25 * kHour);
    SystemData::serverTime += 25 * kHour;
    tap(std::string(R::UI_IN_SOCIETY));
    ASSERT_TRUE(answered("join_society", 1));
    ASSERT_TRUE(runUntil([] { return SocietyList::isMember(); }));
    EXPECT_FALSE(engine::jstr(serverUser(), "society_jointime").empty());
    EXPECT_TRUE(UserData::userInfo.society_exittime.empty());
    ASSERT_TRUE(runUntil([&] { return h->stage().find(std::string(R::UI_QUIT_SOCIETY)) != nullptr; }));
}

TEST_F(SocietyServerTest, FreeAnIdleSlaveButNotOneAtAStove) {
    member();
    server->editWorld([](testserver::World& w) {
        Json& relations = w.doc()["league"]["relations"];
        // Relation 50 has status 1, a slave at work, and 51 has status 0, an idle one. The free
        // buttons are named by these relation ids and not by the slaves' player ids 102 and 104.
        relations.push_back(Json{{"id", 50}, {"master", kMe}, {"slave", 102}, {"status", 1}});
        relations.push_back(Json{{"id", 51}, {"master", kMe}, {"slave", 104}, {"status", 0}});
    });
    signIn();
    open(R::STATE_SOCIETYSLAVE);
    tapWhenShown("free50");
    ASSERT_TRUE(runUntil([&] { return shows(LangManager::lang("slave_is_use")); }));
    EXPECT_EQ(dialog("selectDialog"), nullptr);

    h->runSeconds(3);
    tap("free51");
    answerDialog("selectDialog");
    ASSERT_TRUE(answered("free_slave", 1));
    ASSERT_TRUE(runUntil([&] { return h->stage().find("free51") == nullptr && !MainData::isTimeDelayed; }));
    ASSERT_EQ(UserData::societySlaveData->size(), 1u);
    int left = 0;
    const Json world = server->world();
    for (const Json& r : engine::jlist(engine::jget(world, "league"), "relations"))
        if (engine::jint(r, "master") == kMe) ++left;
    // Of the two relations added, only the freed one may be gone from the server.
    EXPECT_EQ(left, 1);
}
