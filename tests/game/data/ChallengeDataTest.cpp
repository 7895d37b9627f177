// The arena data manager on a scripted transport: the rows it reads, its caches, the saved teams and
// their models, the team requests and the fight.

#include "data/ChallengeData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "dataclass/ChallengeHeroModel.h"
#include "support/GameProbe.h"
#include "support/RequestTestEnv.h"
#include "support/ScopedTimeZone.h"
#include "ui/screens/GameScreen.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using engine::Json;

// Drives the arena data manager without a network: a test calls a getter or an action, inspects
// the recorded request, then feeds in a reply and checks the callback count and the stored data.
// Results live in statics of ChallengeData and UserData, so the order of calls within a test
// matters, as earlier answers decide whether a later call sends again. The fixture adds a game
// with a current screen to the scripted transport and fixes the time zone, because stored times
// are derived from local date texts.
class ChallengeDataTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        // A current screen, so that hints have somewhere to show.
        game_ = std::make_unique<Game>();
        Game::game = game_.get();
        screen_ = std::make_shared<GameScreen>();
        game_->currentScreen = screen_;
    }
    void TearDown() override {
        // The global pointer is cleared before the game is destroyed, so that it never points at a
        // dead object.
        Game::game = nullptr;
        screen_.reset();
        game_.reset();
        RequestTestEnv::TearDown();
    }

    // Counts the requests sent so far; an unchanged count after a call means it was answered
    // without the server. The cast is there because the base class's accessor is not const.
    size_t sent() const { return const_cast<ChallengeDataTest*>(this)->http().requests().size(); }
    std::string lastAction() const { return const_cast<ChallengeDataTest*>(this)->lastParams()["action"]; }
    bool hintShows(const std::string& text) const { return testing_support::showsText(*screen_->container, text); }

    // Owned roster heroes; codes "H" + id, quality 1 unless given.
    static void roster(std::initializer_list<int> ids) {
        // emplace replaces an earlier roster, so repeated calls do not add up.
        auto& list = UserData::heroDatas.emplace();
        for (int id : ids) {
            auto h = std::make_shared<Hero>();
            h->id = id;
            h->u_id = std::to_string(id);
            h->code = "H" + std::to_string(id);
            h->use_count = -1;
            list.push_back(h);
        }
    }
    // Fills the three fields that the tests look for in the requests: the fight sends id, owner
    // and colour, the history sends the id.
    static std::shared_ptr<ChallengeMyModel> arena(int id, int owner, const std::string& colour) {
        auto a = std::make_shared<ChallengeMyModel>();
        a->id = id;
        a->user_id = owner;
        a->level_type = colour;
        return a;
    }
    // Builds a complete fight record, with both sides, items and the result. The winner is passed
    // as Json so that a test can send it as text or as a number.
    static std::string fightAnswer(const Json& winner) {
        return Json{{"ret", 0},
                    {"attacker", Json::array({Json{{"code", "WhiteHorse"}, {"x", 0}, {"y", 0}}})},
                    {"defender", Json::array()},
                    {"defender_name", "青云剑客"},
                    {"items", Json::array({Json::array({""})})},
                    {"gameover", {{"winner", winner}}}}
            .dump();
    }

    // In this notation the sign is reversed: "CST-8" is eight hours ahead of UTC. So 2013-05-06
    // 12:30:00 is 04:30 UTC, or 1367814600000 milliseconds. As a member it is in force before
    // SetUp and until after TearDown.
    testing_support::ScopedTimeZone beijing{"CST-8"};

private:
    std::unique_ptr<Game> game_;
    std::shared_ptr<GameScreen> screen_;
};

}  // namespace

TEST_F(ChallengeDataTest, ArenaRowsKeepEveryFieldAndWhatFollowsFromIt) {
    int calls = 0;
    ChallengeData::getMyChallenge([&] { ++calls; });
    ASSERT_EQ(sent(), 1u);
    EXPECT_EQ(pathOf(*http().last()), "pvp");
    EXPECT_EQ(lastAction(), "challenge_my");
    // Numbers come both as text and as plain numbers, and one entry is no object. That entry is
    // dropped, so four entries give three rows.
    answer(R"({"ret":0,"item":[
        {"id":"7","user_id":101,"level_type":"blue","title":"阿青","gold":"100000","pay":20000,"time":"24",
         "created":"2013-05-06 12:30:00","total":"2","winner":",12,15","lose":1,"status":0,"score":"5","image":"Erlang"},
        "not a row",
        {"id":8,"level_type":"gold","title":"阿青","winner":"12,15","created":"yesterday"},
        {"id":9,"level_type":"white","winner":""}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::myChallengeData);
    const auto& rows = *UserData::myChallengeData;
    ASSERT_EQ(rows.size(), 3u);
    const ChallengeMyModel& a = *rows[0];
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.user_id, 101);
    EXPECT_EQ(a.level_type, "blue");
    // The colour's name is appended to the title the server sent.
    EXPECT_EQ(a.title, "阿青【蓝色】");
    EXPECT_EQ(a.gold, 100000);
    EXPECT_EQ(a.pay, 20000);
    EXPECT_EQ(a.time, 24);
    EXPECT_EQ(a.created, "2013-05-06 12:30:00");
    EXPECT_EQ(a.createTime, 1'367'814'600'000.0);
    EXPECT_EQ(a.total, 2);
    EXPECT_EQ(a.winner, ",12,15");
    // The list is read from a text that starts with a comma, and the empty piece before that comma
    // does not become an entry.
    EXPECT_EQ(a.winnerArr, (std::vector<std::string>{"12", "15"}));
    EXPECT_EQ(a.lose, 1);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.score, 5);
    EXPECT_EQ(a.image, "Erlang");
    // The attack history is not part of this answer and is fetched separately.
    EXPECT_FALSE(a.eventArr);
    // A winner text without its leading comma, an unknown colour and a date that does not read.
    const ChallengeMyModel& b = *rows[1];
    EXPECT_TRUE(b.winnerArr.empty());
    // The colour code here is "gold", while the known one is "golden", so the brackets stay empty.
    EXPECT_EQ(b.title, "阿青【】");
    EXPECT_TRUE(std::isnan(b.createTime));
    EXPECT_TRUE(rows[2]->winnerArr.empty());
    // A row without a title still gets the colour part.
    EXPECT_EQ(rows[2]->title, "【白色】");

    // Loaded: answered from the cache, without a request.
    ChallengeData::getMyChallenge([&] { ++calls; });
    // The callback runs within the call itself, with no answer to wait for.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sent(), 1u);
}

// Separates an answer without a list, which leaves the data unset, from an empty list, which
// counts as loaded. The callback runs in both cases.
TEST_F(ChallengeDataTest, OwnArenasWithoutAListStayUnloaded) {
    int calls = 0;
    ChallengeData::getMyChallenge([&] { ++calls; });
    // The item is an object instead of an array, so nothing is stored although the code reports
    // success.
    answer(R"({"ret":0,"item":{"id":7}})");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(UserData::myChallengeData);
    ChallengeData::getMyChallenge([&] { ++calls; });
    EXPECT_EQ(sent(), 2u);  // asked again
    answer(R"({"ret":0,"item":[]})");
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(UserData::myChallengeData);
    EXPECT_TRUE(UserData::myChallengeData->empty());
}

// Covers the state between sending and answering: a second call must not send again, and a failure
// must free the getter for the next try.
TEST_F(ChallengeDataTest, AListGetterSendsOnceWhileItsRequestIsOnItsWay) {
    int first = 0, second = 0;
    ChallengeData::getMyChallenge([&] { ++first; });
    ChallengeData::getMyChallenge([&] { ++second; });
    ASSERT_EQ(sent(), 1u);
    answer(R"({"ret":0,"item":[{"id":1},{"id":2}]})");
    EXPECT_EQ(first, 0);  // the later call's callback replaced it
    EXPECT_EQ(second, 1);
    EXPECT_EQ(UserData::myChallengeData->size(), 2u);  // the rows once

    // A refused answer and a broken exchange reach nobody, and the next call asks again.
    UserData::myChallengeData.reset();
    ChallengeData::getMyChallenge([&] { ++first; });
    // A refusal skips the callback but ends the pending state; otherwise the next call would wait
    // for an answer that has already come.
    answer(R"({"ret":110,"msg":"error_para"})");
    ChallengeData::getMyChallenge([&] { ++first; });
    ASSERT_EQ(sent(), 3u);
    failLast(engine::HttpOutcome::IoError);
    ChallengeData::getMyChallenge([&] { ++first; });
    ASSERT_EQ(sent(), 4u);
    answer(R"({"ret":0,"item":[{"id":3}]})");
    // Of the four calls that passed this counter, just the last was answered: the first was
    // replaced, one was refused and one failed in transport.
    EXPECT_EQ(first, 1);
    ASSERT_EQ(UserData::myChallengeData->size(), 1u);
    EXPECT_EQ(UserData::myChallengeData->front()->id, 3);
}

TEST_F(ChallengeDataTest, ArenaListsAreCachedPerColour) {
    int calls = 0;
    // Builds the table of lists by colour, which is checked below next to the separate per-colour
    // fields.
    ChallengeData::setChallengList();
    ChallengeData::challengListType = "green";
    ChallengeData::getChallengeList([&] { ++calls; });
    EXPECT_EQ(lastAction(), "challenge_list");
    EXPECT_EQ(lastParams()["pvp_type"], "green");
    // The tab changes while the answer is on its way: the rows are still green's.
    ChallengeData::challengListType = "blue";
    answer(R"({"ret":0,"item":[{"id":3,"level_type":"green","title":"紫霞仙子"}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::ChallengeListDataGreen);
    ASSERT_EQ(UserData::ChallengeListDataGreen->size(), 1u);
    // The same rows are reachable through the table and through the field for the colour.
    EXPECT_EQ(ChallengeData::challengLists->get("green"), *UserData::ChallengeListDataGreen);
    EXPECT_FALSE(UserData::ChallengeListDataBlue);

    // An empty list counts as loaded; an answer without one stores nothing.
    ChallengeData::getChallengeList([&] { ++calls; });
    answer(R"({"ret":0,"item":[]})");
    ASSERT_TRUE(UserData::ChallengeListDataBlue);
    EXPECT_TRUE(UserData::ChallengeListDataBlue->empty());
    ChallengeData::getChallengeList([&] { ++calls; });
    EXPECT_EQ(calls, 3);
    // Three calls but two requests: the second call for blue found its empty list and was answered
    // from it.
    EXPECT_EQ(sent(), 2u);

    // Forgetting one colour makes its next call ask again, while green's list is kept, as the end
    // of the test shows.
    ChallengeData::deleteListForType("blue");
    EXPECT_FALSE(UserData::ChallengeListDataBlue);
    ChallengeData::getChallengeList([&] { ++calls; });
    ASSERT_EQ(sent(), 3u);
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(UserData::ChallengeListDataBlue);
    // The table must not gain an entry either, or blue would look loaded.
    EXPECT_FALSE(ChallengeData::challengLists->containsKey("blue"));
    ChallengeData::challengListType = "green";
    ChallengeData::getChallengeList([&] { ++calls; });
    EXPECT_EQ(sent(), 3u);  // green's list is still held
}

TEST_F(ChallengeDataTest, TheHistoryComesNewestFirstAndUnreadableDatesLast) {
    ChallengeData::currentChalleng = arena(7, 101, "white");
    int calls = 0;
    ChallengeData::getChallengeEventData([&] { ++calls; });
    EXPECT_EQ(lastAction(), "challenge_history");
    EXPECT_EQ(lastParams()["id"], "7");
    // The entries arrive out of order, with two equal times and two dates that cannot be read, so
    // that each sorting rule is exercised.
    answer(R"({"ret":0,"item":[
        {"id":1,"created":"2013-05-06 12:30:00","name":"甲","user_id":"5","challenge_id":7,"gold":"200","result":"1","status":0},
        {"id":2,"created":"not a date"},
        {"id":3,"created":"2013-05-07 08:00:00"},
        {"id":4,"created":"2013-05-06 12:30:00"},
        {"id":5,"created":""}]})");
    EXPECT_EQ(calls, 1);
    const auto& attacks = ChallengeData::currentChalleng->eventArr;
    ASSERT_TRUE(attacks);
    std::vector<int> order;
    for (const auto& e : *attacks) order.push_back(e->id);
    // Entry 3 is a day newer than the rest. 1 and 4 share one time and stay in sending order, and
    // so do 2 and 5, whose dates are unreadable.
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 2, 5}));  // equal times keep the server's order
    // Index 1 holds the entry with id 1, the one sent with its fields filled.
    const ChallengeEventModel& first = *(*attacks)[1];
    EXPECT_EQ(first.name, "甲");
    EXPECT_EQ(first.user_id, 5);
    EXPECT_EQ(first.challenge_id, 7);
    EXPECT_EQ(first.gold, 200);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(first.eventTime, 1'367'814'600'000.0);

    // Always asked; an answer without a list leaves no history.
    ChallengeData::getChallengeEventData([&] { ++calls; });
    ASSERT_EQ(sent(), 2u);
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 2);
    // The history from the first answer is dropped, not kept as a stale copy.
    EXPECT_FALSE(ChallengeData::currentChalleng->eventArr);
    // No arena in focus: nothing to ask.
    ChallengeData::currentChalleng.reset();
    ChallengeData::getChallengeEventData([&] { ++calls; });
    // The callback still runs, so a caller that waits for it is not left hanging.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(sent(), 2u);
}

TEST_F(ChallengeDataTest, SavedDefenceTeamsDecodeIntoTheirColoursWithACopy) {
    // The roster holds the heroes that the saved teams below name by id.
    roster({12, 15, 20});
    int calls = 0;
    ChallengeData::getChallengeTeam([&] { ++calls; });
    EXPECT_EQ(lastAction(), "get_challenge");
    // Each colour's team is itself JSON packed into a string, so it is decoded a second time. An
    // empty text and a null both count as no team.
    answer(R"({"ret":0,"item":[{"white":"[{\"id\":12,\"code\":\"H12\",\"x\":1,\"y\":0},{\"id\":15,\"code\":\"H15\",\"x\":2,\"y\":1}]",
                               "green":"","blue":"[{\"id\":20,\"code\":\"H20\",\"x\":5,\"y\":3}]","golden":null}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::myChallengeHeros);
    EXPECT_EQ(UserData::myChallengeHeros->green, "");
    EXPECT_EQ(UserData::myChallengeHeros->golden, "");
    EXPECT_NE(UserData::myChallengeHeros->blue, "");

    const auto& white = ChallengeData::challengeWhite;
    ASSERT_TRUE(white->isSet);
    ASSERT_EQ(white->teamArr->size(), 2u);
    // The server's rows start at 0 while the board puts them three further down: a saved y of 1
    // becomes 4, and x stays as it is.
    EXPECT_EQ((*white->teamArr)[1]->loc, (Cell{2, 4}));
    // The saved copy: clones of the pieces, slot by slot.
    ASSERT_TRUE(white->tempSelectTeam);
    ASSERT_NE(white->tempSelectTeam->getMember(1), nullptr);
    // The copy must be a different object, or changes to the team would also alter what is later
    // restored.
    EXPECT_NE(white->tempSelectTeam->getMember(1), (*white->teamArr)[1]);
    EXPECT_EQ(white->tempSelectTeam->getMember(1)->loc, (Cell{2, 4}));
    EXPECT_FALSE(ChallengeData::challengeGreen->isSet);
    EXPECT_FALSE(ChallengeData::challengeGreen->tempSelectTeam);
    EXPECT_TRUE(ChallengeData::challengeBlue->isSet);
    // The same shift again: a saved y of 3 becomes 6.
    EXPECT_EQ((*ChallengeData::challengeBlue->teamArr)[0]->loc, (Cell{5, 6}));
    // The attack models are not touched.
    EXPECT_FALSE(ChallengeData::figthChallengeWhite->isSet);

    ChallengeData::getChallengeTeam([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    // The teams are held after the first answer, so the second call sends nothing.
    EXPECT_EQ(sent(), 1u);
}

TEST_F(ChallengeDataTest, TeamAnswersWithoutTextsCallBackAndLeaveTheModelsBlank) {
    roster({12});
    int calls = 0;
    // An empty list, no list and a value of the wrong type must have the same effect. Three bodies
    // for two getters make the six calls counted below.
    for (const char* body : {R"({"ret":0,"item":[]})", R"({"ret":0})", R"({"ret":0,"item":"x"})"}) {
        ChallengeData::getChallengeTeam([&] { ++calls; });
        answer(body);
        ChallengeData::getFightChallenge([&] { ++calls; });
        answer(body);
    }
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(sent(), 6u);  // nothing held, so each call asked
    EXPECT_FALSE(UserData::myChallengeHeros);
    EXPECT_FALSE(UserData::myFightChallengeHeros);
    EXPECT_FALSE(ChallengeData::challengeWhite->isSet);
    EXPECT_FALSE(ChallengeData::figthChallengeWhite->isSet);
}

// Attack teams have their own set of models; unlike the defence teams they are decoded without a
// saved copy to go back to.
TEST_F(ChallengeDataTest, AttackTeamsDecodeWithoutACopy) {
    roster({12});
    int calls = 0;
    ChallengeData::getFightChallenge([&] { ++calls; });
    EXPECT_EQ(lastAction(), "get_fight_challenge");
    answer(R"({"ret":0,"item":[{"purple":"[{\"id\":12,\"code\":\"H12\",\"x\":0,\"y\":0}]"}]})");
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::myFightChallengeHeros);
    EXPECT_TRUE(ChallengeData::figthChallengePurple->isSet);
    EXPECT_FALSE(ChallengeData::figthChallengePurple->tempSelectTeam);
    // The defence model of the same colour stays blank, so the two sets do not share their models.
    EXPECT_FALSE(ChallengeData::challengePurple->isSet);
}

TEST_F(ChallengeDataTest, ModelsAreRestoredReplacedAndCollected) {
    // A missing model is accepted and does nothing.
    ChallengeData::recoverChallengeTeam(nullptr);
    auto model = ChallengeData::challengeOrange;
    ChallengeData::recoverChallengeTeam(model);  // no saved copy: nothing changes
    const auto chosen = model->selectTeam;

    auto piece = std::make_shared<Hero>();
    piece->id = 4;
    piece->u_id = "4";
    piece->setLocX(3);
    piece->setLocY(5);
    // The empty first slot is deliberate: it must stay empty in the copy, so that the piece keeps
    // its place at index 1 instead of moving up.
    model->teamArr = std::vector<std::shared_ptr<Hero>>{nullptr, piece};
    // Takes the saved copy that the next restore reads from.
    ChallengeData::challengeTeamOld(model);
    EXPECT_EQ(model->tempSelectTeam->getMember(0), nullptr);
    ASSERT_NE(model->tempSelectTeam->getMember(1), nullptr);
    ChallengeData::recoverChallengeTeam(model);
    // Restoring puts a new team in place instead of refilling the old one, so a team held from
    // before is not the current one any more.
    EXPECT_NE(model->selectTeam, chosen);
    ASSERT_NE(model->selectTeam->getMember(1), nullptr);
    EXPECT_EQ(model->selectTeam->getMember(1)->loc, (Cell{3, 5}));  // clones keep their cells
    // The restored piece is cloned once more, which keeps the saved copy untouched for another
    // restore.
    EXPECT_NE(model->selectTeam->getMember(1), model->tempSelectTeam->getMember(1));

    ChallengeData::setChallenges();
    ChallengeData::setFigthChallenges();
    const auto green = ChallengeData::challengeGreen;
    const auto blue = ChallengeData::challengeBlue;
    // Puts a blank model in the place of green's and returns that same new model.
    const auto fresh = ChallengeData::deteleChallengeFormation("green");
    EXPECT_EQ(fresh, ChallengeData::challengeGreen);
    EXPECT_NE(fresh, green);
    EXPECT_FALSE(fresh->isSet);
    EXPECT_EQ(ChallengeData::challengeBlue, blue);  // only green is blanked
    // An unknown colour gives null instead of a model.
    EXPECT_EQ(ChallengeData::deteleChallengeFormation("red"), nullptr);
    // The tables keep the models they were made from.
    EXPECT_EQ(ChallengeData::challenges->get("green"), green);
    ChallengeData::setChallenges();
    // A second call does not rebuild an existing table: it still holds the old green, although the
    // static now points to the new one.
    EXPECT_EQ(ChallengeData::challenges->get("green"), green);
    EXPECT_EQ(ChallengeData::fightChallenges->get("golden"), ChallengeData::figthChallengeGolden);
    // One entry for each colour: white, green, blue, purple, orange and golden.
    EXPECT_EQ(ChallengeData::fightChallenges->size(), 6);
}

TEST_F(ChallengeDataTest, TeamRequestsCarryTheTeamText) {
    auto piece = std::make_shared<Hero>();
    piece->id = 12;
    piece->code = "WhiteHorse";
    piece->setLocX(2);
    piece->setLocY(4);
    // The way back of the row shift: the board's y of 4 is sent as 1. The comparison is by text,
    // so the order of the keys counts too.
    const std::string text = R"([{"id":12,"code":"WhiteHorse","x":2,"y":1}])";

    // A new arena takes its colour, stakes and duration from these statics; just the team and the
    // callback are passed as arguments.
    ChallengeData::levelType = "purple";
    ChallengeData::gold = 200000;
    ChallengeData::pay = 30000;
    ChallengeData::time = 48;
    int created = 0;
    ChallengeData::createChallenge({piece}, [&] { ++created; });
    auto p = lastParams();
    EXPECT_EQ(p["action"], "challenge_new");
    EXPECT_EQ(p["team"], text);
    EXPECT_EQ(p["pvp_type"], "purple");
    EXPECT_EQ(p["gold"], "200000");
    EXPECT_EQ(p["pay"], "30000");
    EXPECT_EQ(p["time"], "48");
    answer(R"({"ret":0})");
    EXPECT_EQ(created, 1);

    // A defence of an arena already attacked: the soft refusal reaches the caller.
    Json got;
    ChallengeData::changeChallenge({piece}, [&](const Json& a) { got = a; });
    p = lastParams();
    EXPECT_EQ(p["action"], "challenge_team");
    EXPECT_EQ(p["team"], text);
    EXPECT_EQ(p["pvp_type"], "purple");
    // The code is 0, so this counts as an answer and not as an error, and the caller has to look
    // at the message itself.
    answer(R"({"ret":0,"msg":"challenge_attacked","total":3})");
    EXPECT_EQ(engine::jstr(got, "msg"), "challenge_attacked");
    EXPECT_EQ(engine::jint(got, "total"), 3);

    // The attack team takes its colour from the list being viewed, while the two defence requests
    // above took theirs from levelType.
    ChallengeData::challengListType = "orange";
    int saved = 0;
    ChallengeData::setFigthChallengeTeam({piece}, [&] { ++saved; });
    p = lastParams();
    EXPECT_EQ(p["action"], "challenge_fight_team");
    EXPECT_EQ(p["pvp_type"], "orange");
    EXPECT_EQ(p["team"], text);
    answer(R"({"ret":110,"msg":"error_para"})");
    // A refusal with a code other than 0 does not reach the callback.
    EXPECT_EQ(saved, 0);
}

TEST_F(ChallengeDataTest, TheArenaFightKeepsItsRecordAndWinner) {
    ChallengeData::currentChalleng = arena(7, 101, "white");
    int calls = 0;
    // An empty team is legal here and is sent as "[]", not left out.
    ChallengeData::challengyFight({}, [&] { ++calls; });
    auto p = lastParams();
    EXPECT_EQ(pathOf(*http().last()), "battle");
    EXPECT_EQ(p["action"], "challenge");
    EXPECT_EQ(p["type"], "pvp");
    // The arena's id goes out as the battle and its owner as the opponent.
    EXPECT_EQ(p["battle_id"], "7");
    EXPECT_EQ(p["pvp_id"], "101");
    EXPECT_EQ(p["level_type"], "white");
    EXPECT_EQ(p["team"], "[]");
    answer(fightAnswer("1"));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(UserData::societyBattleData);
    EXPECT_EQ(engine::jstr(*UserData::societyBattleData, "defender_name"), "青云剑客");
    EXPECT_EQ(ChallengeData::winner, 1);  // sent as text, kept as a number

    // A random attack names no arena and takes the list's colour.
    ChallengeData::isRandomChallenge = true;
    ChallengeData::challengListType = "blue";
    ChallengeData::challengyFight({}, [&] { ++calls; });
    p = lastParams();
    EXPECT_EQ(p["battle_id"], "0");
    EXPECT_EQ(p["pvp_id"], "0");
    EXPECT_EQ(p["level_type"], "blue");
}

TEST_F(ChallengeDataTest, AFightAnswerThatIsNoRecordIsARefusal) {
    ChallengeData::currentChalleng = arena(7, 101, "white");
    int calls = 0;
    // Loads the real texts, so that the refusal's message can be looked up and found on the screen
    // below.
    ASSERT_TRUE(LangManager::init());
    // Each body has code 0 but is not a full record: the first is just a message, the second lacks
    // the result, the third lacks the items.
    for (const char* body : {R"({"ret":0,"msg":"pvp_not_enough"})", R"({"ret":0,"attacker":[],"defender":[],"items":[]})",
                             R"({"ret":0,"gameover":{"winner":1},"attacker":[],"defender":[]})"}) {
        // Set anew in each round to prove that the refused answer itself releases the latch; left
        // set, it would still mark the game as busy.
        MainData::isTimeDelayed = true;
        ChallengeData::challengyFight({}, [&] { ++calls; });
        answer(body);
        EXPECT_FALSE(MainData::isTimeDelayed) << body;
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(UserData::societyBattleData);
    // The third body does name a winner, yet it is not taken over, because the record as a whole
    // was turned down.
    EXPECT_EQ(ChallengeData::winner, 0);
    EXPECT_TRUE(hintShows("挑战次数不足"));

    // No arena in focus: nothing is sent and the latch is free again.
    ChallengeData::currentChalleng.reset();
    MainData::isTimeDelayed = true;
    // Requests from the loop are already counted, so the number is compared with this one and not
    // with zero.
    const size_t before = sent();
    ChallengeData::challengyFight({}, [&] { ++calls; });
    EXPECT_EQ(sent(), before);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(calls, 0);
}

// Signing in again must drop what belongs to the old player, including a request that is still
// open.
TEST_F(ChallengeDataTest, SigningInAgainForgetsThePlayersArenas) {
    roster({12});
    ChallengeData::challengeWhite->isSet = true;
    ChallengeData::setChallengList();
    ChallengeData::setFigthChallenges();
    ChallengeData::challengListType = "golden";
    ChallengeData::currentChalleng = arena(7, 101, "white");
    ChallengeData::levelType = "blue";
    // Left unanswered until after the new sign-in; its callback fails the test if it is ever run.
    ChallengeData::getMyChallenge([] { FAIL() << "an answer for the player who left"; });
    const auto oldWhite = ChallengeData::challengeWhite;

    ResetRegistry::relogin();
    // The model is replaced, not just cleared, so a pointer kept from before no longer leads to
    // the current one.
    EXPECT_NE(ChallengeData::challengeWhite, oldWhite);
    EXPECT_FALSE(ChallengeData::challengeWhite->isSet);
    EXPECT_FALSE(ChallengeData::challengLists);
    EXPECT_FALSE(ChallengeData::fightChallenges);
    EXPECT_FALSE(ChallengeData::currentChalleng);
    // The viewed colour goes back from "golden" to its starting value.
    EXPECT_EQ(ChallengeData::challengListType, "white");
    EXPECT_EQ(ChallengeData::levelType, "blue");  // the creation settings stay

    // The old request's answer changes nothing; a new call asks anew.
    answer(R"({"ret":0,"item":[{"id":1}]})");
    EXPECT_FALSE(UserData::myChallengeData);
    int calls = 0;
    ChallengeData::getMyChallenge([&] { ++calls; });
    // The getter sends again, so the old request no longer counts as pending either.
    EXPECT_EQ(sent(), 2u);
}
