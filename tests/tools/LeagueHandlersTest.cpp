// The arena and the society league as the test server answers them from its world.

#include "SignedInHandlers.h"
#include "support/LocalServer.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace servertest;
using engine::Json;
using testsupport::LocalServer;

namespace {

// Milliseconds, as the world's "time" holds them, and a whole number of seconds, so kNow / 1000
// loses nothing where an answer gives its time in seconds.
constexpr std::int64_t kNow = 1'700'000'000'000;  // 2023-11-15 06:13:20 in Beijing
constexpr std::int64_t kHour = 3'600'000;
// The same instant as kNow written in UTC+8. Change one and the other has to follow, since the
// tests compare it with the dates the server writes.
constexpr const char* kNowText = "2023-11-15 06:13:20";
// The fixture's rivals: 101 青云剑客 (white arena, league rank 1), 102 紫霞仙子 (green arena), 103 牛魔王
// (blue arena, slave of 101 at a stove), 104 白骨精 (left the league).
constexpr int kRival = 101;

// Each test starts signed in with the world's clock at kNow, sends signed requests and then reads
// the world back to see what they changed. The clock is expected to stand still between requests,
// so waits and expiries are reached by calling setTime, not by sleeping.
class LeagueHandlers : public SignedInHandlers {
protected:
    // The clock is set before the base class signs in, so whatever that step dates or checks
    // already falls at kNow and not at the machine's real time.
    void SetUp() override {
        setTime(kNow);
        SignedInHandlers::SetUp();
    }
    void setTime(std::int64_t ms) {
        server.editWorld([ms](testserver::World& w) { w.doc()["time"] = ms; });
    }
    // Adds the action's own parameters to the common ones and signs the whole with the session
    // key. A test needs to name just what its case is about.
    Answer pvp(const std::string& action, std::vector<std::pair<std::string, std::string>> more = {}) {
        return client.getSigned("pvp", with(common(action, token), more), key);
    }
    // The list is taken by value because the type is appended to it here: the two fights,
    // "challenge" and "society", both go out as type pvp.
    Answer battle(const std::string& action, std::vector<std::pair<std::string, std::string>> more) {
        more.emplace_back("type", "pvp");
        return client.getSigned("battle", with(common(action, token), more), key);
    }
    // Returns a copy from a fresh snapshot of the world, or null when no player has the id. A copy
    // taken before a request does not show what that request changed, so call it again afterwards.
    Json player(std::int64_t id) {
        const Json world = server.world();
        for (const Json& p : engine::jlist(world, "players"))
            if (engine::jint(engine::jget(p, "user"), "id") == id) return p;
        return nullptr;
    }
    // Takes a new snapshot at each call, so it may be used straight after a request. It reads
    // numbers; text fields such as society_team go through player().
    std::int64_t userField(std::int64_t id, const char* field) { return engine::jint(engine::jget(player(id), "user"), field); }
    // The id has to belong to a player of the world, as the result of the lookup is dereferenced
    // directly. The edit changes the server's own world, so the next request sees it.
    void editPlayer(std::int64_t id, const std::function<void(Json&)>& edit) {
        server.editWorld([&](testserver::World& w) { edit(*w.player(id)); });
    }
    // A failed ASSERT ends just this helper, not the test that called it; the test goes on and is
    // still reported as failed.
    void joinLeague() {
        const Answer a = pvp("join_society");
        ASSERT_EQ(a.ret(), 0) << a.body;
    }
    // Keeps the order of the answer, which puts the newest event last. That is why tests look at
    // back() after an action.
    static std::vector<std::string> events(const Answer& a) {
        std::vector<std::string> out;
        for (const Json& row : engine::jlist(a.json, "item")) out.push_back(engine::jstr(row, "event"));
        return out;
    }

    // In the POSIX notation the sign is reversed: CST-8 lies eight hours ahead of UTC. As a member
    // it is in force before SetUp runs and until after TearDown, so both the server's dates and
    // the expected texts use the same zone.
    testing_support::ScopedTimeZone beijing{"CST-8"};
};

// A white hero the player owns, so this team suits white arenas. Some tests compare the stored
// team with this text character for character, so even its spacing and key order count.
const char* kWhiteHorse = R"([{"id":2,"code":"WhiteHorse","x":1,"y":0}])";
// A green hero: refused for a white arena or a white attack, but accepted for the society team,
// which has no colour.
const char* kSonGoku = R"([{"id":1,"code":"SonGoku","x":2,"y":1}])";

}  // namespace

TEST_F(LeagueHandlers, ArenasAreListedByColourWhileTheyRun) {
    Answer mine = pvp("challenge_my");
    ASSERT_EQ(mine.ret(), 0) << mine.body;
    EXPECT_TRUE(engine::jget(mine.json, "item").empty());

    Answer white = pvp("challenge_list", {{"pvp_type", "white"}});
    ASSERT_EQ(white.ret(), 0) << white.body;
    const Json& rows = engine::jget(white.json, "item");
    ASSERT_EQ(rows.size(), 1u);
    const Json& row = rows[0];
    // The arena's own id, distinct from the owner's in user_id. A fight names both: this one as
    // battle_id and the owner as pvp_id.
    EXPECT_EQ(engine::jint(row, "id"), 1);
    EXPECT_EQ(engine::jint(row, "user_id"), kRival);
    EXPECT_EQ(engine::jstr(row, "title"), "青云剑客");
    EXPECT_EQ(engine::jstr(row, "level_type"), "white");
    EXPECT_EQ(engine::jstr(row, "created"), kNowText);  // undated in the fixture: live from now
    EXPECT_EQ(engine::jint(row, "gold"), 100000);
    EXPECT_EQ(engine::jint(row, "pay"), 20000);
    EXPECT_EQ(engine::jint(row, "time"), 24);
    EXPECT_EQ(engine::jstr(row, "image"), "WhiteHorse");
    for (const char* k : {"total", "winner", "lose", "status", "score"}) EXPECT_TRUE(engine::jhas(row, k)) << k;

    // 青云剑客's green arena ran out in 2020; 紫霞仙子's runs.
    Answer green = pvp("challenge_list", {{"pvp_type", "green"}});
    ASSERT_EQ(engine::jget(green.json, "item").size(), 1u);
    EXPECT_EQ(engine::jint(engine::jget(green.json, "item")[0], "user_id"), 102);
    // An unknown colour is an error, unlike a known colour with no running arena, which gives an
    // empty list.
    EXPECT_EQ(pvp("challenge_list", {{"pvp_type", "red"}}).ret(), 110);
    // A day later the white arena is over too.
    setTime(kNow + 24 * kHour);
    // The end is exclusive: at exactly 24 hours the arena is already gone. It also shows that the
    // start stays at kNow and is not taken anew at each listing, which would keep an undated arena
    // alive for good.
    EXPECT_TRUE(engine::jget(pvp("challenge_list", {{"pvp_type", "white"}}).json, "item").empty());
}

TEST_F(LeagueHandlers, CreatingAnArenaTakesThePoolAndTheFee) {
    const Answer noTeams = pvp("get_challenge");
    ASSERT_EQ(noTeams.ret(), 0) << noTeams.body;
    // With no team saved the answer still has its one row, holding an empty text for the colour,
    // and is no error.
    EXPECT_EQ(engine::jstr(engine::jget(noTeams.json, "item")[0], "white"), "");

    // The defaults make a valid request, so each case below departs from it in one respect. The
    // fee is what attackers will pay; creating the arena costs the pool and a share of it, not the
    // fee.
    auto create = [&](const std::string& colour, const std::string& team, const std::string& gold = "100000",
                      const std::string& fee = "20000") {
        return pvp("challenge_new", {{"team", team}, {"pvp_type", colour}, {"gold", gold}, {"pay", fee}, {"time", "24"}});
    };
    EXPECT_EQ(create("white", kWhiteHorse).msg(), "not_enough_gold");
    // Enough for the pool and its 5 %, so none of the refusals below can come from a lack of gold.
    editPlayer(1, [](Json& p) { p["user"]["gold"] = 300000; });
    struct Bad {
        const char* colour;
        std::string team;
        const char* gold;
    };
    // Besides the cases noted beside them: an empty team, one hero placed twice, row 4 when row 3
    // is still accepted further down, text that is no JSON, an unknown colour and an empty pool.
    const Bad bad[] = {
        {"white", kSonGoku, "100000"},                                       // a green hero in a white arena
        {"white", R"([{"id":3,"code":"TangMonk","x":0,"y":0}])", "100000"},  // rented
        {"white", R"([{"id":77,"code":"X","x":0,"y":0}])", "100000"},        // not the player's
        {"white", "[]", "100000"},
        {"white", R"([{"id":2,"x":0,"y":0},{"id":2,"x":1,"y":0}])", "100000"},
        {"white", R"([{"id":2,"x":0,"y":4}])", "100000"},
        {"white", "not json", "100000"},
        {"pink", kWhiteHorse, "100000"},
        {"white", kWhiteHorse, "0"},
    };
    for (const Bad& b : bad) {
        const Answer a = create(b.colour, b.team, b.gold);
        EXPECT_EQ(a.ret(), 110) << b.team;
        EXPECT_EQ(a.msg(), "error_para") << b.team;
    }
    // A negative fee, one just above a billion, the largest 64-bit number, whose sums could
    // overflow, and two texts that are not plain digits. 1e9 is refused although a floating-point
    // reader would take it for a billion.
    for (const char* fee : {"-1", "1000000001", "9223372036854775807", "1e9", "many"}) {
        const Answer a = create("white", kWhiteHorse, "100000", fee);
        EXPECT_EQ(a.ret(), 110) << fee;
        EXPECT_EQ(a.msg(), "error_para") << fee;
    }
    // Every refusal above has to come before any gold is taken.
    EXPECT_EQ(userField(1, "gold"), 300000);

    const Answer made = create("white", kWhiteHorse);
    ASSERT_EQ(made.ret(), 0) << made.body;
    EXPECT_EQ(userField(1, "gold"), 300000 - 105000);  // the pool and 5 % of it
    // 195000 gold is left, enough for another 105000, so it is the running arena of the same
    // colour that stops this one.
    EXPECT_EQ(create("white", kWhiteHorse).msg(), "challenge_exist");
    const Answer mine = pvp("challenge_my");
    ASSERT_EQ(engine::jget(mine.json, "item").size(), 1u);
    const Json& arena = engine::jget(mine.json, "item")[0];
    EXPECT_EQ(engine::jstr(arena, "title"), "测试玩家");
    EXPECT_EQ(engine::jstr(arena, "created"), kNowText);
    EXPECT_EQ(engine::jint(arena, "total"), 0);
    // The defence comes back as the very text that was sent, not written anew from parsed JSON.
    EXPECT_EQ(engine::jstr(engine::jget(pvp("get_challenge").json, "item")[0], "white"), kWhiteHorse);

    // Moved before anybody attacked: the new defence is kept.
    const std::string moved = R"([{"id":2,"code":"WhiteHorse","x":4,"y":3}])";
    EXPECT_EQ(pvp("challenge_team", {{"team", moved}, {"pvp_type", "white"}}).ret(), 0);
    EXPECT_EQ(engine::jstr(engine::jget(pvp("get_challenge").json, "item")[0], "white"), moved);
    EXPECT_EQ(pvp("challenge_team", {{"team", moved}, {"pvp_type", "blue"}}).msg(), "challenge_not_exist");

    // Once attacked, a change is refused within a success, with the number of attacks.
    editPlayer(1, [](Json& p) { p["arenas"][0]["total"] = 2; });
    // The return code alone does not tell whether the team was changed: it is 0 here too, and the
    // message has to be looked at.
    const Answer attacked = pvp("challenge_team", {{"team", kWhiteHorse}, {"pvp_type", "white"}});
    EXPECT_EQ(attacked.ret(), 0);
    EXPECT_EQ(attacked.msg(), "challenge_attacked");
    EXPECT_EQ(engine::jint(attacked.json, "total"), 2);
    // The refused change has left the earlier defence in place.
    EXPECT_EQ(engine::jstr(engine::jget(pvp("get_challenge").json, "item")[0], "white"), moved);

    // Its time over, a new arena of the colour takes its place.
    setTime(kNow + 25 * kHour);
    ASSERT_EQ(create("white", kWhiteHorse, "100000").ret(), 0);
    // Still one arena: the expired one was replaced, not kept beside the new one.
    EXPECT_EQ(engine::jget(pvp("challenge_my").json, "item").size(), 1u);
}

TEST_F(LeagueHandlers, CancellingAnArenaRefundsItsPoolLessTheRate) {
    // The arenas are written straight into the world so that each refusal has its own cause: the
    // green one has been attacked twice, and the blue one, 24 hours from 1 November, ended long
    // before kNow. There is no orange one.
    editPlayer(LocalServer::kPlayerId, [](Json& p) {
        p["user"]["gold"] = 1000;
        p["arenas"] = Json::array({Json{{"id", 60}, {"level_type", "white"}, {"gold", 100000}, {"pay", 20000},
                                         {"time", 24}, {"created", kNowText}, {"total", 0}},
                                    Json{{"id", 61}, {"level_type", "green"}, {"gold", 100000}, {"pay", 20000},
                                         {"time", 24}, {"created", kNowText}, {"total", 2}},
                                    Json{{"id", 62}, {"level_type", "blue"}, {"gold", 100000}, {"pay", 20000},
                                         {"time", 24}, {"created", "2023-11-01 10:00:00"}, {"total", 0}}});
        p["arena_teams"]["defence"]["white"] = "[]";
    });
    // Black is not a colour the server knows and so is a bad parameter; orange is known but has no
    // arena, so the answer says that instead. An expired arena counts as absent.
    const struct {
        const char* colour;
        const char* msg;
    } refusals[] = {{"black", "error_para"}, {"green", "challenge_attacked"}, {"blue", "challenge_not_exist"},
                    {"orange", "challenge_not_exist"}};
    for (const auto& r : refusals) {
        const Answer a = pvp("challenge_cancel", {{"pvp_type", r.colour}});
        EXPECT_EQ(a.ret(), 110) << r.colour;
        EXPECT_EQ(a.msg(), r.msg) << r.colour;
    }
    const Answer done = pvp("challenge_cancel", {{"pvp_type", "white"}});
    ASSERT_EQ(done.ret(), 0) << done.body;
    // challenge.cancel is 0.8 in the fixture: a fifth of the pool comes back.
    EXPECT_EQ(userField(LocalServer::kPlayerId, "gold"), 1000 + 20000);
    const Json me = player(LocalServer::kPlayerId);
    // The green and blue arenas stay; cancelling drops just the white one, and its saved defence
    // with it.
    ASSERT_EQ(engine::jlist(me, "arenas").size(), 2u);
    EXPECT_FALSE(engine::jset(engine::jget(engine::jget(me, "arena_teams"), "defence"), "white"));
}

TEST_F(LeagueHandlers, AnArenaFightTakesAnAttemptAndTheFee) {
    editPlayer(1, [](Json& p) { p["user"]["gold"] = 50000; });
    // The attacking team is saved apart from the defence: it is read back with
    // get_fight_challenge, while get_challenge gives the defending teams.
    ASSERT_EQ(pvp("challenge_fight_team", {{"team", kWhiteHorse}, {"pvp_type", "white"}}).ret(), 0);
    EXPECT_EQ(engine::jstr(engine::jget(pvp("get_fight_challenge").json, "item")[0], "white"), kWhiteHorse);
    EXPECT_EQ(pvp("challenge_fight_team", {{"team", kSonGoku}, {"pvp_type", "white"}}).msg(), "error_para");

    // The id is the arena's and the owner is the player who set it up. Passing "0" for both asks
    // for a random arena of the colour.
    auto fight = [&](const std::string& id, const std::string& owner, const std::string& colour = "white") {
        return battle("challenge", {{"battle_id", id}, {"pvp_id", owner}, {"level_type", colour}, {"team", kWhiteHorse}});
    };
    // The fixture's white arena is stronger: the defender wins.
    const Answer lost = fight("1", "101");
    ASSERT_EQ(lost.ret(), 0) << lost.body;
    // The winner is given as a user id, not as a side, so a lost fight names the arena's owner.
    EXPECT_EQ(engine::jint(engine::jget(lost.json, "gameover"), "winner"), kRival);
    EXPECT_EQ(engine::jstr(lost.json, "defender_name"), "青云剑客");
    const Json& attacker = engine::jget(lost.json, "attacker");
    ASSERT_EQ(attacker.size(), 1u);
    EXPECT_EQ(engine::jstr(attacker[0], "code"), "WhiteHorse");
    EXPECT_EQ(engine::jint(attacker[0], "x"), 1);
    EXPECT_EQ(engine::jint(attacker[0], "y"), 0);
    EXPECT_EQ(engine::jint(attacker[0], "health_max"), 110);
    const Json& defender = engine::jget(lost.json, "defender");
    ASSERT_EQ(defender.size(), 2u);
    EXPECT_EQ(engine::jint(defender[0], "y"), 8);  // the top row of the view, under the scoreboard, stays free
    EXPECT_FALSE(engine::jget(lost.json, "items").empty());
    // A lost fight costs an attempt as well, here from 5 to 4. The fee of 20000 leaves the
    // attacker with 30000 of 50000 and goes to the owner in full.
    EXPECT_EQ(userField(1, "pvp"), 4);
    EXPECT_EQ(userField(1, "gold"), 30000);
    EXPECT_EQ(userField(kRival, "gold"), 220000);

    // The same teams fight the same fight.
    EXPECT_EQ(engine::jget(fight("1", "101").json, "items"), engine::jget(lost.json, "items"));

    // The two fights so far took 40000 of the 50000, and the 10000 left would not pay a third fee.
    editPlayer(1, [](Json& p) { p["user"]["gold"] = 50000; });
    // Overrides the outcome that the teams' strength would give. It stays in force for the later
    // fights of the test too.
    server.editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "attacker"; });
    const Answer won = fight("1", "101");
    ASSERT_EQ(won.ret(), 0) << won.body;
    EXPECT_EQ(engine::jint(engine::jget(won.json, "gameover"), "winner"), 1);
    // Three fights, of which the arena lost the last. The winners' ids are kept as text with a
    // comma before each, so a single win by player 1 reads ",1".
    const Json arena = player(kRival)["arenas"][0];
    EXPECT_EQ(engine::jint(arena, "total"), 3);
    EXPECT_EQ(engine::jstr(arena, "winner"), ",1");
    EXPECT_EQ(engine::jint(arena, "lose"), 1);
    const Answer history = pvp("challenge_history", {{"id", "1"}});
    const Json& rows = engine::jget(history.json, "item");
    // Oldest first: rows 0 and 1 are the two lost attacks and row 2 is the win. A result of 1
    // means the attacker won.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(engine::jint(rows[2], "result"), 1);
    EXPECT_EQ(engine::jint(rows[0], "result"), 0);
    EXPECT_EQ(engine::jstr(rows[2], "name"), "测试玩家");
    EXPECT_EQ(engine::jint(rows[2], "gold"), 20000);
    EXPECT_EQ(engine::jint(rows[2], "challenge_id"), 1);
    EXPECT_EQ(engine::jstr(rows[2], "created"), kNowText);
    EXPECT_EQ(pvp("challenge_history", {{"id", "99"}}).msg(), "challenge_not_exist");

    // Too little gold for the fee, an arena that is over or not there, and no attempts left.
    editPlayer(1, [](Json& p) { p["user"]["gold"] = 19999; });
    EXPECT_EQ(fight("1", "101").msg(), "not_enough_gold");
    // Gold is restored so that the next refusals come from the arena or the team and not from the
    // purse.
    editPlayer(1, [](Json& p) { p["user"]["gold"] = 50000; });
    EXPECT_EQ(fight("2", "101", "green").msg(), "error_para");  // a white hero in a green fight
    EXPECT_EQ(fight("3", "101").msg(), "challenge_not_exist");
    // A random attack finds an arena the player has not beaten yet: none left of white.
    EXPECT_EQ(fight("0", "0").msg(), "challenge_not_exist");
    // Gold still suffices and the arena still runs, so the missing attempts are the one reason
    // left.
    editPlayer(1, [](Json& p) { p["user"]["pvp"] = 0; });
    EXPECT_EQ(fight("1", "101").msg(), "pvp_not_enough");
}

TEST_F(LeagueHandlers, JoiningLeavingAndTheRejoinWait) {
    EXPECT_EQ(pvp("exit_society").msg(), "no_join_society");
    joinLeague();
    EXPECT_EQ(pvp("join_society").msg(), "already_join_society");
    const Json joined = engine::jget(player(1), "user");
    EXPECT_EQ(engine::jstr(joined, "society_jointime"), kNowText);

    // A new member is not ranked before the ranking is made anew.
    Answer rank = pvp("society_rank");
    ASSERT_EQ(rank.ret(), 0) << rank.body;
    // In seconds, unlike the world's clock, and it tells when the ranking was made, not when it
    // was asked for.
    EXPECT_EQ(engine::jint(engine::jget(rank.json, "item"), "time"), kNow / 1000);
    const Json& rows = engine::jget(engine::jget(rank.json, "item"), "item");
    ASSERT_EQ(rows.size(), 4u);  // the members: the player, 101, 102, 103
    for (const Json& r : rows) {
        if (engine::jint(r, "id") != 1) continue;
        // Zero stands for not yet ranked, in both the present and the former rank.
        EXPECT_EQ(engine::jint(r, "society_rank"), 0);
        EXPECT_EQ(engine::jint(r, "society_pre_rank"), 0);
        EXPECT_EQ(engine::jstr(r, "image"), "SonGoku");
        EXPECT_EQ(engine::jstr(r, "name"), "测试玩家");
    }
    // rank_time (600 s) later: ranked by score, the former rank kept.
    editPlayer(1, [](Json& p) { p["user"]["society_score"] = 100; });
    // Exactly 600 seconds are enough for a new ranking; the wait does not have to be exceeded.
    setTime(kNow + 600'000);
    rank = pvp("society_rank");
    EXPECT_EQ(engine::jint(engine::jget(rank.json, "item"), "time"), kNow / 1000 + 600);
    EXPECT_EQ(userField(1, "society_rank"), 2);
    EXPECT_EQ(userField(kRival, "society_rank"), 1);
    EXPECT_EQ(userField(kRival, "society_pre_rank"), 1);
    EXPECT_EQ(userField(102, "society_rank"), 3);
    EXPECT_EQ(userField(102, "society_pre_rank"), 2);

    const Answer left = pvp("exit_society");
    ASSERT_EQ(left.ret(), 0) << left.body;
    const std::string exitText = "2023-11-15 06:23:20";
    EXPECT_EQ(engine::jstr(engine::jget(left.json, "item")[0], "time"), exitText);
    // Leaving clears the joining time and sets the exit time, from which the wait before joining
    // again is counted.
    EXPECT_TRUE(engine::jget(engine::jget(player(1), "user"), "society_jointime").is_null());
    EXPECT_EQ(engine::jstr(engine::jget(player(1), "user"), "society_exittime"), exitText);
    // The wait is 24 hours from leaving, not from joining: an hour short of it is refused, and the
    // exact end is accepted.
    setTime(kNow + 600'000 + 23 * kHour);
    EXPECT_EQ(pvp("join_society").msg(), "society_join_wait");
    setTime(kNow + 600'000 + 24 * kHour);
    joinLeague();
    // The event log outlives membership, so the first joining and the leaving are still there. The
    // player's own comings and goings carry an empty name.
    EXPECT_EQ(events(pvp("society_event")),
              (std::vector<std::string>{"{'event':'join_society','user_name':''}", "{'event':'exit_society','user_name':''}",
                                        "{'event':'join_society','user_name':''}"}));
}

TEST_F(LeagueHandlers, AWonSocietyFightTakesTheLoserAsSlave) {
    // Membership is checked before the team: the player has no team yet either, and that answer
    // comes only after joining.
    EXPECT_EQ(battle("society", {{"pvp_id", "101"}}).msg(), "no_join_society");  // not a member
    joinLeague();
    EXPECT_EQ(battle("society", {{"pvp_id", "101"}}).msg(), "team_is_empty");
    // TangMonk is rented, and a rented hero may not stand in the society team.
    EXPECT_EQ(pvp("society_team", {{"team", R"([{"id":3,"code":"TangMonk","x":0,"y":0}])"}}).msg(), "error_para");
    ASSERT_EQ(pvp("society_team", {{"team", kSonGoku}}).ret(), 0);
    EXPECT_EQ(engine::jstr(engine::jget(player(1), "user"), "society_team"), kSonGoku);

    // A player who left the league: refused within a success.
    const Answer gone = battle("society", {{"pvp_id", "104"}});
    EXPECT_EQ(gone.ret(), 0);
    EXPECT_EQ(gone.msg(), "no_join_society");
    EXPECT_FALSE(engine::jhas(gone.json, "gameover"));
    // An id nobody has is answered like a player outside the league.
    EXPECT_EQ(battle("society", {{"pvp_id", "999"}}).msg(), "no_join_society");
    EXPECT_EQ(battle("society", {{"pvp_id", "1"}}).msg(), "error_para");
    // None of the refusals above, including the one sent as a success, has used up an attempt.
    EXPECT_EQ(userField(1, "pvp"), 5);

    server.editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "attacker"; });
    const Answer won = battle("society", {{"pvp_id", "102"}});
    ASSERT_EQ(won.ret(), 0) << won.body;
    const Json& over = engine::jget(won.json, "gameover");
    EXPECT_EQ(engine::jint(over, "winner"), 1);
    // The winner goes from 0 to 10 points and the loser from 80 to 77. The loser's share is sent
    // as a negative number, to be added.
    EXPECT_EQ(engine::jint(engine::jget(over, "items"), "master_addscore"), 10);
    EXPECT_EQ(engine::jint(engine::jget(over, "items"), "slave_addscore"), -3);
    EXPECT_EQ(engine::jstr(engine::jget(over, "items"), "slave"), "紫霞仙子");
    EXPECT_EQ(userField(1, "pvp"), 4);
    EXPECT_EQ(userField(1, "society_score"), 10);
    EXPECT_EQ(userField(102, "society_score"), 77);

    const Answer relations = pvp("master_slave");
    ASSERT_EQ(engine::jget(relations.json, "item").size(), 1u);
    const Json& slave = engine::jget(relations.json, "item")[0];
    // Says what the other player is to the one asking. The ids do not turn with it: user_id is the
    // master and slave_id the slave, whoever asks.
    EXPECT_EQ(engine::jstr(slave, "relation"), "slave");
    EXPECT_EQ(engine::jstr(slave, "name"), "紫霞仙子");
    EXPECT_EQ(engine::jint(slave, "user_id"), 1);
    EXPECT_EQ(engine::jint(slave, "slave_id"), 102);
    // 0 is idle and 1 is working at a stove, which decides below whether the slave may be freed.
    EXPECT_EQ(engine::jint(slave, "status"), 0);
    EXPECT_EQ(engine::jint(slave, "level"), 22);
    EXPECT_EQ(engine::jstr(slave, "created"), kNowText);
    // The event holds both the points gained and the new total; they are equal here because the
    // player started from 0.
    EXPECT_EQ(events(pvp("society_event")).back(), "{'event':'slave','user_name':'紫霞仙子','score':10,'society_score':10}");
    const Json wins = engine::jget(pvp("get_society_history").json, "item");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(engine::jint(wins[0], "target_id"), 102);
    EXPECT_EQ(engine::jstr(wins[0], "created"), kNowText);
    const Json loser = player(102);
    // The fight is written into both players' logs, each naming the other: the loser's entry tells
    // who the new master is.
    EXPECT_EQ(engine::jstr(loser["society_events"].back(), "event"), "{'event':'master','user_name':'测试玩家'}");

    // At a stove the slave cannot be freed; idle, it can.
    const std::string relation = std::to_string(engine::jint(slave, "id"));
    server.editWorld([](testserver::World& w) {
        for (Json& r : w.doc()["league"]["relations"])
            if (engine::jint(r, "slave") == 102) r["status"] = 1;
    });
    EXPECT_EQ(pvp("free_slave", {{"id", relation}}).msg(), "slave_is_working");
    EXPECT_EQ(pvp("free_slave", {{"id", "1"}}).msg(), "slave_not_exist");  // 101's slave, not the player's
    // Back to idle, so the same request that was refused now goes through, and the status is shown
    // to be what held it up.
    server.editWorld([](testserver::World& w) {
        for (Json& r : w.doc()["league"]["relations"])
            if (engine::jint(r, "slave") == 102) r["status"] = 0;
    });
    ASSERT_EQ(pvp("free_slave", {{"id", relation}}).ret(), 0);
    EXPECT_TRUE(engine::jget(pvp("master_slave").json, "item").empty());
    EXPECT_EQ(events(pvp("society_event")).back(), "{'event':'free_slave','user_name':'紫霞仙子'}");
    EXPECT_EQ(engine::jstr(player(102)["society_events"].back(), "event"), "{'event':'freed_slave','user_name':'测试玩家'}");
}

TEST_F(LeagueHandlers, ASlaveWhoBeatsTheMasterIsFreeAndRelationsEndInTime) {
    joinLeague();
    // With no winner set in the world yet, strength decides the first fight. The winner is fixed
    // only from the second one on.
    ASSERT_EQ(pvp("society_team", {{"team", kSonGoku}}).ret(), 0);
    // 青云剑客 (101) is stronger: fighting him makes the player his slave.
    const Answer lost = battle("society", {{"pvp_id", "101"}});
    ASSERT_EQ(lost.ret(), 0) << lost.body;
    EXPECT_EQ(engine::jint(engine::jget(lost.json, "gameover"), "winner"), kRival);
    Answer relations = pvp("master_slave");
    ASSERT_EQ(engine::jget(relations.json, "item").size(), 1u);
    EXPECT_EQ(engine::jstr(engine::jget(relations.json, "item")[0], "relation"), "master");
    EXPECT_EQ(engine::jint(engine::jget(relations.json, "item")[0], "user_id"), kRival);
    EXPECT_EQ(events(pvp("society_event")).back(), "{'event':'master','user_name':'青云剑客'}");
    // The history lists fights won, so a defeat leaves no row.
    EXPECT_TRUE(engine::jget(pvp("get_society_history").json, "item").empty());

    server.editWorld([](testserver::World& w) { w.doc()["league"]["fight_winner"] = "attacker"; });
    const Answer freed = battle("society", {{"pvp_id", "101"}});
    // Beating one's own master ends the bond without turning it round: the slave is given as the
    // text "0" and neither player owns the other afterwards.
    EXPECT_EQ(engine::jstr(engine::jget(engine::jget(freed.json, "gameover"), "items"), "slave"), "0");
    EXPECT_TRUE(engine::jget(pvp("master_slave").json, "item").empty());
    EXPECT_EQ(events(pvp("society_event")).back(), "{'event':'relieve_slave','user_name':'青云剑客'}");

    // A slave taken now serves slave_intertime (24) hours.
    ASSERT_EQ(battle("society", {{"pvp_id", "102"}}).ret(), 0);
    // One second before the end the slave still serves; at exactly 24 hours the relation is gone.
    // No request ends it, just the clock.
    setTime(kNow + 24 * kHour - 1000);
    EXPECT_EQ(engine::jget(pvp("master_slave").json, "item").size(), 1u);
    setTime(kNow + 24 * kHour);
    EXPECT_TRUE(engine::jget(pvp("master_slave").json, "item").empty());

    // Leaving the league ends every relation.
    ASSERT_EQ(battle("society", {{"pvp_id", "103"}}).ret(), 0);
    // One relation has to exist before leaving, or the empty list afterwards would prove nothing.
    // It is the new one with 103, as the one with 102 has run out.
    ASSERT_EQ(engine::jget(pvp("master_slave").json, "item").size(), 1u);
    ASSERT_EQ(pvp("exit_society").ret(), 0);
    EXPECT_TRUE(engine::jget(pvp("master_slave").json, "item").empty());
}
