// The arena and the society league end to end: the whole game signed in as the fixture player on its
// home screen, the PvP data managers talking to the local test server over loopback through the
// real request road, and a new sign-in that finds what the client held.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "connection/DataBridge.h"
#include "data/ChallengeData.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/SocietyData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeHeroModel.h"
#include "dataclass/PvpFightRecord.h"
#include "dataclass/SocietyEventModel.h"
#include "dataclass/SocietyRankModel.h"
#include "engine/CredentialStore.h"
#include "engine/Md5.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "support/LocalServer.h"
#include "support/ScopedTimeZone.h"
#include "ui/Misc.h"
#include "ui/screens/GameScreen.h"
#include "utils/PvpTeamText.h"

namespace {

using engine::Json;
using testserver::Fault;
using testsupport::LocalServer;

// Milliseconds since the epoch, the unit of the test world's clock. An arena's creation time is
// compared with it exactly, so moving it moves those expectations too.
constexpr std::int64_t kNow = 1'700'000'000'000;  // 2023-11-15 06:13:20 in Beijing
constexpr std::int64_t kHour = 3'600'000;

// The members depend on one another in order: the time zone first, then the server, then the game
// that is given the server's address. Each test starts signed in on the home screen with a fresh
// server and a fresh game.
class LeagueServerTest : public ::testing::Test {
protected:
    // The server comes up first because its address goes into the game's options. The credential
    // store is replaced before signIn, so the sign-in runs with the fake one in place.
    void SetUp() override {
        server = std::make_unique<LocalServer>();
        server->editWorld([](testserver::World& w) {
            w.doc()["time"] = kNow;
            // A known starting balance for the gold sums of the arena round: 300000 becomes 195000
            // after the new arena and 175000 after one fight.
            w.player(LocalServer::kPlayerId)->at("user")["gold"] = 300000;
        });
        h = std::make_unique<testing_support::GameHarness>(testing_support::GameHarness::Options().server(server->baseUrl()));
        UserConfigManager::setCredentialStore(std::make_shared<engine::FakeCredentialStore>());
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN; }));
        signIn();
    }
    // The game goes before the server, so the client is not left running against an address where
    // nobody answers.
    void TearDown() override {
        h.reset();
        server.reset();
    }

    // Waits in real time, since the answers come over a loopback socket. The condition is tested
    // again as the stage runs, so it must be cheap and free of side effects.
    bool runUntil(const std::function<bool()>& done, int seconds = 30) { return h->stage().runUntilReal(done, seconds); }
    // Signs in by two steps: the password login yields the user id, then loginGame enters with
    // that id. Both waits end with a fatal assertion, which leaves just this helper; in SetUp it
    // also keeps the test body from running.
    void signIn() {
        int id = 0;
        // The password travels as the hex text of its MD5. The callback writes into a local, so
        // the wait below has to follow before this function returns; 0 means no answer yet.
        DataBridge::loginPass({{"name", LocalServer::kUserName}, {"pwd", engine::md5Hex(LocalServer::kPassword)}},
                              [&id](const URLRequestOperation& op) { id = static_cast<int>(engine::jint(op.data(), "id")); });
        ASSERT_TRUE(runUntil([&] { return id != 0; }));
        // loginGame takes no argument, so the id has to be in Config before the call.
        Config::PartnerUserID = std::to_string(id);
        h->game()->loginGame();
        // The home state alone is not enough: the screen must exist, the server's time must have
        // arrived and the main data must have finished loading, because the tests use all of them
        // right afterwards.
        ASSERT_TRUE(runUntil([&] {
            return h->game()->lastState == R::STATE_SCREEN_HOME && h->game()->currentScreen && SystemData::serverTime > 0 &&
                   !MainData::isLoading;
        }));
    }
    // Drops the client's state and signs in to the same running server. What the client shows
    // after this therefore came from the server's world, which is how the tests prove that
    // something was really saved.
    void signInAgain() {
        h->game()->resetting();
        ASSERT_TRUE(runUntil([&] { return h->game()->lastState == R::STATE_SCREEN_LOGIN; }));
        signIn();
    }
    // Runs until the callback ran; false when it did not within the time.
    bool called(const std::function<void(std::function<void()>)>& start, int seconds = 10) {
        // The flag is captured by reference and start receives a callback that sets it. This suits
        // requests that are expected to succeed; where a callback must stay silent, the tests wait
        // for another sign instead.
        bool done = false;
        start([&done] { done = true; });
        return runUntil([&] { return done; }, seconds);
    }
    // Reads the server's own record of a user, to be held against the client's copy. The world is
    // taken into a local so that the loop walks one snapshot; an unknown id gives a null value.
    Json serverUser(std::int64_t id = LocalServer::kPlayerId) {
        const Json world = server->world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == id) return engine::jget(p, "user");
        return nullptr;
    }
    // Returns the roster's own object, not a copy, or null when the player lacks the hero. piece
    // dereferences the result at once, so its id must be in the roster.
    static std::shared_ptr<Hero> rosterHero(int id) {
        for (const auto& hero : *UserData::heroDatas)
            if (hero->id == id) return hero;
        return nullptr;
    }
    // A formation piece of a roster hero on a cell, settled there.
    static std::shared_ptr<Hero> piece(int id, int slot, int column, int row) {
        // A clone, so that placing the piece does not move the hero of the roster.
        auto p = rosterHero(id)->clone();
        // The name joins code, slot and a fixed ending: hero 1 in slot 0 becomes SonGoku0_0.
        p->setInstanceName(p->code + std::to_string(slot) + "_0");
        p->setLocX(column);
        p->setLocY(row);
        // Set after both coordinates, so that the old cell equals the new one and the piece does
        // not look as if it were being moved.
        p->old_loc = p->loc;
        return p;
    }
    bool screenShows(const std::string& text) {
        auto screen = h->currentScreen();
        return screen && testing_support::showsText(*screen->container, text);
    }
    // The text of the confirmation dialog on the current screen. The tests take an empty text to
    // mean that no dialog is open.
    std::string dialog() { return testing_support::dialogMessage(h->currentScreen(), "confirmationDialog"); }
    void closeDialogs() {
        // Removes one dialog per turn until the name is no longer found, since several may be
        // stacked. Without a screen the loop ends at once.
        auto screen = h->currentScreen();
        while (auto d = screen ? screen->getChildByName("confirmationDialog") : nullptr) screen->removeChild(d);
    }

    // POSIX zones count westward, so CST-8 means eight hours ahead of UTC. As the first member it
    // is set before SetUp runs and is restored after the game is gone.
    testing_support::ScopedTimeZone beijing{"CST-8"};
    std::unique_ptr<LocalServer> server;
    std::unique_ptr<testing_support::GameHarness> h;
};

}  // namespace

// Follows one arena from its creation through an attack on another player's arena to a new
// sign-in. The gold and the attempts are checked on the server first and then on the client that
// reads them back.
TEST_F(LeagueServerTest, AnArenaRound) {
    // Fixes the outcome of the fight, so that winner, event and record can be checked for exact
    // values.
    server->editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "attacker"; });
    ASSERT_TRUE(called([](auto done) { ChallengeData::getMyChallenge(done); }));
    ASSERT_TRUE(UserData::myChallengeData);
    // A set pointer to an empty list means the server answered that there are no arenas; a null
    // pointer would mean not asked.
    EXPECT_TRUE(UserData::myChallengeData->empty());
    ASSERT_TRUE(called([](auto done) { ChallengeData::getChallengeTeam(done); }));

    // A white arena of WhiteHorse (id 2), staked with 100000 gold.
    const auto defence = std::vector{piece(2, 0, 1, 3)};
    // createChallenge is passed just the team and the callback, so the level, stake, price and
    // time must stand in these static fields before the call.
    ChallengeData::levelType = "white";
    ChallengeData::gold = 100000;
    ChallengeData::pay = 20000;
    ChallengeData::time = 24;
    ASSERT_TRUE(called([&](auto done) { ChallengeData::createChallenge(defence, done); }));
    // The empty list fetched above would otherwise count as held, and the new arena would not be
    // asked for.
    UserData::myChallengeData.reset();
    ASSERT_TRUE(called([](auto done) { ChallengeData::getMyChallenge(done); }));
    ASSERT_EQ(UserData::myChallengeData->size(), 1u);
    // Copied by value, because the list it comes from is replaced by the new sign-in and the
    // creation time is compared again at the end.
    const ChallengeMyModel mine = *UserData::myChallengeData->front();
    EXPECT_EQ(mine.title, "测试玩家【白色】");
    EXPECT_EQ(mine.gold, 100000);
    EXPECT_EQ(mine.createTime, static_cast<double>(kNow));
    // 300000 less the stake of 100000 and a further 5000 leaves 195000.
    EXPECT_EQ(engine::jint(serverUser(), "gold"), 195000);

    // The white list holds 青云剑客's arena and the player's own.
    ChallengeData::setChallengList();
    ChallengeData::challengListType = "white";
    ASSERT_TRUE(called([](auto done) { ChallengeData::getChallengeList(done); }));
    ASSERT_TRUE(UserData::ChallengeListDataWhite);
    ASSERT_EQ(UserData::ChallengeListDataWhite->size(), 2u);
    // Chosen by owner and not by position, because the player's own arena is in the same list.
    for (const auto& a : *UserData::ChallengeListDataWhite)
        if (a->user_id == 101) ChallengeData::currentChalleng = a;
    ASSERT_TRUE(ChallengeData::currentChalleng);
    EXPECT_EQ(ChallengeData::currentChalleng->title, "青云剑客【白色】");

    // The attack: the team saved, then the fight against that arena.
    ChallengeData::setFigthChallenges();
    ASSERT_TRUE(called([](auto done) { ChallengeData::getFightChallenge(done); }));
    const auto attack = std::vector{piece(2, 0, 4, 4)};
    ASSERT_TRUE(called([&](auto done) { ChallengeData::setFigthChallengeTeam(attack, done); }));
    ASSERT_TRUE(called([&](auto done) { ChallengeData::challengyFight(attack, done); }));
    // The winner is a user id, not a flag for attacker or defender.
    EXPECT_EQ(ChallengeData::winner, LocalServer::kPlayerId);
    ASSERT_TRUE(UserData::societyBattleData);
    // Arena fights and society fights leave their raw record in the same field, so it must be read
    // before the next fight replaces it.
    const auto record = PvpFightRecord::read(*UserData::societyBattleData);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->attacker.size(), 1u);
    // The name in a record carries the cell: the piece put on column 4, row 4 appears as 4_1, so
    // row 4 is written as 1.
    EXPECT_EQ(record->attacker[0].name, "WhiteHorse4_1");
    ASSERT_EQ(record->defender.size(), 2u);
    EXPECT_EQ(record->defender[0].name, "WhiteHorse2_8");
    EXPECT_EQ(record->defender_name, "青云剑客");
    EXPECT_FALSE(record->items.empty());
    EXPECT_TRUE(record->isWinner(UserData::userInfo.id));
    const Json user = serverUser();
    // The fight cost 20000: 195000 becomes 175000.
    EXPECT_EQ(engine::jint(user, "gold"), 175000);
    // One fight took one attempt out of five; the test of all faults ends at 3 after two fights.
    EXPECT_EQ(engine::jint(user, "pvp"), 4);

    ASSERT_TRUE(called([](auto done) { ChallengeData::getChallengeEventData(done); }));
    ASSERT_TRUE(ChallengeData::currentChalleng->eventArr);
    ASSERT_EQ(ChallengeData::currentChalleng->eventArr->size(), 1u);
    EXPECT_EQ(ChallengeData::currentChalleng->eventArr->front()->name, "测试玩家");
    EXPECT_EQ(ChallengeData::currentChalleng->eventArr->front()->result, 1);

    // A new sign-in reads back what the client sent.
    signInAgain();
    EXPECT_EQ(UserData::userInfo.gold(), 175000);
    EXPECT_EQ(UserData::userInfo.pvp, 4);
    ASSERT_TRUE(called([](auto done) { ChallengeData::getChallengeTeam(done); }));
    ASSERT_TRUE(called([](auto done) { ChallengeData::getFightChallenge(done); }));
    // Compares the saved text itself, so a change in how a team is written shows up here, apart
    // from how it is decoded below.
    EXPECT_EQ(UserData::myChallengeHeros->white, PvpTeamText::write(defence));
    EXPECT_EQ(UserData::myFightChallengeHeros->white, PvpTeamText::write(attack));
    // Taken after the new sign-in, so this is the team decoded from the server's text. Its pieces
    // are new objects, which is why cells are compared and not pointers.
    const auto& white = *ChallengeData::challengeWhite;
    ASSERT_TRUE(white.isSet);
    ASSERT_EQ(white.teamArr->size(), 1u);
    EXPECT_EQ((*white.teamArr)[0]->loc, defence[0]->loc);
    EXPECT_EQ((*ChallengeData::figthChallengeWhite->teamArr)[0]->loc, attack[0]->loc);
    ASSERT_TRUE(called([](auto done) { ChallengeData::getMyChallenge(done); }));
    ASSERT_EQ(UserData::myChallengeData->size(), 1u);
    EXPECT_EQ(UserData::myChallengeData->front()->createTime, mine.createTime);
}

// Takes the player through the league: join, save a team, win a slave, meet three refusals, leave,
// wait and join again. The steps build on each other, and the server's clock is moved by hand
// between them.
TEST_F(LeagueServerTest, ASocietyRound) {
    ASSERT_TRUE(called([](auto done) { SocietyData::joinSociety(done); }));
    // The saved team of the sign-in is empty; the player chooses SonGoku (id 1) and saves it.
    const auto firstTeam = SocietyData::societyChallenge;
    // firstTeam shares ownership, so this reference stays valid after the new sign-in replaces the
    // global team. It also keeps the old address in use, which makes the later comparison of the
    // two pointers meaningful.
    auto& team = *firstTeam;
    Misc::getChallengeTeam(SocietyData::societyChallenge, UserData::userInfo.society_team);
    // Decoding an empty saved team leaves the team unset.
    EXPECT_FALSE(team.isSet);
    // The selection holds the roster hero itself while teamArr holds a placed clone; both are
    // filled, as they describe the same team.
    team.selectTeam->addMember(rosterHero(1), 0);
    team.teamArr = std::vector{piece(1, 0, 2, 4)};
    ASSERT_TRUE(called([&](auto done) { SocietyData::societyTeam(*team.teamArr, done); }));
    ASSERT_TRUE(team.teamPoint);
    EXPECT_EQ(team.teamPoint->size(), 1u);

    ASSERT_TRUE(called([](auto done) { SocietyData::getSocietyRank(done); }));
    ASSERT_EQ(UserData::societyRankData->size(), 4u);
    EXPECT_EQ(UserData::societyRankData->front()->id, 101);  // rank 1
    // Joined after the ranking was made: among the unranked, at the end.
    EXPECT_EQ(Misc::getSocietyUser(LocalServer::kPlayerId)->ordering, 999999999);
    EXPECT_EQ((*UserData::societyRankData)[2]->ordering, 999999999);
    EXPECT_EQ(SocietyData::societyCreateTime, kNow);
    ASSERT_TRUE(called([](auto done) { SocietyData::getEventData(done); }));
    ASSERT_EQ(UserData::societyEventData->size(), 1u);
    EXPECT_EQ(UserData::societyEventData->front()->evenStr, "您成功加入了江湖");
    ASSERT_TRUE(called([](auto done) { SocietyData::getSocietyWinList(done); }));
    EXPECT_TRUE(SocietyData::societyHistory->empty());

    // A minute later a won fight takes 紫霞仙子 (102) as slave.
    server->editWorld([](testserver::World& w) {
        w.doc()["league"]["fight_winner"] = "attacker";
        w.doc()["time"] = kNow + 60'000;
    });
    // The client's clock is moved along with the server's, so that both agree on when the fight
    // takes place.
    SystemData::serverTime = kNow + 60'000;
    // The opponent is not an argument: societyFight takes the id from this field.
    SocietyData::pvp_id = 102;
    ASSERT_TRUE(called([](auto done) { SocietyData::societyFight(done, R::STATE_SOCIETYLIST); }));
    EXPECT_EQ(SocietyData::winner, LocalServer::kPlayerId);
    // The winner gains 10 points and the loser gives up 3. The 10 comes back later as the player's
    // score.
    EXPECT_EQ(SocietyData::master_addscore, 10);
    EXPECT_EQ(SocietyData::slave_addscore, -3);
    const auto record = PvpFightRecord::read(*UserData::societyBattleData);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->slave, "紫霞仙子");
    // The saved team fought: SonGoku stood on column 2, row 4, and that cell is written 2_1.
    EXPECT_EQ(record->attacker[0].name, "SonGoku2_1");
    // Both lists were possibly fetched before the fight, so they are dropped to make the getters
    // ask again.
    UserData::societySlaveData.reset();
    UserData::societyEventData.reset();
    ASSERT_TRUE(called([](auto done) { SocietyData::getSlaveData(done); }));
    ASSERT_EQ(UserData::societySlaveData->size(), 1u);
    const auto slave = UserData::societySlaveData->front();
    EXPECT_EQ(slave->relation, "slave");
    // slave_id is the user; the id of the record itself is a different number, and freeSlave below
    // is given that one.
    EXPECT_EQ(slave->slave_id, 102);
    ASSERT_TRUE(called([](auto done) { SocietyData::getEventData(done); }));
    // The newest event stands first, ahead of the one about joining.
    EXPECT_EQ(UserData::societyEventData->front()->evenStr, "挑战紫霞仙子成功,获得10积分，获得10分数，24小时之内紫霞仙子都是您的奴隶");

    // 牛魔王 (103) leaves the league after the ranking was fetched: the fight is refused within a success.
    server->editWorld([](testserver::World& w) { w.player(103)->at("user")["society_jointime"] = nullptr; });
    SocietyData::pvp_id = 103;
    // Set by hand to see that a refusal inside a successful answer releases the latch too.
    MainData::isTimeDelayed = true;
    bool fought = false;
    SocietyData::societyFight([&] { fought = true; }, R::STATE_SOCIETYLIST);
    // called would run out its time here, since the callback must not run; isQuit shows that the
    // answer has been handled.
    ASSERT_TRUE(runUntil([] { return SocietyData::isQuit; }));
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(screenShows("牛魔王已退出江湖"));
    EXPECT_TRUE(Misc::getSocietyUser(103)->isQuit);
    // A few more frames give a callback that was merely late the chance to show itself.
    h->runFrames(5);
    EXPECT_FALSE(fought);

    // A slave at a stove cannot be freed: the server's warning, no callback.
    server->editWorld([](testserver::World& w) {
        for (Json& r : w.doc()["league"]["relations"])
            if (engine::jint(r, "slave") == 102) r["status"] = 1;
    });
    bool freed = false;
    SocietyData::freeSlave(Json{{"id", slave->id}}, [&] { freed = true; });
    ASSERT_TRUE(runUntil([&] { return !dialog().empty(); }));
    EXPECT_EQ(dialog(), Misc::lang("slave_is_working"));
    EXPECT_FALSE(freed);
    // An open dialog would end the next wait for a dialog at once, with the old text.
    closeDialogs();

    // Leaving starts the whole wait; joining again is refused until it is over.
    ASSERT_TRUE(called([](auto done) { SocietyData::exitSociety(done); }));
    EXPECT_EQ(UserData::userInfo.society_exittime, engine::jstr(serverUser(), "society_exittime"));
    // Right after leaving, the wait is the full 24 hours, or 86400000 milliseconds.
    EXPECT_EQ(SocietyData::joinTime, 24 * kHour);
    // Works the wait out again from the leaving time and the clock. A range is checked because the
    // two clocks need not agree to the millisecond.
    SocietyData::setJoinInterTime(SystemData::serverTime);
    EXPECT_GT(SocietyData::joinTime, 23 * kHour);
    EXPECT_LE(SocietyData::joinTime, 24 * kHour);
    bool joined = false;
    SocietyData::joinSociety([&] { joined = true; });
    ASSERT_TRUE(runUntil([&] { return !dialog().empty(); }));
    EXPECT_EQ(dialog(), Misc::lang("society_join_wait"));
    EXPECT_FALSE(joined);
    closeDialogs();
    // The player left at kNow plus one minute, so this is exactly 24 hours later: the wait is over
    // at the bound itself.
    server->editWorld([](testserver::World& w) { w.doc()["time"] = kNow + 60'000 + 24 * kHour; });
    ASSERT_TRUE(called([](auto done) { SocietyData::joinSociety(done); }));

    // A new sign-in: the score and the saved team are the server's, and the team decodes as saved.
    signInAgain();
    EXPECT_EQ(UserData::userInfo.society_score, 10);
    EXPECT_EQ(UserData::userInfo.society_score, engine::jint(serverUser(), "society_score"));
    // The piece on column 2, row 4 is saved as x 2 and y 1; the decoding below must lead back to
    // row 4.
    EXPECT_EQ(UserData::userInfo.society_team, R"([{"id":1,"code":"SonGoku","x":2,"y":1}])");
    // The time is held as text, where a missing value reads as the word null.
    EXPECT_NE(UserData::userInfo.society_jointime, "null");
    EXPECT_NE(SocietyData::societyChallenge, firstTeam);
    Misc::getChallengeTeam(SocietyData::societyChallenge, UserData::userInfo.society_team);
    ASSERT_TRUE(SocietyData::societyChallenge->isSet);
    EXPECT_EQ((*SocietyData::societyChallenge->teamArr)[0]->loc, (Cell{2, 4}));
    // Compares pointers: decoding must select the roster's own hero, not a copy of it.
    EXPECT_EQ(SocietyData::societyChallenge->selectTeam->getMember(0), rosterHero(1));
}

// Every request of the two managers under each fault of the server: a failure reaches no callback,
// changes no cache and frees the latch through the game's dialog; an answer that is only late arrives.
TEST_F(LeagueServerTest, EveryRequestUnderEveryFault) {
    server->editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "attacker"; });
    // A hand-made arena stands in for one picked from the list, so the arena requests have a
    // target before any list has been fetched.
    ChallengeData::currentChalleng = std::make_shared<ChallengeMyModel>();
    ChallengeData::currentChalleng->id = 1;
    ChallengeData::currentChalleng->user_id = 101;
    ChallengeData::currentChalleng->level_type = "white";
    ChallengeData::levelType = "white";
    ChallengeData::gold = 100000;
    ChallengeData::pay = 20000;
    ChallengeData::time = 24;
    ChallengeData::challengListType = "white";
    auto& society = *SocietyData::societyChallenge;
    society.selectTeam->addMember(rosterHero(1), 0);
    society.teamArr = std::vector{piece(1, 0, 2, 3)};
    const auto white = std::vector{piece(2, 0, 1, 3)};

    // One request of the table below. The action and the path aim the fault at it, forget drops
    // what is held, and start has the shape that called expects, so the same entry serves the
    // failing and the late rounds.
    struct Op {
        const char* action;
        const char* path;
        std::function<void()> forget;  // makes the getter ask again
        std::function<void(std::function<void()>)> start;
    };
    // In an order in which each succeeds once, for the late answers.
    const std::vector<Op> ops = {
        {"challenge_my", "pvp", [] { UserData::myChallengeData.reset(); }, [](auto done) { ChallengeData::getMyChallenge(done); }},
        {"challenge_list", "pvp", [] { ChallengeData::deleteListForType("white"); }, [](auto done) { ChallengeData::getChallengeList(done); }},
        {"challenge_history", "pvp", [] {}, [](auto done) { ChallengeData::getChallengeEventData(done); }},
        {"get_challenge", "pvp", [] { UserData::myChallengeHeros.reset(); }, [](auto done) { ChallengeData::getChallengeTeam(done); }},
        {"get_fight_challenge", "pvp", [] { UserData::myFightChallengeHeros.reset(); }, [](auto done) { ChallengeData::getFightChallenge(done); }},
        {"challenge_new", "pvp", [] {}, [&](auto done) { ChallengeData::createChallenge(white, done); }},
        {"challenge_team", "pvp", [] {}, [&](auto done) { ChallengeData::changeChallenge(white, [done](const Json&) { done(); }); }},
        {"challenge_fight_team", "pvp", [] {}, [&](auto done) { ChallengeData::setFigthChallengeTeam(white, done); }},
        {"challenge", "battle", [] {}, [&](auto done) { ChallengeData::challengyFight(white, done); }},
        {"join_society", "pvp", [] {}, [](auto done) { SocietyData::joinSociety(done); }},
        {"society_team", "pvp", [] {}, [&](auto done) { SocietyData::societyTeam(*society.teamArr, done); }},
        {"society_rank", "pvp", [] { UserData::societyRankData.reset(); }, [](auto done) { SocietyData::getSocietyRank(done); }},
        {"master_slave", "pvp", [] { UserData::societySlaveData.reset(); }, [](auto done) { SocietyData::getSlaveData(done); }},
        {"society_event", "pvp", [] { UserData::societyEventData.reset(); }, [](auto done) { SocietyData::getEventData(done); }},
        {"get_society_history", "pvp", [] { SocietyData::societyHistory.reset(); }, [](auto done) { SocietyData::getSocietyWinList(done); }},
        {"society", "battle", [] {}, [](auto done) {
             // Set on each start, because the fight reads its opponent from here.
             SocietyData::pvp_id = 102;
             SocietyData::societyFight(done);
         }},
        {"free_slave", "pvp", [] {}, [](auto done) { SocietyData::freeSlave(Json{{"id", 2}}, done); }},
        {"exit_society", "pvp", [] {}, [](auto done) { SocietyData::exitSociety(done); }},
    };
    // The fault is built by a function, since each one has to name the action it strikes.
    struct Failure {
        const char* name;
        std::function<Fault(const std::string&)> fault;
    };
    const Failure failures[] = {
        {"malformed", [](const std::string& a) { return Fault::malformed(a); }},
        {"110", [](const std::string& a) { return Fault::answer(a, 110, "error_para"); }},
        {"119", [](const std::string& a) { return Fault::answer(a, 119, "no_login"); }},
        {"no answer", [](const std::string& a) { return Fault::noAnswer(a); }},
    };
    // 18 requests under four failures make 72 failing rounds, and each request then succeeds once.
    // That success comes after its failures, so the next entries find the state they need, such as
    // membership before the society fight.
    for (const Op& op : ops) {
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(op.action) + " " + f.name);
            // Comes before the start: a getter that still held its answer would send nothing and
            // the fault would not be met.
            op.forget();
            server->clearFaults();
            server->injectFault(f.fault(op.action).onPath(op.path));
            // Held against the world after the failure, to show that the refused request changed
            // no player.
            const Json before = server->world();
            const size_t asked = server->requests(op.action).size();
            MainData::isTimeDelayed = true;
            bool done = false;
            op.start([&done] { done = true; });
            // Compared as a string object, since two character pointers would be compared by
            // address.
            if (std::string(f.name) == "no answer") {
                // Held at the server (not long enough for the wait dialog to give up by itself).
                ASSERT_TRUE(runUntil([&] { return server->requests(op.action).size() > asked; }));
                h->runFrames(2);
                EXPECT_FALSE(done);
                server->clearFaults();  // the held request is hung up: a network failure
            }
            ASSERT_TRUE(runUntil([&] { return !dialog().empty(); })) << "no dialog";
            h->runFrames(3);
            EXPECT_FALSE(done);
            // Under 119, the answer for a player who is not signed in, the latch is left
            // unchecked.
            if (std::string(f.name) != "119") {
                EXPECT_FALSE(MainData::isTimeDelayed);
            }
            EXPECT_EQ(server->world()["players"], before["players"]);
            closeDialogs();
        }
        // Late but answered: the callback runs, and the getter is free to ask again.
        SCOPED_TRACE(std::string(op.action) + " late");
        server->clearFaults();
        server->injectFault(Fault::delay(op.action, 300).onPath(op.path));
        // The getter was emptied for the failures and is emptied again here, so that the delayed
        // answer is really asked for.
        op.forget();
        EXPECT_TRUE(called(op.start)) << dialog();
        closeDialogs();
    }
    server->clearFaults();
    // Five attempts less one for the arena fight and one for the society fight; the failed rounds
    // took none.
    EXPECT_EQ(engine::jint(serverUser(), "pvp"), 3);  // the two fights took their attempts
    // Leaving is the last entry, so its one success clears the joining time.
    EXPECT_TRUE(engine::jget(serverUser(), "society_jointime").is_null());
}
