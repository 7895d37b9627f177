/*
 * Checks what the game keeps up to date by itself while frames run: energy, the server clock, the
 * mail poll and the background music. Most of it depends on elapsed time, which the tests move
 * either smoothly with runSeconds or in one jump followed by a single frame with gapThenFrame. The
 * jump shows how much is caught up after a pause: energy gains every whole period, the server
 * clock a single second. For music, the tests change the screen status or a switch, run a few
 * frames and compare the list of started tracks with the channel held in MainData.
 */
#include "Game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MainData.h"
#include "data/SystemData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"

using testing_support::GameHarness;

namespace {

class GameRefreshTest : public ::testing::Test {
protected:
    // The helper has to return void, because a failing ASSERT_TRUE leaves the function with a
    // plain return. That return ends the helper and not the test calling it.
    void startAt(GameHarness& h, int state) { ASSERT_TRUE(testing_support::showScreen(h, state)); }
    // Time passes without a frame (the application was paused), then one frame runs.
    static void gapThenFrame(GameHarness& h, std::int64_t ms) {
        h.stage().clock().advance(ms);
        h.runFrames(1);
    }
    // The same, the gap counted from the energy's reference time.
    static void energyGapThenFrame(GameHarness& h, std::int64_t ms) {
        // Time that has passed since the last energy update is subtracted from the jump. If 400 ms
        // have gone by and 300,000 are wanted, the clock moves by 299,600, so the gap does not
        // grow by the frames already run.
        gapThenFrame(h, ms - (h.app().clock().nowMs() - h.game()->updataEnergyTime));
    }
    // Milliseconds for one point of energy, which is five minutes.
    static constexpr std::int64_t kPeriod = 300'000;
};

struct Play {
    std::string name;
    int startMs;
    int loops;
};

// The list is a history of started tracks: stopping one does not shorten it. A rise in its length
// therefore means that a track was started, and whether it still sounds has to be asked through
// its channel.
std::vector<Play> plays(GameHarness& h) {
    std::vector<Play> list;
    for (const auto& p : h.sound().plays()) list.push_back({p.name, p.startMs, p.loops});
    return list;
}

}  // namespace

TEST_F(GameRefreshTest, EnergyGainsOneAPeriodUpToTheFixedCap) {
    struct Case {
        int energy;
        std::int64_t gapMs;
        int after;
    };
    // Only whole periods count, so three periods and 299 s give 3 points. From 118 the same three
    // periods would give 121 and are cut to 120. The rows just short of a period leave one second
    // spare for the time the frame itself takes.
    const Case cases[] = {
        {118, 3 * kPeriod, 120},      // not 121
        {100, 3 * kPeriod + 299'000, 103},
        {100, kPeriod - 1'000, 100},
        {120, 5 * kPeriod, 120},
        {125, 5 * kPeriod, 125},      // above the cap it stays where it is
        {0, 2 * kPeriod, 2},
    };
    for (const auto& c : cases) {
        GameHarness h;
        startAt(h, R::STATE_SCREEN_HOME);
        // The account's own maximum plays no part.
        UserData::userInfo.eneygy_max = 200;
        UserData::userInfo.setEnergy(c.energy);
        h.runFrames(1);
        energyGapThenFrame(h, c.gapMs);
        EXPECT_EQ(UserData::userInfo.energy(), c.after) << c.energy << " " << c.gapMs;
    }
}

// After 500 s one point is gained and counting starts again at that frame. If the 200 s were kept,
// the next 150 s would make 350 s and already give a point; instead, it takes both steps of 150 s.
TEST_F(GameRefreshTest, EnergyCountsFromItsLastGainAndLosesThePartPeriod) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    UserData::userInfo.setEnergy(50);
    h.runFrames(1);
    energyGapThenFrame(h, kPeriod + 200'000);
    EXPECT_EQ(UserData::userInfo.energy(), 51);
    // The 200 s beyond the period are not carried over.
    gapThenFrame(h, 150'000);
    EXPECT_EQ(UserData::userInfo.energy(), 51);
    gapThenFrame(h, 150'000);
    EXPECT_EQ(UserData::userInfo.energy(), 52);
}

TEST_F(GameRefreshTest, NothingIsRefreshedWithoutAScreenStateButEnergyCatchesUp) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    SystemData::serverTime = 1'000'000;
    UserData::userInfo.setEnergy(110);
    h.runFrames(1);
    // Read after a frame, since that frame may itself have added a second to the clock.
    const auto clock = SystemData::serverTime;
    // Without a screen state the energy's reference time is left alone as well. The four periods
    // are therefore still owed when the home state returns, and 110 becomes 114 in a single frame.
    MainData::gStatus = -1;
    gapThenFrame(h, 4 * kPeriod);
    h.runFrames(60);
    EXPECT_EQ(UserData::userInfo.energy(), 110);
    EXPECT_EQ(SystemData::serverTime, clock);
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(1);
    EXPECT_EQ(UserData::userInfo.energy(), 114);
    // The server clock gains one second however long the pause was.
    EXPECT_EQ(SystemData::serverTime, clock + 1000);
}

TEST_F(GameRefreshTest, TheServerClockGainsASecondOnEachFrameASecondAfterItsLastGain) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    // Unknown (0): it stands still.
    h.runSeconds(3);
    EXPECT_EQ(SystemData::serverTime, 0);

    SystemData::serverTime = 1'700'000'000'000;
    h.runFrames(1);
    // The first frame may add a second that was already due, so the starting value is taken after
    // it.
    const auto start = SystemData::serverTime;
    h.runSeconds(10);
    EXPECT_EQ(SystemData::serverTime, start + 10'000);
    // A jump of seven seconds with one frame adds one second: 10,000 + 1,000 = 11,000 ms since the
    // start.
    gapThenFrame(h, 7'000);
    EXPECT_EQ(SystemData::serverTime, start + 11'000);
}

TEST_F(GameRefreshTest, TheMailPollKeepsItsPeriodOnlyWhileSignedIn) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    Game& game = *h.game();
    h.runFrames(5);
    EXPECT_EQ(game.updataEmailTimeOld, 0);

    game.isLogin = true;
    h.runFrames(1);
    const auto start = game.updataEmailTime;
    EXPECT_EQ(game.updataEmailTimeOld, h.app().clock().nowMs());
    // The poll period is 900 s. After 899 s the time of the last poll must be unchanged, and the
    // next second completes the period and moves it to the current time.
    gapThenFrame(h, 899'000);
    EXPECT_EQ(game.updataEmailTime, start);
    gapThenFrame(h, 1'000);
    EXPECT_EQ(game.updataEmailTime, h.app().clock().nowMs());
}

TEST_F(GameRefreshTest, MusicFollowsTheScreen) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_LOGIN);
    h.runFrames(1);
    ASSERT_EQ(plays(h).size(), 1u);
    EXPECT_EQ(plays(h)[0].name, "start");
    EXPECT_EQ(plays(h)[0].startMs, 0);
    EXPECT_EQ(plays(h)[0].loops, 999);
    ASSERT_TRUE(MainData::backGroundMp3);
    const auto signIn = *MainData::backGroundMp3;
    EXPECT_EQ(h.sound().volume(signIn), 0.3);

    // The loading screen keeps the sign-in track; the home screen starts its own from the beginning.
    MainData::gStatus = R::STATE_SCREEN_LOAD;
    h.runFrames(3);
    EXPECT_EQ(plays(h).size(), 1u);
    EXPECT_TRUE(h.sound().playing(signIn));
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(2);
    EXPECT_FALSE(h.sound().playing(signIn));
    ASSERT_EQ(plays(h).size(), 2u);
    EXPECT_EQ(plays(h)[1].name, "main");
    EXPECT_EQ(plays(h)[1].startMs, 0);

    struct Case {
        int state;
        const char* track;
    };
    // The rows run one after another in the same game, so their order matters. PVP follows the
    // battle and the test screen follows the welcome screen with the same track name, and yet each
    // change must start the track anew.
    const Case cases[] = {{R::STATE_SCREEN_BATTLE, "battle"}, {R::STATE_SCREEN_PVP, "battle"},
                          {R::STATE_SCREEN_WELCOME, "main"},  {R::STATE_SCREEN_TESTFX, "main"},
                          {R::STATE_SCREEN_LOGIN, "start"}};
    for (const auto& c : cases) {
        const auto before = plays(h).size();
        MainData::gStatus = c.state;
        h.runFrames(3);
        // Exactly one start over three frames: the change of state starts the track, and the
        // frames after it leave it running.
        ASSERT_EQ(plays(h).size(), before + 1) << c.state;
        EXPECT_EQ(plays(h).back().name, c.track) << c.state;
        EXPECT_TRUE(h.sound().playing(*MainData::backGroundMp3)) << c.state;
    }
}

TEST_F(GameRefreshTest, WithTheEffectsSwitchOffTheSignInIsSilentAndTheHomeScreenPlays) {
    GameHarness h;
    // Set before the first screen appears, because the sign-in track would otherwise start with it
    // and the list of plays could no longer be empty.
    UserData::warMusic = false;
    startAt(h, R::STATE_SCREEN_LOGIN);
    h.runFrames(10);
    EXPECT_TRUE(plays(h).empty());
    EXPECT_FALSE(MainData::backGroundMp3);
    MainData::gStatus = R::STATE_SCREEN_HOME;
    h.runFrames(2);
    ASSERT_FALSE(plays(h).empty());
    for (const auto& p : plays(h)) EXPECT_EQ(p.name, "main");
    ASSERT_TRUE(MainData::backGroundMp3);
    EXPECT_TRUE(h.sound().playing(*MainData::backGroundMp3));
}

TEST_F(GameRefreshTest, TheMusicSwitchAndTheApplicationsFocusStopAndRestartTheTrack) {
    GameHarness h;
    startAt(h, R::STATE_SCREEN_HOME);
    h.runFrames(1);
    ASSERT_TRUE(MainData::backGroundMp3);
    // The channel is copied because MainData gives up its value when the music stops; the copy is
    // needed to ask whether the old track has really fallen silent.
    auto channel = *MainData::backGroundMp3;

    h.app().onDeactivate.emit();
    h.runFrames(2);
    EXPECT_FALSE(h.sound().playing(channel));
    EXPECT_FALSE(MainData::backGroundMp3);
    h.app().onActivate.emit();
    h.runFrames(1);
    ASSERT_TRUE(MainData::backGroundMp3);
    // Coming back does not resume the old channel. The track starts from the beginning on a new
    // one.
    EXPECT_NE(*MainData::backGroundMp3, channel);
    EXPECT_EQ(plays(h).back().name, "main");
    EXPECT_EQ(plays(h).back().startMs, 0);
    channel = *MainData::backGroundMp3;

    const auto before = plays(h).size();
    UserData::bgMusic = false;
    h.runFrames(5);
    EXPECT_FALSE(h.sound().playing(channel));
    EXPECT_EQ(plays(h).size(), before);
    UserData::bgMusic = true;
    h.runFrames(1);
    EXPECT_EQ(plays(h).size(), before + 1);

    // Stopped from outside (the end of a replayed fight): the next frame starts the track anew.
    h.game()->stopBlackgroundMusic();
    EXPECT_FALSE(MainData::backGroundMp3);
    h.runFrames(1);
    // One start came from turning the switch on again and the second from the frame after the
    // outside stop.
    EXPECT_EQ(plays(h).size(), before + 2);
    EXPECT_EQ(plays(h).back().name, "main");
}
