// The furnace data manager: its two tables and class map, the timing of a stove over a table of
// stoves, and the six requests on a scripted transport with their soft refusals.

#include "data/FurnaceData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "dataclass/FriendModel.h"
#include "dataclass/SystemDataModel.h"
#include "support/GameProbe.h"
#include "support/RequestTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/GameScreen.h"

namespace {

using engine::Json;

// A fixed server clock in milliseconds. Every stove's age is measured against it, which keeps the
// expected times exact.
constexpr std::int64_t kNow = 1'700'000'000'000;

// Gives each test a game with a current screen, known furnace settings and a fixed server clock.
// The furnace manager keeps its state in static members, so tests set currentStove themselves
// before they ask for times or send requests about it.
class FurnaceDataTest : public testing_support::RequestTestEnv {
protected:
    void SetUp() override {
        RequestTestEnv::SetUp();
        game_ = std::make_unique<Game>();
        // Game::game is a plain pointer and game_ remains the owner, so the pointer is valid only
        // as long as game_ is.
        Game::game = game_.get();
        screen_ = std::make_shared<GameScreen>();
        // Hints are looked up in this screen's container, so it has to be the current screen
        // before a refusal shows one.
        game_->currentScreen = screen_;
        // Five minutes saved per slave and ten per fire; the expected times in the tables below
        // rest on these two values.
        settings(5, 10);
        SystemData::serverTime = kNow;
    }
    void TearDown() override {
        // The global pointer is cleared before the game it points to is destroyed, and the base
        // environment goes last, in reverse of the set-up.
        Game::game = nullptr;
        screen_.reset();
        game_.reset();
        RequestTestEnv::TearDown();
    }
    // Replaces the whole settings model, so a value not given here is absent afterwards.
    static void settings(double slaveEfficiency, double fireMinus) {
        auto m = std::make_shared<SystemDataModel>();
        m->society = Json{{"slave_efficiency", slaveEfficiency}};
        m->furnace = Json{{"fire_minus_time", fireMinus}, {"fire_money", 10}};
        SystemData::systemDataModel = m;
    }
    bool hintShows(const std::string& text) const { return testing_support::showsText(*screen_->container, text); }

    std::unique_ptr<Game> game_;
    std::shared_ptr<GameScreen> screen_;
};

// A stove made `elapsedMs` before the server clock (negative: after it).
std::shared_ptr<MyStoveModel> stove(std::string furnace, std::string elixir, int count, int slaves, int fire,
                                    std::int64_t elapsedMs) {
    // The id is left to the tests that need it. Slave ids are made up from 100 upwards, since the
    // timing depends only on how many there are.
    auto s = std::make_shared<MyStoveModel>();
    s->furnace = std::move(furnace);
    s->elixir_code = std::move(elixir);
    s->elixir_count = count;
    for (int i = 0; i < slaves; ++i) s->slave.push_back(100 + i);
    s->fire = fire;
    // Counted back from the fixed clock: an elapsed time of 1 000 000 ms gives a creation time
    // that much before kNow, and a negative one lies in the future.
    s->createTime = static_cast<double>(kNow - elapsedMs);
    return s;
}

// Pins the order of both tables as well as single values, because the checks reach the entries by
// position.
TEST_F(FurnaceDataTest, TablesHoldTheSixKindsAndRecipesInOrder) {
    const auto& kinds = FurnaceData::getFurnace();
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds[5]->code, "eight_trigrams_furna");
    EXPECT_EQ(kinds[5]->code.size(), 20u);
    EXPECT_EQ(kinds[5]->name, "八卦炉");
    EXPECT_DOUBLE_EQ(kinds[1]->efficiency, 1.2);
    EXPECT_EQ(kinds[4]->price, 100);
    EXPECT_EQ(kinds[3]->unlock_lv, 30);
    EXPECT_EQ(kinds[5]->elixir_max, 15);
    const auto& recipes = FurnaceData::getMaterialElixir();
    ASSERT_EQ(recipes.size(), 6u);
    EXPECT_EQ(recipes[0]->elixir_code, "peento3");
    EXPECT_EQ(recipes[2]->material_code, "sapodilla");
    EXPECT_EQ(recipes[5]->time, 150);
    EXPECT_EQ(recipes[4]->gold, 25000);
    EXPECT_EQ(recipes[3]->level_type, 4);
    EXPECT_EQ(FurnaceData::getRecipe("gold_elixir")->material_count, 12);
    // The full word has 22 characters, so a lookup with it finds nothing. Callers have to use the
    // 20-character form.
    EXPECT_EQ(FurnaceData::getKind("eight_trigrams_furnace"), nullptr) << "the code is stored cut to 20 characters";
}

TEST_F(FurnaceDataTest, ClassMapNamesFurnace1ToFurnace6InCodeOrder) {
    EXPECT_EQ(FurnaceData::furnaceClassOf("iron_furnace"), "Furnace1");
    EXPECT_EQ(FurnaceData::furnaceClassOf("dragon_furnace"), "Furnace5");
    EXPECT_EQ(FurnaceData::furnaceClassOf("eight_trigrams_furna"), "Furnace6");
    // An unknown code gives an empty class name rather than an error.
    EXPECT_EQ(FurnaceData::furnaceClassOf("gold_furnace"), "");
    FurnaceData::initFurnaceClass();
    EXPECT_EQ(FurnaceData::furnaceClassArr.size(), 6u);
    // Called twice on purpose: a repeated build must not append the six codes a second time.
    FurnaceData::initElixir();
    FurnaceData::initElixir();
    ASSERT_EQ(FurnaceData::elixirArr.size(), 6u);
    EXPECT_EQ(FurnaceData::elixirArr[4], "orange_elixir");
}

// One stove and its expected times in milliseconds. The last field is the progress in tenths of
// the total, which may fall below 0 or rise above 10.
struct TimingCase {
    const char* name;
    const char* furnace;
    const char* elixir;
    int count, slaves, fire;
    std::int64_t elapsed;
    int total, fireTime, remaining, tenths;
};

TEST_F(FurnaceDataTest, TimingOverATableOfStoves) {
    const TimingCase cases[] = {
        // (80 / 1.2 - 10) min: the real product lies a hair above 3 400 000 and is truncated.
        {"worked example", "copper_furnace", "peento3", 4, 2, 1, 1'000'000, 3'400'000, 600'000, 1'800'000, 4},
        {"no slaves", "iron_furnace", "green_elixir", 2, 0, 0, 0, 4'800'000, 0, 4'800'000, 0},
        {"six slaves", "phoenix_furnace", "gold_elixir", 10, 6, 0, 60'000, 43'200'000, 0, 43'140'000, 0},
        {"three fires", "iron_furnace", "peento3", 4, 0, 3, 0, 4'800'000, 1'800'000, 3'000'000, 3},
        {"made ahead of the clock", "iron_furnace", "peento3", 1, 0, 0, -500'000, 1'200'000, 0, 1'200'000, -5},
        {"finished on arrival", "iron_furnace", "peento3", 1, 4, 0, 0, 0, 0, 0, 10},
        {"fires past the total", "iron_furnace", "peento3", 1, 0, 3, 0, 1'200'000, 1'800'000, -600'000, 15},
        {"long over", "eight_trigrams_furna", "orange_elixir", 3, 1, 0, 7'200'000, 3'300'000, 0, -3'900'000, 21},
        {"unknown kind", "gold_furnace", "peento3", 4, 0, 0, 0, 0, 0, 0, 10},
        {"unknown recipe", "iron_furnace", "silver_elixir", 4, 0, 0, 0, 0, 0, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The getters take no stove as an argument and read currentStove, so it has to be set
        // before they are called.
        FurnaceData::currentStove = stove(c.furnace, c.elixir, c.count, c.slaves, c.fire, c.elapsed);
        EXPECT_EQ(FurnaceData::getElixirTotalTime(), c.total);
        EXPECT_EQ(FurnaceData::getFireTime(), c.fireTime);
        EXPECT_EQ(FurnaceData::getNeedSmeltTime(), c.remaining);
        EXPECT_EQ(FurnaceData::getProgressTenths(), c.tenths);
    }
}

TEST_F(FurnaceDataTest, WorkedExampleReadsHalfAnHourAndAllowsASecondFire) {
    FurnaceData::currentStove = stove("copper_furnace", "peento3", 4, 2, 1, 1'000'000);
    // The total less the fires already added, without the time passed: 3 400 000 - 600 000.
    EXPECT_EQ(FurnaceData::getElixirTimeForFire(), 2'800'000);
    EXPECT_EQ(Misc::timeString(FurnaceData::getNeedSmeltTime()), "00:30:00");
    EXPECT_EQ(FurnaceData::getFireStep(), 600'000);
    // Another fire needs at least two fire steps of remaining time, here 2 x 600 000. One
    // millisecond less is refused, and so is a finished stove.
    EXPECT_TRUE(FurnaceData::canFire(1'800'000));
    EXPECT_TRUE(FurnaceData::canFire(1'200'000)) << "exactly two fire steps left";
    EXPECT_FALSE(FurnaceData::canFire(1'199'999));
    EXPECT_FALSE(FurnaceData::canFire(0));
}

TEST_F(FurnaceDataTest, BadValuesNeitherDivideByZeroNorOverflow) {
    // An efficiency of 0 or less counts as finished.
    auto kind = FurnaceData::getKind("iron_furnace");
    // The kind is the live table record, so changing it changes the results of the getters. The
    // value has to be put back, since the checks further down use the same furnace with its normal
    // efficiency.
    const double saved = kind->efficiency;
    for (double e : {0.0, -1.0}) {
        kind->efficiency = e;
        FurnaceData::currentStove = stove("iron_furnace", "peento3", 4, 0, 0, 0);
        EXPECT_EQ(FurnaceData::getElixirTotalTime(), 0) << e;
        EXPECT_EQ(FurnaceData::getNeedSmeltTime(), 0) << e;
        EXPECT_EQ(FurnaceData::getProgressTenths(), 10) << e;
    }
    kind->efficiency = saved;
    // Counts beyond 32 bits are clamped, not wrapped.
    FurnaceData::currentStove = stove("iron_furnace", "gold_elixir", 2'000'000'000, 0, 0, 0);
    EXPECT_EQ(FurnaceData::getElixirTotalTime(), std::numeric_limits<int>::max());
    // At 600 000 ms per fire the sum again exceeds an int and is held at its maximum. The
    // remaining time then only has to be zero or less.
    FurnaceData::currentStove = stove("iron_furnace", "peento3", 4, 0, 2'000'000'000, 0);
    EXPECT_EQ(FurnaceData::getFireTime(), std::numeric_limits<int>::max());
    EXPECT_LE(FurnaceData::getNeedSmeltTime(), 0);
    // A creation date that does not read counts no time as passed.
    FurnaceData::currentStove = stove("iron_furnace", "peento3", 1, 0, 0, 0);
    // NaN stands for a date that could not be read. With 0 ms passed the stove keeps its full 20
    // minutes, 1 200 000 ms.
    FurnaceData::currentStove->createTime = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FurnaceData::getElapsedTime(), 0);
    EXPECT_EQ(FurnaceData::getNeedSmeltTime(), 1'200'000);
    // Without a current stove the remaining time is 0 rather than a null access.
    FurnaceData::currentStove.reset();
    EXPECT_EQ(FurnaceData::getNeedSmeltTime(), 0);
}

TEST_F(FurnaceDataTest, StoveRowsReadTheirSlaveTextAndDate) {
    // Id and fire arrive as text here, and the slave list is a text that itself holds a JSON
    // array, so it is parsed a second time.
    const auto s = FurnaceData::setStove(Json::parse(
        R"({"id":"7","created":"2023-11-14 10:00:00","elixir_code":"peento3","elixir_count":4,"fire":"2",
            "fire_time":"x","furnace":"copper_furnace","loss":1,"slave":"[103, 104]","time":50,"user_id":1})"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 7);
    EXPECT_EQ(s->fire, 2);
    EXPECT_EQ(s->slave, (std::vector<int>{103, 104}));
    // The time of 50 is in minutes and is kept in milliseconds: 50 x 60 000.
    EXPECT_DOUBLE_EQ(s->getElixirTime, 3'000'000);
    EXPECT_DOUBLE_EQ(s->createTime, Misc::formatDate("2023-11-14 10:00:00"));
    // An empty list, plain words, an object in text form, null and a bare number each leave the
    // slaves empty, and the stove itself is still returned.
    for (const char* text : {R"("[]")", R"("not a list")", R"("{\"a\":1}")", "null", "12"}) {
        const auto r = FurnaceData::setStove(Json::parse(std::string(R"({"slave":)") + text + "}"));
        ASSERT_TRUE(r) << text;
        EXPECT_TRUE(r->slave.empty()) << text;
    }
    // A row that is no object gives no stove at all, which lets a list skip it.
    EXPECT_EQ(FurnaceData::setStove(Json::array()), nullptr);
}

TEST_F(FurnaceDataTest, MyStoveAsksAgainAfterAnAnswerWithoutAList) {
    int calls = 0;
    FurnaceData::getMyStove([&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "my_stove");
    // The callback runs although there is no list, and the list stays absent, so the next call
    // sends a new request instead of answering from memory.
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(UserData::myStoveData);
    FurnaceData::getMyStove([&] { ++calls; });
    ASSERT_EQ(http().requests().size(), 2u);
    // The text between the two objects is skipped, so three entries make two stoves.
    answer(R"({"ret":0,"item":[{"id":3,"furnace":"iron_furnace"},"bad row",{"id":4}]})");
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(UserData::myStoveData);
    EXPECT_EQ(UserData::myStoveData->size(), 2u);
    FurnaceData::getMyStove([&] { ++calls; });
    EXPECT_EQ(calls, 3) << "answered from the list at once";
    EXPECT_EQ(http().requests().size(), 2u);
}

// There is one callback slot per kind of request. Both requests are sent and both are answered,
// yet only the later callback runs, and only once.
TEST_F(FurnaceDataTest, ASecondCallReplacesTheStoredCallback) {
    int first = 0, second = 0;
    FurnaceData::createStove({{"stove_code", "iron_furnace"}}, [&] { ++first; });
    FurnaceData::createStove({{"stove_code", "iron_furnace"}}, [&] { ++second; });
    answer(http().requests()[0].id, R"({"ret":0})");
    answer(http().requests()[1].id, R"({"ret":0})");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "called once, then forgotten";
}

TEST_F(FurnaceDataTest, FriendStovesGoToTheFriendRecord) {
    auto f = std::make_shared<FriendModel>();
    int calls = 0;
    FurnaceData::getFriendStove({{"user_id", 102}}, f, [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "get_stove");
    EXPECT_EQ(lastParams()["user_id"], "102");
    answer(R"({"ret":0,"item":"none"})");
    // The callback also runs for this answer, which is why the count reaches 2 after the second
    // visit.
    EXPECT_FALSE(f->stoveArr) << "a first visit without a list stays unset";
    FurnaceData::getFriendStove({{"user_id", 102}}, f, [&] { ++calls; });
    answer(R"({"ret":0,"item":[{"id":9}]})");
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(f->stoveArr);
    EXPECT_EQ(f->stoveArr->size(), 1u);
    // The manager holds the friend only until the answer has been handled and then lets go of it.
    EXPECT_FALSE(FurnaceData::friend_);
}

TEST_F(FurnaceDataTest, AddFireKeepsAPositiveFireAndRefusesTheInterval) {
    FurnaceData::currentStove = stove("iron_furnace", "peento3", 4, 0, 0, 0);
    FurnaceData::currentStove->id = 5;
    FurnaceData::currentStove->user_id = 1;
    int calls = 0;
    FurnaceData::addFire([&] { ++calls; });
    // The request takes both the stove's id and its owner's id from currentStove.
    EXPECT_EQ(lastParams()["smeltery_id"], "5");
    EXPECT_EQ(lastParams()["smeltery_user_id"], "1");
    // Time and fire come as text and are stored as numbers for the caller to pick up in its
    // callback.
    answer(R"({"ret":0,"time":"70","fire":"2"})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FurnaceData::addFire_fire, 2);
    EXPECT_EQ(FurnaceData::addFire_time, 70);
    // Cleared by hand, so that the next answer can be seen to write nothing.
    FurnaceData::addFire_fire = FurnaceData::addFire_time = 0;
    FurnaceData::addFire([&] { ++calls; });
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(FurnaceData::addFire_fire, 0) << "no fire in the answer leaves both as they were";
    MainData::isTimeDelayed = true;
    FurnaceData::addFire([&] { ++calls; });
    // A refusal that still carries "ret" 0, so the message decides. The fire of 3 sent along must
    // not be stored, the callback stays silent, and the latch is released so that the player can
    // go on.
    answer(R"({"ret":0,"msg":"fire_add_interval","fire":3})");
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(MainData::isTimeDelayed);
    EXPECT_EQ(FurnaceData::addFire_fire, 0);
    EXPECT_TRUE(hintShows(Misc::lang("fire_add_interval")));
}

TEST_F(FurnaceDataTest, GetElixirRefusalsSetOnlyTheirOwnFlag) {
    FurnaceData::currentStove = stove("iron_furnace", "peento3", 4, 0, 0, 0);
    int calls = 0;
    FurnaceData::getElixir([&] { ++calls; });
    answer(R"({"ret":0,"item":"3"})");
    EXPECT_EQ(FurnaceData::getElixirCount, 3);
    struct Case {
        const char* msg;
        // A pointer to the member, so one loop can check that the expected flag is set and that
        // the other two are not.
        bool MyStoveModel::*flag;
    };
    for (const Case& c : {Case{"steal_yet", &MyStoveModel::steal_yet}, Case{"elixir_token", &MyStoveModel::elixir_is_token},
                          Case{"not_enough_elixir", &MyStoveModel::elixir_enough}}) {
        // A fresh stove for each refusal, as a flag set in the previous round would otherwise
        // still be there.
        FurnaceData::currentStove = stove("iron_furnace", "peento3", 4, 0, 0, 0);
        MainData::isTimeDelayed = true;
        FurnaceData::getElixir([&] { ++calls; });
        // The item of 9 must be ignored: the count stays at the 3 from the successful answer
        // before the loop.
        answer(std::string(R"({"ret":0,"item":9,"msg":")") + c.msg + "\"}");
        EXPECT_EQ(calls, 1) << c.msg;
        EXPECT_EQ(FurnaceData::getElixirCount, 3) << c.msg;
        EXPECT_FALSE(MainData::isTimeDelayed) << c.msg;
        const MyStoveModel& s = *FurnaceData::currentStove;
        EXPECT_EQ(s.steal_yet, c.flag == &MyStoveModel::steal_yet) << c.msg;
        EXPECT_EQ(s.elixir_is_token, c.flag == &MyStoveModel::elixir_is_token) << c.msg;
        EXPECT_EQ(s.elixir_enough, c.flag == &MyStoveModel::elixir_enough) << c.msg;
    }
}

TEST_F(FurnaceDataTest, EventsGoToTheStoveCurrentWhenTheAnswerComes) {
    auto a = stove("iron_furnace", "peento3", 4, 0, 0, 0);
    auto b = stove("iron_furnace", "peento3", 4, 0, 0, 0);
    FurnaceData::currentStove = a;
    int calls = 0;
    FurnaceData::getEvent({{"smeltery_id", 1}}, [&] { ++calls; });
    EXPECT_EQ(lastParams()["action"], "get_elixir_event");
    // The current stove changes between request and answer. The events land on b, because the
    // target is looked up when the answer arrives and not when the request is sent.
    FurnaceData::currentStove = b;
    // The event's id is read from "evident", and the 7 is skipped because it is no object.
    answer(R"({"ret":0,"item":[{"event":"steal","name":"X","evident":"4","smeltery_id":1,"user_id":2,"value":"2","time":"t"},7]})");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a->eventArr);
    ASSERT_TRUE(b->eventArr);
    ASSERT_EQ(b->eventArr->size(), 1u);
    EXPECT_EQ((*b->eventArr)[0]->id, 4);
    EXPECT_EQ((*b->eventArr)[0]->value, 2);
    FurnaceData::getEvent({{"smeltery_id", 1}}, [&] { ++calls; });
    // The events already held stay as they are, and the callback still runs.
    answer(R"({"ret":0})");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b->eventArr->size(), 1u) << "an answer without a list adds nothing";
}

// Each kind of request, with accepted and refused answers, is sent before a reset and answered
// after it. Nothing may come of the late answer: no callback, no stored data, no flag and no
// change to the latch. Both ways of resetting are tried, since either one has to make older
// requests stale.
TEST_F(FurnaceDataTest, AnAnswerToARequestFromBeforeANewSignInIsDropped) {
    struct Case {
        const char* name;
        std::function<void(FurnaceData::Callback)> send;
        const char* body;
    };
    // The same friend record serves all rounds, so a single late answer that slipped through would
    // leave a list on it and show up in the check.
    auto f = std::make_shared<FriendModel>();
    const Case cases[] = {
        {"my stoves", [](FurnaceData::Callback cb) { FurnaceData::getMyStove(std::move(cb)); },
         R"({"ret":0,"item":[{"id":3}]})"},
        {"friend stoves", [f](FurnaceData::Callback cb) { FurnaceData::getFriendStove({{"user_id", 102}}, f, std::move(cb)); },
         R"({"ret":0,"item":[{"id":9}]})"},
        {"create", [](FurnaceData::Callback cb) { FurnaceData::createStove({{"stove_code", "iron_furnace"}}, std::move(cb)); },
         R"({"ret":0})"},
        {"fire", [](FurnaceData::Callback cb) { FurnaceData::addFire(std::move(cb)); }, R"({"ret":0,"time":70,"fire":2})"},
        {"fire refused", [](FurnaceData::Callback cb) { FurnaceData::addFire(std::move(cb)); },
         R"({"ret":0,"msg":"fire_add_interval"})"},
        {"elixir", [](FurnaceData::Callback cb) { FurnaceData::getElixir(std::move(cb)); }, R"({"ret":0,"item":3})"},
        {"elixir refused", [](FurnaceData::Callback cb) { FurnaceData::getElixir(std::move(cb)); },
         R"({"ret":0,"msg":"steal_yet"})"},
        {"events", [](FurnaceData::Callback cb) { FurnaceData::getEvent({{"smeltery_id", 1}}, std::move(cb)); },
         R"({"ret":0,"item":[{"evident":4}]})"},
    };
    for (const bool whole : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + (whole ? " / reset" : " / resetting");
            auto before = stove("iron_furnace", "peento3", 4, 0, 0, 0);
            FurnaceData::currentStove = before;
            int calls = 0;
            c.send([&] { ++calls; });
            whole ? FurnaceData::reset() : FurnaceData::resetting();
            // Set after the reset, so that a late answer would find a current stove to write to.
            // Otherwise the checks on events and flags would prove little.
            auto after = stove("iron_furnace", "peento3", 4, 0, 0, 0);
            FurnaceData::currentStove = after;
            // Stands for the latch taken by an action of the new sign-in, which an old answer must
            // not release.
            MainData::isTimeDelayed = true;
            answer(c.body);
            EXPECT_EQ(calls, 0) << what;
            EXPECT_TRUE(MainData::isTimeDelayed) << what << ": only the answer of the latest sign-in frees the latch";
            EXPECT_FALSE(UserData::myStoveData) << what;
            EXPECT_FALSE(f->stoveArr) << what;
            EXPECT_FALSE(before->eventArr || after->eventArr) << what;
            EXPECT_FALSE(after->steal_yet) << what;
            EXPECT_EQ(FurnaceData::addFire_fire, 0) << what;
            EXPECT_EQ(FurnaceData::getElixirCount, 0) << what;
        }
    }
}

// A refusal, an unreadable body and a broken connection all end without the callback. Each is
// followed by a new request, so none of them may leave the manager waiting.
TEST_F(FurnaceDataTest, RefusedAnswersReachNoHandler) {
    int calls = 0;
    FurnaceData::getMyStove([&] { ++calls; });
    answer(R"({"ret":110,"msg":"error_para"})");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(UserData::myStoveData);
    FurnaceData::getMyStove([&] { ++calls; });
    answer("not json at all");
    EXPECT_EQ(calls, 0);
    FurnaceData::getMyStove([&] { ++calls; });
    failLast(engine::HttpOutcome::IoError);
    EXPECT_EQ(calls, 0);
}

}  // namespace
