// The society data manager on a scripted transport: the ranking, relations, events and wins it reads,
// the refresh and rejoin arithmetic, the team save and the fight with its refusals.

#include "data/SocietyData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/SocietyEventModel.h"
#include "dataclass/SocietyRankModel.h"
#include "support/GameProbe.h"
#include "support/RequestTestEnv.h"
#include "support/ScopedTimeZone.h"
#include "ui/screens/GameScreen.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using engine::Json;

// In milliseconds, the unit of the server clock and of the waits compared with it.
constexpr std::int64_t kHour = 3'600'000;
// 2013-05-06 12:30:00 in Beijing.
constexpr std::int64_t kNoon = 1'367'814'600'000;

// Gives the society manager a Game with a current screen, because refusals are shown as hints
// there, and known league settings. The tests call the manager, answer its requests by hand and
// read the static caches it fills.
class SocietyDataTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        game_ = std::make_unique<Game>();
        // Only a borrowed pointer; game_ owns the object, so TearDown has to clear this before
        // destroying it.
        Game::game = game_.get();
        screen_ = std::make_shared<GameScreen>();
        game_->currentScreen = screen_;
        // The settings most expectations are worked out from: 24 hours of slavery, 24 hours before
        // rejoining, 600 seconds between rankings.
        settings(24, 24, 600);
    }
    // Undone in reverse: the global pointer first, then screen and game, and the request
    // environment last, since it was there before them.
    void TearDown() override {
        Game::game = nullptr;
        screen_.reset();
        game_.reset();
        RequestTestEnv::TearDown();
    }

    // Replaces the whole settings model. The rejoin hours are stored twice, as a field and in the
    // society object, and the two must agree; the ranking interval is stored in that object alone,
    // in seconds.
    static void settings(int slaveHours, double joinHours, int rankSeconds) {
        auto m = std::make_shared<SystemDataModel>();
        m->slave_intertime = slaveHours;
        m->society_join_intertime = joinHours;
        m->society = Json{{"open", 20}, {"rank_time", rankSeconds}, {"join_intertime", joinHours}};
        SystemData::systemDataModel = m;
    }
    // Counts requests sent since the test began, answered or not, so an unchanged count proves
    // that a cache replied.
    size_t sent() { return http().requests().size(); }
    // Looks for the text anywhere under the current screen's container.
    bool hintShows(const std::string& text) const { return testing_support::showsText(*screen_->container, text); }
    const std::shared_ptr<GameScreen>& screen() const { return screen_; }
    // Needs a loaded ranking, since the optional is dereferenced unchecked.
    std::vector<int> rankIds() const {
        std::vector<int> ids;
        for (const auto& r : *UserData::societyRankData) ids.push_back(r->id);
        return ids;
    }

    // In this notation the sign is reversed: CST-8 is eight hours ahead of UTC. Server dates are
    // read as local time, so without it 2013-05-06 12:30:00 would equal kNoon on some machines
    // only.
    testing_support::ScopedTimeZone beijing{"CST-8"};

private:
    std::unique_ptr<Game> game_;
    std::shared_ptr<GameScreen> screen_;
};

// A hero on the board, with text id and code made from the number: 12 gives "12" and "H12". Two
// calls with one id give two separate objects.
std::shared_ptr<Hero> piece(int id, int column, int row) {
    auto h = std::make_shared<Hero>();
    h->id = id;
    h->u_id = std::to_string(id);
    h->code = "H" + std::to_string(id);
    h->setLocX(column);
    h->setLocY(row);
    return h;
}

}  // namespace

TEST_F(SocietyDataTest, TheRankingPutsUnrankedPlayersLast) {
    // The answer's time, 1367814600 s, is kNoon in seconds, so the ranking is 100 s old when it
    // arrives.
    SystemData::serverTime = kNoon + 100'000;
    int calls = 0;
    SocietyData::getSocietyRank([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "society_rank");
    // Numbers come as text in some rows and as numbers in others, fields are missing in row 5, and
    // the last entry is no object. It is dropped without harm to the rows before it.
    answer(R"({"ret":0,"item":{"time":1367814600,"item":[
        {"id":1,"name":"无名","society_pre_rank":0,"society_rank":0,"society_score":5,"image":"SonGoku","level":"21"},
        {"id":2,"name":"次席","society_pre_rank":"1","society_rank":"2","society_score":"80","level":22},
        {"id":3,"name":"新落","society_pre_rank":4,"society_rank":0,"society_score":0},
        {"id":4,"name":"首席","society_pre_rank":2,"society_rank":1,"society_score":120},
        {"id":5,"name":"也无名"}, "not a row"]}})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::societyRankData);
    // Rank 0 with a former rank keeps ordering 0 and comes first; players ranked neither now nor
    // before come last, in the server's order.
    EXPECT_EQ(rankIds(), (std::vector<int>{3, 4, 2, 1, 5}));
    // Index 2 is player 2, whose ranks and score came as text and must be numbers here.
    const SocietyRankModel& second = *(*UserData::societyRankData)[2];
    EXPECT_EQ(second.name, "次席");
    EXPECT_EQ(second.society_pre_rank, 1);
    EXPECT_EQ(second.society_rank, 2);
    EXPECT_EQ(second.society_score, 80);
    EXPECT_EQ(second.level, 22);
    EXPECT_EQ(second.ordering, 2);
    // Player 1 has 0 for both ranks. This large value puts such a player behind every real rank in
    // an ascending sort.
    EXPECT_EQ((*UserData::societyRankData)[3]->ordering, 999999999);
    EXPECT_EQ((*UserData::societyRankData)[3]->image, "SonGoku");
    EXPECT_EQ((*UserData::societyRankData)[3]->level, 21);
    EXPECT_EQ((*UserData::societyRankData)[4]->image, "");
    EXPECT_FALSE((*UserData::societyRankData)[0]->isQuit);

    // Made at the answer's time: 600 s less the 100 s passed since.
    EXPECT_EQ(SocietyData::societyCreateTime, kNoon);
    EXPECT_EQ(SocietyData::refurbishTime, 500'000);
    EXPECT_EQ(SocietyData::listRefreshTime, R::SOCIETY_LIST_REFRESH_TIME);
    // The remaining time is worked out anew from the server clock: 600 s less 600 s leaves 0.
    SystemData::serverTime = kNoon + 600'000;
    EXPECT_EQ(SocietyData::countRefurbishTime(), 0);  // from T + rank_time on it may be fetched anew
    SystemData::serverTime = kNoon - 5'000;  // a ranking made "after" the clock counts no time passed
    EXPECT_EQ(SocietyData::countRefurbishTime(), 600'000);

    // A loaded ranking calls back at once and sends nothing, even though its waiting time was 0 a
    // moment ago: age alone does not drop the cache.
    SocietyData::getSocietyRank([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sent(), 1u);
    // A refresh drops the cache and asks again.
    UserData::societyRankData.reset();
    // Called without a callback, which the getter allows.
    SocietyData::getSocietyRank();
    EXPECT_EQ(sent(), 2u);
}

TEST_F(SocietyDataTest, RankingAnswersWithoutRows) {
    // Values no answer here would produce, so any write to them shows.
    SocietyData::societyCreateTime = 42;
    SocietyData::refurbishTime = 7;
    int calls = 0;
    SocietyData::getSocietyRank([&] { ++calls; });
    answer(R"({"ret":0})");
    // The caller is told even when the answer held no ranking, and the cache stays null, so the
    // next call asks again.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(UserData::societyRankData);
    EXPECT_EQ(SocietyData::societyCreateTime, 42);  // no item: the times stay
    EXPECT_EQ(SocietyData::refurbishTime, 7);

    // A time beyond any date keeps them too.
    SocietyData::getSocietyRank([&] { ++calls; });
    // In milliseconds this would be 1.7e19, more than the roughly 9.2e18 a signed 64-bit integer
    // can hold, so it must be refused before the conversion.
    answer(R"({"ret":0,"item":{"time":1.7e16}})");
    EXPECT_EQ(SocietyData::societyCreateTime, 42);
    EXPECT_FALSE(UserData::societyRankData);

    SystemData::serverTime = kNoon;
    SocietyData::getSocietyRank([&] { ++calls; });
    answer(R"({"ret":0,"item":{"time":1367814600,"item":[]}})");
    ASSERT_TRUE(UserData::societyRankData);
    EXPECT_TRUE(UserData::societyRankData->empty());  // empty, not null: not fetched again
    SocietyData::getSocietyRank([&] { ++calls; });
    // Three answers and one reply from the empty cache make four calls, for three requests.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(sent(), 3u);
}

TEST_F(SocietyDataTest, RelationsAndTheSlaveLookup) {
    // Before anything is loaded the lookup gives null rather than touching the empty optional.
    EXPECT_EQ(SocietyData::getSlave(101), nullptr);
    int calls = 0;
    SocietyData::getSlaveData([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "master_slave");
    // The two rows are seen from different sides: in the first the other player is the master and
    // is the user_id, in the second player 1 is the master of slave 103.
    answer(R"({"ret":0,"item":[
        {"created":"2013-05-06 12:30:00","name":"青云剑客","relation":"master","id":"9","image":"SonGoku","user_id":"101",
         "slave_id":1,"status":0,"level":"25","society_rank":1,"society_score":"120"},
        {"name":"牛魔王","relation":"slave","id":10,"user_id":1,"slave_id":103,"status":"1"}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(UserData::societySlaveData->size(), 2u);
    const auto master = SocietyData::getSlave(101);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->created, "2013-05-06 12:30:00");
    EXPECT_EQ(master->name, "青云剑客");
    EXPECT_EQ(master->relation, "master");
    EXPECT_EQ(master->id, 9);
    EXPECT_EQ(master->image, "SonGoku");
    EXPECT_EQ(master->slave_id, 1);
    EXPECT_EQ(master->level, 25);
    EXPECT_EQ(master->society_rank, 1);
    EXPECT_EQ(master->society_score, 120);
    EXPECT_EQ((*UserData::societySlaveData)[1]->status, 1);
    EXPECT_EQ(SocietyData::getSlave(1), (*UserData::societySlaveData)[1]);  // by the master's id
    // 103 stands in the second row as slave_id, so a hit here would mean the lookup had used the
    // wrong column.
    EXPECT_EQ(SocietyData::getSlave(103), nullptr);
    SocietyData::getSlaveData([&] { ++calls; });
    EXPECT_EQ(sent(), 1u);
    EXPECT_EQ(calls, 2);
}

TEST_F(SocietyDataTest, EverySentenceOfTheEventLog) {
    // The first argument supplies the hours in the slave and master sentences.
    settings(24, 24, 600);
    struct Case {
        const char* event;
        const char* sentence;
    };
    // Scores read the same whether they come as numbers or text. An unknown event and a value that
    // is no object give an empty sentence instead of an error.
    const Case cases[] = {
        {R"({"event":"join_society"})", "您成功加入了江湖"},
        {R"({"event":"exit_society"})", "金盆洗手，退出江湖"},
        {R"({"event":"free_slave","user_name":"X"})", "您大发慈悲，释放了奴隶X"},
        {R"({"event":"relieve_slave","user_name":"X"})", "恭喜您打败X，提前解除奴隶关系"},
        {R"({"event":"relieve_master","user_name":"X"})", "您被X打败，您不再是X主人"},
        {R"({"event":"slave","user_name":"X","score":10,"society_score":3})",
         "挑战X成功,获得10积分，获得3分数，24小时之内X都是您的奴隶"},
        {R"({"event":"slave","user_name":"X","score":"10","society_score":"3"})",
         "挑战X成功,获得10积分，获得3分数，24小时之内X都是您的奴隶"},
        {R"({"event":"master","user_name":"X"})", "您被X打败，24小时之内您都是为X工作，除非您把X打败"},
        {R"({"event":"freed_slave","user_name":"X"})", "您被X释放了"},
        {R"({"event":"lottery","user_name":"X"})", ""},
        {R"("slave")", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SocietyData::eventSentence(Json::parse(c.event)), c.sentence) << c.event;
    // The hours are the league's as they are now, not as they were at the event.
    settings(12, 24, 600);
    EXPECT_EQ(SocietyData::eventSentence(Json::parse(R"({"event":"master","user_name":"X"})")),
              "您被X打败，12小时之内您都是为X工作，除非您把X打败");
}

TEST_F(SocietyDataTest, EventsAreDecodedAndListedNewestFirst) {
    int calls = 0;
    SocietyData::getEventData([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "society_event");
    // The event is itself text with single quotes and has to be turned into JSON before parsing.
    // The apostrophe in O'Neil breaks that, and row 5 has no event at all.
    answer(R"({"ret":0,"item":[
        {"created":"2013-05-06 12:30:00","id":"1","user_id":"1","event":"{'event':'slave','user_name':'X','score':10,'society_score':3}"},
        {"created":"2013-05-07 09:00:00","id":2,"event":"{'event':'join_society'}"},
        {"created":"someday","id":3,"event":"{'event':'free_slave','user_name':'O'Neil'}"},
        {"created":"2013-05-06 12:30:00","id":4,"event":"{'event':'dance'}"},
        {"created":"2013-05-05 00:00:00","id":5}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::societyEventData);
    std::vector<int> order;
    for (const auto& e : *UserData::societyEventData) order.push_back(e->id);
    // Rows 1 and 4 share one date and keep the server's order between them.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 4, 5, 3}));  // an unreadable date is the oldest
    const SocietyEventModel& slave = *(*UserData::societyEventData)[1];
    EXPECT_EQ(slave.created, "2013-05-06 12:30:00");
    EXPECT_EQ(slave.time, static_cast<double>(kNoon));
    EXPECT_EQ(slave.user_id, 1);
    // The decoded event is kept as a list with the object as its first element, so readers go
    // through index 0.
    EXPECT_EQ(engine::jstr(engine::jat(slave.event, 0), "user_name"), "X");
    EXPECT_EQ(slave.evenStr, "挑战X成功,获得10积分，获得3分数，24小时之内X都是您的奴隶");
    // A text that does not decode, and an event the log does not know, keep their rows unsaid.
    const SocietyEventModel& broken = *(*UserData::societyEventData)[4];
    // NaN compares false with every number, so a plain comparison would not give std::sort a valid
    // order; such rows need the rule of their own that puts them last.
    EXPECT_TRUE(std::isnan(broken.time));
    EXPECT_EQ(broken.evenStr, "");
    EXPECT_TRUE(broken.event.empty());
    // Row 4 has an unknown event and row 5 none; both stay in the log with an empty sentence.
    EXPECT_EQ((*UserData::societyEventData)[2]->evenStr, "");
    EXPECT_EQ((*UserData::societyEventData)[3]->evenStr, "");
}

TEST_F(SocietyDataTest, WinsKeepTheirDayAndExistFromTheFirstCall) {
    int calls = 0;
    SocietyData::getSocietyWinList([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "get_society_history");
    // The list is created when the request is sent, not when it is answered, so readers can use it
    // without a null check from then on.
    ASSERT_TRUE(SocietyData::societyHistory);
    EXPECT_TRUE(SocietyData::societyHistory->empty());
    // While the request is on its way the (empty) list answers.
    SocietyData::getSocietyWinList([&] { ++calls; });
    // This one call comes from the second getter, served by the empty list; the first caller is
    // still waiting for the answer.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sent(), 1u);
    answer(R"({"ret":0,"item":[{"id":"4","created":"2013-05-05 23:59:59","target_id":"101"},{"id":5,"created":"?","target_id":102}]})");
    ASSERT_EQ(SocietyData::societyHistory->size(), 2u);
    EXPECT_EQ((*SocietyData::societyHistory)[0]->id, 4);
    EXPECT_EQ((*SocietyData::societyHistory)[0]->created, 5);  // the day of the month in local time
    EXPECT_EQ((*SocietyData::societyHistory)[0]->target_id, 101);
    // No day of a month is 0, so it can mark a date that does not read.
    EXPECT_EQ((*SocietyData::societyHistory)[1]->created, 0);

    // A failed request leaves the list as it was: no server rows until the next sign-in.
    SocietyData::societyHistory.reset();
    SocietyData::getSocietyWinList();
    answer(R"({"ret":110,"msg":"error_para"})");
    ASSERT_TRUE(SocietyData::societyHistory);
    EXPECT_TRUE(SocietyData::societyHistory->empty());
    SocietyData::getSocietyWinList();
    // After the failure the empty list still counts as loaded: the last call sent nothing.
    EXPECT_EQ(sent(), 2u);
}

TEST_F(SocietyDataTest, TheRejoinWaitCountsFromTheExitTime) {
    settings(24, 24, 600);
    // A marker value, to tell a wait that was left alone from one that was computed.
    SocietyData::joinTime = 123;
    // An unset exit time may arrive as an empty text or as one of these words; the three are
    // treated alike.
    for (const char* none : {"", "null", "undefined"}) {
        UserData::userInfo.society_exittime = none;
        SocietyData::setJoinInterTime(kNoon);
        EXPECT_EQ(SocietyData::joinTime, 123) << none;  // no exit time: the wait keeps its value
    }
    UserData::userInfo.society_exittime = "2013-05-06 12:30:00";
    SocietyData::setJoinInterTime(kNoon + kHour);
    // 24 hours less the 1 hour since the exit.
    EXPECT_EQ(SocietyData::joinTime, 23 * kHour);
    EXPECT_EQ(SocietyData::getJoinInterTime(), "23:00:00");
    SocietyData::setJoinInterTime(kNoon + 25 * kHour);
    // A wait that is over goes below zero and is not cut off: 24 h - 25 h = -1 h. Whoever reads
    // joinTime must take negative values as finished.
    EXPECT_EQ(SocietyData::joinTime, -kHour);
    // The second text has the shape of a date, but its year is the largest 32-bit integer, so
    // well-formed digits alone must not be accepted.
    for (const char* unreadable : {"later", "2147483647-01-01 00:00:00"}) {
        SocietyData::joinTime = 123;
        UserData::userInfo.society_exittime = unreadable;
        SocietyData::setJoinInterTime(kNoon);
        EXPECT_EQ(SocietyData::joinTime, 0) << unreadable;  // an exit time that does not read holds nobody back
    }

    // Leaving: the whole wait, whatever the client's clock says.
    SystemData::serverTime = 5;
    int calls = 0;
    SocietyData::exitSociety([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "exit_society");
    answer(R"({"ret":0,"item":[{"time":"2013-05-06 12:30:00"}]})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(UserData::userInfo.society_exittime, "2013-05-06 12:30:00");
    EXPECT_EQ(SocietyData::joinTime, 24 * kHour);
    // Later calls count from the exit time the answer stored, which is why the answer has to
    // update userInfo as well as the wait.
    SocietyData::setJoinInterTime(kNoon + kHour);
    EXPECT_EQ(SocietyData::joinTime, 23 * kHour);

    // An answer without a row keeps the exit time and the wait, and still calls back.
    for (const char* body : {R"({"ret":0,"item":[]})", R"({"ret":0})", R"({"ret":0,"item":[{"when":"x"}]})"}) {
        SocietyData::exitSociety([&] { ++calls; });
        answer(body);
    }
    // One call for the first exit and one for each of the three answers without a usable time.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(UserData::userInfo.society_exittime, "2013-05-06 12:30:00");
    EXPECT_EQ(SocietyData::joinTime, 23 * kHour);

    // Joining and leaving share one slot: the later call's callback is the one called.
    int joined = 0, left = 0;
    SocietyData::joinSociety([&] { ++joined; });
    // Taken before leaving, because last() will then be the exit request.
    const auto join = http().last()->id;
    SocietyData::exitSociety([&] { ++left; });
    // The answer to the join runs the callback given to the exit, so a caller cannot conclude from
    // its callback which of two overlapping requests was answered.
    answer(join, R"({"ret":0})");
    EXPECT_EQ(joined, 0);
    EXPECT_EQ(left, 1);
}

TEST_F(SocietyDataTest, FreeingASlaveSendsItsRecord) {
    int calls = 0;
    // The whole record is handed over and its fields become request parameters; the number 10
    // travels as the text "10".
    SocietyData::freeSlave(Json{{"id", 10}}, [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "free_slave");
    EXPECT_EQ(lastParams()["id"], "10");
    answer(R"({"ret":110,"msg":"slave_is_working"})");
    // A refusal does not call back, and it does not block the next attempt either.
    EXPECT_EQ(calls, 0);
    SocietyData::freeSlave(Json{{"id", 10}}, [&] { ++calls; });
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 1);
}

TEST_F(SocietyDataTest, TheSocietyTeamIsSavedWithItsPositions) {
    auto& team = *SocietyData::societyChallenge;
    int calls = 0;
    // Whether anybody is chosen is judged by selectTeam, not by the pieces passed in, so this call
    // sends nothing although it has a hero.
    SocietyData::societyTeam({piece(12, 0, 3)}, [&] { ++calls; });
    EXPECT_EQ(sent(), 0u);  // nobody chosen: nothing is sent

    team.selectTeam->addMember(piece(12, 0, 3), 0);
    // This copy of hero 15 stands at column 0, row 3, while the one in teamArr stands at 3, 5. The
    // request shows 3 and 2, so positions are taken from the board's pieces.
    team.selectTeam->addMember(piece(15, 0, 3), 1);
    team.teamArr = std::vector<std::shared_ptr<Hero>>{piece(12, 0, 3), piece(15, 3, 5)};
    team.teamPoint = std::vector<std::shared_ptr<SocietyTeamModel>>{};
    SocietyData::societyTeam(*team.teamArr, [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "society_team");
    // Rows are sent counted from row 3 of the board: row 3 becomes y 0 and row 5 becomes y 2.
    // Columns go out unchanged.
    const std::string text = R"([{"id":12,"code":"H12","x":0,"y":0},{"id":15,"code":"H15","x":3,"y":2}])";
    EXPECT_EQ(lastParams()["team"], text);
    EXPECT_EQ(SocietyData::team, text);
    // A piece moved before the answer: the answer records the board as it is then.
    (*team.teamArr)[1]->setLocY(6);
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(team.teamPoint);
    ASSERT_EQ(team.teamPoint->size(), 2u);
    EXPECT_EQ((*team.teamPoint)[1]->id, 15);
    EXPECT_EQ((*team.teamPoint)[1]->locX, 3);
    // The saved point keeps the board's own row, 6, and not the shifted 3 that a request would
    // carry. Mixing the two would place pieces three rows off.
    EXPECT_EQ((*team.teamPoint)[1]->locY, 6);
    // old_loc follows the saved position.
    EXPECT_EQ((*team.teamArr)[1]->old_loc, (Cell{3, 6}));
}

TEST_F(SocietyDataTest, AFightAgainstAPlayerWhoLeftStartsNoBattle) {
    auto row = std::make_shared<SocietyRankModel>();
    row->id = 101;
    row->name = "青云剑客";
    // The caches share these objects with the test, so a mark set through the cache is visible on
    // row and master.
    UserData::societyRankData.emplace({row});
    auto master = std::make_shared<SlaveModel>();
    master->user_id = 102;
    master->name = "紫霞仙子";
    UserData::societySlaveData.emplace({master});
    int calls = 0;

    struct Case {
        int target;
        int origin;
        bool marked;
        std::string hint;
    };
    // The origin chooses the list to search: 102 is a known slave relation, yet a fight begun from
    // the ranking does not find it.
    const Case cases[] = {
        {101, R::STATE_SOCIETYLIST, true, "青云剑客已退出江湖"},
        {102, R::STATE_SOCIETYSLAVE, true, "紫霞仙子已退出江湖"},
        {103, R::STATE_SOCIETYLIST, false, ""},  // not cached: nothing marked, no hint
        {102, R::STATE_SOCIETYLIST, false, ""},  // looked up where the window came from
    };
    for (const Case& c : cases) {
        row->isQuit = master->isQuit = false;
        // Set beforehand, so that finding it false after sending proves it was cleared and not
        // just never set.
        SocietyData::isQuit = true;  // cleared when the fight is sent
        SocietyData::pvp_id = c.target;
        MainData::isTimeDelayed = true;
        // Hints of earlier cases remain under the container, so the case is judged by how many
        // texts it adds.
        const size_t textsBefore = testing_support::textsUnder(*screen()->container).size();
        SocietyData::societyFight([&] { ++calls; }, c.origin);
        EXPECT_EQ(lastParams()["pvp_id"], std::to_string(c.target));
        EXPECT_FALSE(SocietyData::isQuit);
        // The refusal comes with ret 0, so the return code alone does not mean that there is a
        // battle.
        answer(R"({"ret":0,"msg":"no_join_society"})");
        EXPECT_EQ(SocietyData::isQuit, c.marked) << c.target;
        EXPECT_EQ(row->isQuit || master->isQuit, c.marked) << c.target;
        // Released in the unmarked cases too, or the player could not tap anything after a
        // refusal.
        EXPECT_FALSE(MainData::isTimeDelayed);
        if (c.marked) {
            EXPECT_TRUE(hintShows(c.hint)) << c.hint;
        }
        // One new text when a player was found, none otherwise.
        EXPECT_EQ(testing_support::textsUnder(*screen()->container).size(), textsBefore + (c.marked ? 1 : 0));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(UserData::societyBattleData);
}

TEST_F(SocietyDataTest, AWonFightKeepsItsRecordAndScores) {
    SocietyData::pvp_id = 101;
    int calls = 0;
    SocietyData::societyFight([&] { ++calls; });
    EXPECT_EQ(pathOf(*http().last()), "battle");
    EXPECT_EQ(lastParams()["action"], "society");
    EXPECT_EQ(lastParams()["type"], "pvp");
    // The winner and one score are texts, the other score is a negative number; all three are read
    // as integers from inside gameover.
    answer(R"({"ret":0,"attacker":[],"defender":[],"defender_name":"青云剑客","items":[[""]],
               "gameover":{"winner":"1","items":{"master_addscore":"10","slave_addscore":-3,"slave":"青云剑客"}}})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::societyBattleData);
    // The whole answer is kept as the battle record, not just the fields read out of it.
    EXPECT_EQ(engine::jstr(*UserData::societyBattleData, "defender_name"), "青云剑客");
    EXPECT_EQ(SocietyData::winner, 1);
    EXPECT_EQ(SocietyData::master_addscore, 10);
    EXPECT_EQ(SocietyData::slave_addscore, -3);

    // An answer that is no fight record: its message as a hint, the latch free, nobody called.
    ASSERT_TRUE(LangManager::init());
    MainData::isTimeDelayed = true;
    SocietyData::societyFight([&] { ++calls; });
    answer(R"({"ret":0,"msg":"pvp_not_enough"})");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_TRUE(hintShows("挑战次数不足"));
    // The result of the previous fight survives an answer that is no record, so winner by itself
    // does not say that the latest fight took place.
    EXPECT_EQ(SocietyData::winner, 1);
}

TEST_F(SocietyDataTest, GettersSendOnceAndAFailedRequestFreesThem) {
    int calls = 0;
    // Four calls but two requests: while one is on its way, a second getter call sends nothing.
    SocietyData::getSlaveData([&] { ++calls; });
    SocietyData::getSlaveData([&] { ++calls; });
    SocietyData::getEventData([&] { ++calls; });
    SocietyData::getEventData([&] { ++calls; });
    ASSERT_EQ(sent(), 2u);
    answer(http().requests()[0].id, R"({"ret":0,"item":[{"id":1}]})");
    answer(http().requests()[1].id, R"({"ret":0,"item":[{"id":2,"event":"{'event':'join_society'}"}]})");
    // One callback per answer. Of two callers who overlap, one is not called, so the getters do
    // not queue their callers.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(UserData::societySlaveData->size(), 1u);
    EXPECT_EQ(UserData::societyEventData->size(), 1u);

    SocietyData::getSocietyRank([&] { ++calls; });
    // The mark for a request on its way must be cleared on failure too; otherwise the ranking
    // could not be fetched again.
    failLast(engine::HttpOutcome::IoError);
    EXPECT_FALSE(UserData::societyRankData);
    SocietyData::getSocietyRank([&] { ++calls; });
    // Two from the start, the failed ranking and its repeat.
    EXPECT_EQ(sent(), 4u);
}

TEST_F(SocietyDataTest, SigningInAgainKeepsOnlyTheLeaguesClockAndFlags) {
    // Gives the fields values that differ from a fresh start, so the checks below can tell a reset
    // from a value that was never changed.
    SocietyData::societyHistory.emplace();
    SocietyData::societyChallenge->isSet = true;
    SocietyData::isQuit = true;
    SocietyData::isSetSocietyTeam = true;
    SocietyData::joinTime = 5;
    SocietyData::pvp_id = 101;
    SocietyData::checkFightStatus = true;
    // Left unanswered across the sign-in; its callback fails the test if it is ever run.
    SocietyData::getSocietyRank([] { FAIL() << "an answer for the player who left"; });
    // Holding the old team keeps its memory in use, so the new one cannot get the same address and
    // pass for it.
    const auto team = SocietyData::societyChallenge;

    ResetRegistry::relogin();
    EXPECT_FALSE(SocietyData::societyHistory);
    EXPECT_NE(SocietyData::societyChallenge, team);
    EXPECT_FALSE(SocietyData::societyChallenge->isSet);
    EXPECT_FALSE(SocietyData::isQuit);
    EXPECT_FALSE(SocietyData::isSetSocietyTeam);
    // These three outlive the sign-in, so code that runs after it must not expect them at their
    // defaults.
    EXPECT_EQ(SocietyData::joinTime, 5);
    EXPECT_EQ(SocietyData::pvp_id, 101);
    EXPECT_TRUE(SocietyData::checkFightStatus);
    // The late answer belongs to the former session: it neither calls back nor fills the ranking,
    // which would otherwise show the new player old data.
    answer(R"({"ret":0,"item":{"time":1,"item":[{"id":1}]}})");
    EXPECT_FALSE(UserData::societyRankData);
}
