/*
 * Checks how SystemData takes in the settings and the server clock, with answers handed in by the
 * test instead of a server. A call such as init or getTime records a request, the test looks at
 * its parameters, then answer() delivers the JSON and the callback and static fields are checked.
 * That static state outlives a single call, so several tests run further rounds to see what is
 * replaced, kept or cleared. The clock test drives time by hand through frame().
 */
#include "data/SystemData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "data/UserData.h"
#include "support/RequestTestEnv.h"
#include "utils/ResetRegistry.h"

namespace {

// Every group the game reads, with numbers sent as text here and there.
const char* kSettings = R"({"ret":0,"item":{
    "hero_exp_explode": 0.8, "exp_to_gold": "2", "upgrade_per_gold": 1.5, "race_exp": 0.1,
    "unlock_hero": "5000.7",
    "resume_hero": {"max_count": 3, "buy_count": 1, "buy_money": 10, "min": 100, "step": 100,
                    "m1": 3, "m2": 6, "m3": 10, "max": 2000},
    "hero_level_type": [{"level_type": 1, "property": 1, "leadership": 3, "gold": 1000, "level_max": 30},
                        {"level_type": 6, "property": 1.7, "leadership": 20, "gold": 0, "level_max": 100}],
    "race_damage": 0.2,
    "star": {"gold1": 1, "gold2": 1.5, "gold3": 2},
    "price": {"lottery_money": 50, "lottery_money10": 450, "lottery_material": 30,
              "lottery_friendship": 200, "lottery_friendship10": 1800},
    "money": {"refresh_hero_pubs": 10, "refresh_hero_pubs_rent": "12"},
    "monster_appear_row": "5",
    "mission": {"battle": 10, "elite": 1.5, "hero": 2, "normal_energy": 5, "elite_energy": 10, "hero_energy": 15},
    "challenge": {"open": 15, "create": 0.05, "cancel": 0.8},
    "furnace": {"fire_money": 10, "fire_gold": 500, "fire_minus_time": 10},
    "society": {"open": 20, "rank_time": 600, "slave_efficiency": 5, "join_intertime": "24",
                "min_player_level": 20, "slave_intertime": 12}
}})";

class SystemDataTest : public testing_support::RequestTestEnv {
protected:
    // The base fixture is set up first because clock() and http() come from it. Starting at 50,000
    // rather than 0 keeps a real timer reading apart from oldTime's initial 0.
    void SetUp() override {
        RequestTestEnv::SetUp();
        clock().set(50'000);
        SystemData::setClock(&clock());
    }
    // One frame after `ms` milliseconds.
    void frame(std::int64_t ms) {
        // Time must move before the tick, or the tick would still see the previous frame's
        // reading.
        clock().advance(ms);
        SystemData::systemInterTime();
    }
};

}  // namespace

TEST_F(SystemDataTest, SettingsAnswerFillsEveryGroup) {
    int calls = 0;
    SystemData::init([&] { ++calls; });
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(pathOf(*http().last()), "system");
    EXPECT_EQ(lastParams()["type"], "param");
    answer(kSettings);

    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(SystemData::systemDataModel);
    const SystemDataModel& m = *SystemData::systemDataModel;
    EXPECT_DOUBLE_EQ(m.hero_exp_explode, 0.8);
    EXPECT_DOUBLE_EQ(m.exp_to_gold, 2);
    EXPECT_DOUBLE_EQ(m.upgrade_per_gold, 1.5);
    EXPECT_DOUBLE_EQ(m.race_exp, 0.1);
    // The text "5000.7" loses its fraction here, since this field is a whole number.
    EXPECT_EQ(m.unlock_hero, 5000);
    EXPECT_EQ(engine::jint(m.resume_hero, "m3"), 10);
    ASSERT_EQ(m.hero_level_type.size(), 2u);
    EXPECT_EQ(engine::jint(m.hero_level_type[1], "level_max"), 100);
    EXPECT_DOUBLE_EQ(m.race_damage, 0.2);
    EXPECT_DOUBLE_EQ(engine::jnum(m.star, "gold2"), 1.5);
    EXPECT_EQ(engine::jint(m.price, "lottery_friendship10"), 1800);
    EXPECT_EQ(m.refresh_hero_pubs, 10);
    EXPECT_EQ(m.refresh_hero_pubs_rent, 12);
    EXPECT_EQ(m.monster_appear_row, 5);
    EXPECT_EQ(engine::jint(m.mission, "hero_energy"), 15);
    EXPECT_DOUBLE_EQ(m.society_join_intertime, 24);
    EXPECT_EQ(m.min_player_level, 20);
    EXPECT_EQ(m.slave_intertime, 12);
    EXPECT_DOUBLE_EQ(engine::jnum(m.challenge, "create"), 0.05);
    EXPECT_EQ(engine::jint(m.furnace, "fire_gold"), 500);
    EXPECT_EQ(engine::jint(m.society, "rank_time"), 600);

    // The next sign-in's answer replaces the record; the callback stays stored.
    SystemData::init([&] { calls += 10; });
    answer(R"({"ret":0,"item":{"monster_appear_row":7}})");
    // The first callback added 1 and the second 10. A total of 11 shows that the second init
    // replaced the first callback instead of adding to it.
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(SystemData::systemDataModel->monster_appear_row, 7);
    // Fields missing from the new answer do not keep their old values: a decimal becomes NaN, a
    // whole number 0 and a group null. Reading a key of a null group then gives 0.
    EXPECT_TRUE(std::isnan(SystemData::systemDataModel->exp_to_gold));
    EXPECT_EQ(SystemData::systemDataModel->unlock_hero, 0);
    EXPECT_TRUE(SystemData::systemDataModel->society.is_null());
    EXPECT_EQ(engine::jint(SystemData::systemDataModel->society, "open"), 0);
}

TEST_F(SystemDataTest, AnAnswerWithoutItemOrAFailedOneChangesNothing) {
    int calls = 0;
    SystemData::init([&] { ++calls; });
    answer(kSettings);
    // The pointer is kept, not a copy of the fields, so the last check also fails if an equal
    // record is built anew.
    const auto before = SystemData::systemDataModel;

    SystemData::init([&] { ++calls; });
    answer(R"({"ret":0})");
    SystemData::init([&] { ++calls; });
    answer(R"({"ret":0,"item":null})");
    SystemData::init([&] { ++calls; });
    answer(R"({"ret":110,"msg":"busy"})");
    // Only the good answer counted. A missing item, a null item and an error code each leave the
    // callback unrun.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SystemData::systemDataModel, before);
}

TEST_F(SystemDataTest, TimeIsFetchedOnceAndAKnownClockAnswersAtOnce) {
    int calls = 0;
    SystemData::getTime([&] { ++calls; });
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(lastParams()["type"], "time");
    // The time comes as text and must still be read as a 64-bit number; 1700352000000 does not fit
    // in 32 bits.
    answer(R"({"ret":0,"time":"1700352000000"})");
    EXPECT_EQ(SystemData::serverTime, 1'700'352'000'000);
    ASSERT_TRUE(UserData::systemTime);
    EXPECT_EQ(*UserData::systemTime, 1'700'352'000'000);
    EXPECT_EQ(calls, 1);

    SystemData::getTime([&] { calls += 10; });
    // The callback runs inside the call, before any answer, because serverTime is already known.
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(http().requests().size(), 1u);  // nothing sent
    SystemData::getTime();  // no callback is fine too

    // A new sign-in stops the clock; the next home screen fetches it again.
    ResetRegistry::relogin();
    // Zero stands for an unknown clock, which is what makes the next getTime send a request again.
    EXPECT_EQ(SystemData::serverTime, 0);
    SystemData::getTime([&] { calls += 100; });
    EXPECT_EQ(http().requests().size(), 2u);
}

// Text that is no number must not pass for a time. The callback stays unrun, and a tick must not
// start the clock from 0.
TEST_F(SystemDataTest, ATimeAnswerWithoutATimeLeavesTheClockUnknown) {
    int calls = 0;
    SystemData::getTime([&] { ++calls; });
    answer(R"({"ret":0,"time":"soon"})");
    EXPECT_EQ(SystemData::serverTime, 0);
    EXPECT_EQ(calls, 0);
    SystemData::systemInterTime();
    EXPECT_EQ(SystemData::serverTime, 0);
}

TEST_F(SystemDataTest, ClockGainsAtMostOneSecondAFrame) {
    SystemData::systemInterTime();  // unknown clock: nothing runs
    EXPECT_EQ(SystemData::oldTime, 0);

    SystemData::serverTime = 1'000'000;
    // The first frame with a known clock only takes a timer reading, at 50,000, and gains nothing.
    frame(0);
    // Frames 400 ms apart gain a second on every third frame, so the clock falls behind.
    const std::int64_t expected[] = {1'000'000, 1'000'000, 1'001'000, 1'001'000, 1'001'000, 1'002'000};
    // From the reading at 50,000, frames fall at 50,400, 50,800 and 51,200; the third is 1,200 ms
    // on and adds 1,000. The spare 200 ms are dropped, so the next gain waits until 52,400, not
    // 52,000.
    for (std::int64_t want : expected) {
        frame(400);
        EXPECT_EQ(SystemData::serverTime, want);
    }
    // Thirty seconds in the background, then one frame: one second.
    frame(30'000);
    EXPECT_EQ(SystemData::serverTime, 1'003'000);
    // The other 29 seconds are not made up on later frames.
    frame(16);
    EXPECT_EQ(SystemData::serverTime, 1'003'000);

    // After a re-sign-in the timer readings stay, so the first frame with a clock again gains at once.
    ResetRegistry::relogin();
    frame(5'000);
    EXPECT_EQ(SystemData::serverTime, 0);
    SystemData::serverTime = 2'000'000;
    frame(16);
    EXPECT_EQ(SystemData::serverTime, 2'001'000);
}

TEST_F(SystemDataTest, DaysAreInTheDevicesTimeZone) {
    const char* oldTz = std::getenv("TZ");
    // The value is copied at once, since the pointer from getenv may not survive the setenv below.
    const std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    SystemData::serverTime = 1'700'352'000'000;  // 2023-11-19 00:00 UTC, a Sunday
    EXPECT_EQ(SystemData::getDaySystem(), 0);
    EXPECT_EQ(SystemData::getDateSystem(), 19);
    // The date calls also bring UserData::systemTime in line with serverTime, which was assigned
    // directly above.
    EXPECT_EQ(*UserData::systemTime, SystemData::serverTime);
    // An hour earlier it is still Saturday the 18th there, but Sunday in Tokyo.
    SystemData::serverTime -= 3'600'000;
    EXPECT_EQ(SystemData::getDaySystem(), 6);
    EXPECT_EQ(SystemData::getDateSystem(), 18);
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    // The same instant, 23:00 UTC on Saturday, is 08:00 on Sunday nine hours ahead.
    EXPECT_EQ(SystemData::getDaySystem(), 0);
    // An unset TZ and an empty one mean different things to the C library, so a variable that was
    // not there is removed rather than set to "".
    if (oldTz) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// No answer is given to the first request, yet the second still goes out.
TEST_F(SystemDataTest, KeepOnlineAndLogoutAreSentWithoutWaiting) {
    SystemData::keepOnline();
    ASSERT_EQ(http().requests().size(), 1u);
    EXPECT_EQ(pathOf(*http().last()), "user");
    EXPECT_EQ(lastParams()["action"], "online");
    SystemData::logout();
    ASSERT_EQ(http().requests().size(), 2u);
    EXPECT_EQ(lastParams()["action"], "logout");
}
