// The my-arenas window on the scripted transport: the list loads the arenas, then the teams, and
// draws from its cache on later visits; the refresh; the page and offset kept across visits and
// cleared at a new sign-in; the time column; the row taps; the creation level gate.

#include <gtest/gtest.h>

#include <limits>

#include "support/ArenaTestEnv.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/arena/ChallengeMy.h"
#include "ui/screens/homescreen/arena/ChallengeMyScroll.h"
#include "ui/screens/homescreen/drawItem/MyChallengListItem.h"
#include "utils/ResetRegistry.h"
#include "utils/StringUtil.h"

namespace {

using engine::Json;

// Used both for the rows and for the server clock, so the age of the rows stays one hour whatever
// the date is.
constexpr const char* kCreated = "2023-11-14 10:00:00";

// Drives the window through its two loads, first the arenas and then the teams. The request counts
// and the list's shown and built states tell whether a visit fetched, drew from the cache or only
// showed the cue.
class ChallengeMyTest : public testing_support::ArenaTestEnv {
protected:
    void SetUp() override {
        ArenaTestEnv::SetUp();
        // An hour after the arenas of the answers were made, in whatever zone the test runs.
        SystemData::serverTime = static_cast<std::int64_t>(Misc::formatDate(kCreated)) + kHour;
    }
    // Ids run upwards from firstId: rows(1, 5) is a single arena with id 5. A count of 0 gives an
    // empty but successful answer.
    static std::string rows(int count, int firstId = 1) {
        Json item = Json::array();
        for (int i = 0; i < count; ++i)
            item.push_back(Json{{"id", firstId + i}, {"user_id", kMe}, {"level_type", "white"}, {"title", "我"},
                                {"gold", 100000}, {"pay", 20000}, {"time", 24}, {"created", kCreated}, {"total", 0}});
        return engine::toJsonText(Json{{"ret", 0}, {"item", item}});
    }
    std::shared_ptr<ChallengeMy> enter() { return open<ChallengeMy>(R::STATE_MYCHALLENGE); }
    // The arenas answered with `count` rows, then the teams.
    void load(int count) {
        // The order matters: the teams are requested only once the arenas have been answered.
        answer("challenge_my", rows(count));
        answer("get_challenge", R"({"ret":0,"item":[{"white":""}]})");
        seconds(0.5);
    }
    // Fetched anew from the current window at each call, because a visit may build a new window.
    // It is null while another window is open.
    std::shared_ptr<ChallengeMyScroll> list() {
        auto w = std::dynamic_pointer_cast<ChallengeMy>(home()->currentWindow);
        return w ? w->list : nullptr;
    }
};

TEST_F(ChallengeMyTest, AnEmptyListShowsItsCueAndARefreshThatFindsArenasBuildsIt) {
    enter();
    load(0);
    EXPECT_TRUE(list()->shown());
    // shown and built are separate: an empty answer counts as shown, but no list is built for it,
    // only the cue.
    EXPECT_FALSE(list()->built());
    EXPECT_TRUE(showsKey("我的擂台为空"));

    tap(std::string(R::UI_REFURBISH));
    EXPECT_TRUE(MainData::isTimeDelayed);
    // A second press while the first is under way sends nothing more.
    tap(std::string(R::UI_REFURBISH));
    // Two requests in all: the first load and one refresh. The second press is swallowed by the
    // latch.
    EXPECT_EQ(sent("challenge_my").size(), 2u);
    answer("challenge_my", rows(2));
    seconds(0.5);
    // The refresh has to build a list where there was none and take the cue away, not just refill
    // existing rows.
    EXPECT_TRUE(list()->built());
    EXPECT_FALSE(showsKey("我的擂台为空"));
    EXPECT_TRUE(stage().find("bg_1") && stage().find("bg_2"));
    EXPECT_FALSE(MainData::isTimeDelayed);
    // The teams were loaded once.
    EXPECT_EQ(sent("get_challenge").size(), 1u);
}

TEST_F(ChallengeMyTest, LaterVisitsDrawFromTheCacheAtThePageAndOffsetLeft) {
    enter();
    // More rows than one page holds, so that arena 21 lies on the second page and the place has
    // something to remember.
    load(25);
    ASSERT_TRUE(list()->built());
    // A sideways swipe turns to the second page.
    stage().press({500, 500});
    // The pointer goes 150 to the left with a drift of only 2 downwards, in several moves, so the
    // gesture counts as sideways and not as scrolling.
    for (float x : {470.f, 430.f, 390.f, 350.f}) stage().move({x, 502});
    stage().release({350, 502});
    seconds(1);
    // Pages count from 0, so 1 is the second.
    ASSERT_EQ(list()->currentPage, 1);

    tap("bg_21");
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGINFO);
    ASSERT_TRUE(ChallengeData::currentChalleng);
    EXPECT_EQ(ChallengeData::currentChalleng->id, 21);
    // The place is looked up a little after the window has changed, when the old list has been
    // left and has stored its page.
    frames(2);
    EXPECT_EQ(ChallengeMyScroll::keepCurrentPanel, 1);

    MainData::setWStatus(R::STATE_MYCHALLENGE);
    frames(3);
    // The counts stay at one for both requests, so the list and its page come back without the
    // server.
    EXPECT_EQ(sent("challenge_my").size(), 1u);
    EXPECT_EQ(sent("get_challenge").size(), 1u);
    EXPECT_TRUE(list()->built());
    EXPECT_EQ(list()->currentPage, 1);

    // A new sign-in forgets the place.
    ResetRegistry::relogin();
    EXPECT_EQ(ChallengeMyScroll::keepCurrentPanel, 0);
    EXPECT_EQ(ChallengeMyScroll::keepPrevY, 0);
}

TEST_F(ChallengeMyTest, RowTapsWaitWhileARefreshIsUnderWay) {
    enter();
    load(2);
    tap(std::string(R::UI_REFURBISH));
    // The rows are still on the stage during a refresh, but their data is about to be replaced, so
    // a tap must not open the details.
    tap("bg_1");
    EXPECT_EQ(MainData::wStatus(), R::STATE_MYCHALLENGE);
    answer("challenge_my", rows(1, 5));
    seconds(0.5);
    // The answer replaces the rows instead of adding to them, and row taps work again afterwards.
    EXPECT_FALSE(stage().find("bg_1"));
    tap("bg_5");
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGINFO);
}

TEST_F(ChallengeMyTest, TheTimeColumnShowsTheWholeDurationOrTheRedEnd) {
    // These arenas are given by their age and not by kCreated, so the clock of SetUp is replaced.
    SystemData::serverTime = kNow;
    // The column shows the full duration, not what is left: with one hour to go it still reads 24
    // hours. At exactly 24 of 24 hours the arena already counts as over.
    const struct {
        const char* name;
        double hoursAgo;
        int hours;
        bool over;
    } cases[] = {{"fresh", 0.01, 24, false}, {"one hour left", 23, 24, false}, {"just over", 24, 24, true},
                 {"long over", 100, 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = arena(1, "white", c.hoursAgo, c.hours);
        MyChallengListItem row;
        // The row is drawn alone, without a list. std::any gives its content back only under the
        // exact type, so the record must hold the shared pointer itself, as it does here.
        row.drawSelf(ListRecord{"1", std::any(a)});
        ASSERT_TRUE(row.time());
        if (c.over) {
            EXPECT_EQ(row.time()->text(), LangManager::lang("challenge_time_out"));
            EXPECT_EQ(row.time()->colour(), 0xFF0000u);
        } else {
            EXPECT_EQ(row.time()->text(), LangManager::lang("challenge_time") +
                                              StringUtil::replace(LangManager::lang("hour_text"), "{time}",
                                                                  std::to_string(c.hours)));
            EXPECT_EQ(row.time()->colour(), 0xD8CF54u);
        }
    }
    // A creation date that could not be read counts as over.
    auto unread = arena(2, "white");
    // Any comparison with NaN is false, so this check passes only if timeLeft turns an unreadable
    // date into a real number of zero or less.
    unread->createTime = std::numeric_limits<double>::quiet_NaN();
    EXPECT_LE(MyChallengListItem::timeLeft(*unread), 0);
}

TEST_F(ChallengeMyTest, CreatingNeedsTheServersLevel) {
    // 29 is one level short and 30 is enough, so the two halves of the test pin the limit from
    // both sides.
    UserData::userInfo.setLevel(29);
    enter();
    load(0);
    tap(std::string(R::PAGE_PUTARENA));
    EXPECT_TRUE(shows("30级才能创建擂台"));
    EXPECT_EQ(MainData::wStatus(), R::STATE_MYCHALLENGE);
    // The refusal must not keep the latch, since the same button is pressed again below in the
    // same window.
    EXPECT_FALSE(MainData::isTimeDelayed);

    UserData::userInfo.setLevel(30);
    tap(std::string(R::PAGE_PUTARENA));
    EXPECT_EQ(MainData::wStatus(), R::STATE_CHALLENGESET);
}

TEST_F(ChallengeMyTest, Screenshot) {
    enter();
    // The clock stands at 11:00 on the 14th. The first arena is one hour into its 24, while the
    // second is 25 hours old with a duration of 12, so the picture has a running and a finished
    // row.
    answer("challenge_my", engine::toJsonText(Json{
                               {"ret", 0},
                               {"item", Json::array({Json{{"id", 1}, {"level_type", "white"}, {"title", "测试玩家"},
                                                          {"gold", 300000}, {"pay", 60000}, {"time", 24},
                                                          {"created", kCreated}, {"total", 2}},
                                                     Json{{"id", 2}, {"level_type", "blue"}, {"title", "测试玩家"},
                                                          {"gold", 100000}, {"pay", 20000}, {"time", 12},
                                                          {"created", "2023-11-13 10:00:00"}, {"total", 0}}})}}));
    answer("get_challenge", R"({"ret":0,"item":[{"white":""}]})");
    seconds(1);
    screenshot("arena_my_arenas.png");
}

}  // namespace

namespace {

TEST_F(ChallengeMyTest, TheTabsAndBackLeadToTheirWindows) {
    const struct {
        std::string_view button;
        int state;
    } cases[] = {{R::UI_BUTTION_BACK, R::WINDOW_STATUS_HOME},{R::PAGE_CHALLENGELIST, R::STATE_CHALLENGELIST},
                 {R::PAGE_CHALLENGFORMATION, R::STATE_CHALLENGESETFORMATION}};
    // Loaded once: a request still open would put its wait dialog over the window.
    enter();
    load(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each tap leaves the window, so it is opened again for every case. The cached arenas and
        // teams mean that no request has to be answered here.
        enter();
        tap(std::string(c.button));
        EXPECT_EQ(MainData::wStatus(), c.state);
    }
}

}  // namespace
