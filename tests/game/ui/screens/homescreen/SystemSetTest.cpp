/*
 * Taps the two switches of the options window in a running game: btn1 for the background tune,
 * btn2 for clicks and battle effects. A tap is followed into the UserData flag, the mark, the
 * saved settings and the harness's record of played sounds. start() must come first, since it
 * makes the harness the other helpers read; openOptions() then brings the window up over the home
 * screen. Flags, marks and settings are checked right after the tap, the tune after a frame has
 * run.
 */
#include "ui/screens/homescreen/SystemSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Game.h"
#include "data/MainData.h"
#include "data/UserData.h"
#include "engine/Image.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/GameHarness.h"
#include "support/GameProbe.h"
#include "ui/Misc.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace {

using testing_support::GameHarness;

class SystemSetTest : public ::testing::Test {
protected:
    void start(GameHarness::Options options = {}) {
        h = std::make_unique<GameHarness>(std::move(options));
        // Every request answered at once, so that no wait dialog covers the window.
        h->http()->setResponder([](const engine::HttpFakeClient::Request&) {
            return std::optional(engine::HttpFakeClient::answer(R"({"ret":0})"));
        });
        // A failed assertion here leaves start() but not the calling test, which goes on without a
        // home screen.
        ASSERT_TRUE(testing_support::showScreen(*h, R::STATE_SCREEN_HOME));
        h->runFrames(2);
    }
    // Gives null when the current screen is not the home screen or its window is not a SystemSet.
    // The two frames let the screen follow the new state.
    std::shared_ptr<SystemSet> openOptions() {
        MainData::setWStatus(R::WINDOW_STATUS_SYSTEMSET);
        h->runFrames(2);
        auto home = std::dynamic_pointer_cast<HomeScreen>(h->currentScreen());
        return home ? std::dynamic_pointer_cast<SystemSet>(home->currentWindow) : nullptr;
    }
    // What the settings file holds for the two switches.
    std::pair<std::string, std::string> saved() const {
        const auto music = UserConfigManager::getMusicInfo();
        return music ? std::pair{music->backmusic, music->actionmusic} : std::pair<std::string, std::string>{};
    }
    std::filesystem::path settingsFile() const { return h->fileFolder() / "private" / "quendal" / "config"; }
    // A file that cannot be opened gives an empty text, not an error. The path comes from the
    // harness, so h must still exist.
    std::string fileText() const {
        std::ifstream in(settingsFile(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Counts over the whole record, so tests compare a count taken before with one taken after.
    size_t plays(std::string_view name) const {
        size_t n = 0;
        for (const auto& p : h->sound().plays()) n += p.name == name;
        return n;
    }

    // A pointer, so that a test can end one game with reset() and start another.
    std::unique_ptr<GameHarness> h;
};

}  // namespace

TEST_F(SystemSetTest, TheMarksShowTheSwitchesAsTheyAre) {
    start();
    for (auto [music, sound] : {std::pair{true, true}, std::pair{false, true}, std::pair{true, false},
                                std::pair{false, false}}) {
        UserData::bgMusic = music;
        UserData::warMusic = sound;
        // From the second pair on, the options window is still up. Going by way of the help window
        // makes the next openOptions() a change of state, after the flags were set.
        MainData::setWStatus(R::WINDOW_STATUS_HELP);
        h->runFrames(2);
        auto window = openOptions();
        ASSERT_TRUE(window && window->musicMark && window->soundMark);
        EXPECT_EQ(window->musicMark->visible(), music);
        EXPECT_EQ(window->soundMark->visible(), sound);
        // A mark that took touches could swallow a tap meant for its switch.
        EXPECT_FALSE(window->musicMark->touchable());
        // The second box stands 220 points right of the first.
        EXPECT_FLOAT_EQ(window->soundMark->x() - window->musicMark->x(), 220);
    }
}

TEST_F(SystemSetTest, BackgroundMusicStopsAtOnceAndStartsAgainFromTheBeginning) {
    start();
    ASSERT_TRUE(MainData::backGroundMp3);
    // Copied, because MainData::backGroundMp3 is empty once the tune stops and the old value is
    // still needed to ask about it.
    const auto tune = *MainData::backGroundMp3;
    ASSERT_TRUE(h->sound().playing(tune));
    auto window = openOptions();
    ASSERT_TRUE(window);

    ASSERT_TRUE(h->tapOn("btn1"));
    EXPECT_FALSE(UserData::bgMusic);
    EXPECT_FALSE(window->musicMark->visible());
    EXPECT_EQ(saved(), (std::pair<std::string, std::string>{"0", "1"}));
    // saved() goes through the manager; the raw text shows that the change reached the file.
    EXPECT_NE(fileText().find("<backmusic>0</backmusic>"), std::string::npos) << fileText();
    h->runFrames(1);
    EXPECT_FALSE(h->sound().playing(tune));
    EXPECT_FALSE(MainData::backGroundMp3);
    // The other sounds still play.
    EXPECT_TRUE(Misc::playSound(R::MP3_CLICK));

    // The tune has already played since the start, so the test looks for exactly one play more.
    const size_t before = plays(R::MP3_MAIN);
    ASSERT_TRUE(h->tapOn("btn1"));
    EXPECT_TRUE(UserData::bgMusic);
    EXPECT_TRUE(window->musicMark->visible());
    EXPECT_EQ(saved(), (std::pair<std::string, std::string>{"1", "1"}));
    h->runFrames(1);
    ASSERT_EQ(plays(R::MP3_MAIN), before + 1);
    EXPECT_EQ(h->sound().plays().back().startMs, 0);
    ASSERT_TRUE(MainData::backGroundMp3);
    EXPECT_TRUE(h->sound().playing(*MainData::backGroundMp3));
}

TEST_F(SystemSetTest, BattleSoundSilencesClicksAndEffectsButNotTheTune) {
    start();
    auto window = openOptions();
    ASSERT_TRUE(window);
    ASSERT_TRUE(h->tapOn("btn2"));
    EXPECT_FALSE(UserData::warMusic);
    EXPECT_FALSE(window->soundMark->visible());
    EXPECT_TRUE(UserData::bgMusic);
    EXPECT_EQ(saved(), (std::pair<std::string, std::string>{"1", "0"}));

    h->runFrames(2);
    ASSERT_TRUE(MainData::backGroundMp3);
    EXPECT_TRUE(h->sound().playing(*MainData::backGroundMp3));
    EXPECT_FALSE(Misc::playSound(R::MP3_CLICK));
    EXPECT_FALSE(Misc::playSound("hit"));
    // The battle tune goes with the music switch, which is still on, so it plays while "hit" is
    // refused.
    EXPECT_TRUE(Misc::playSound(R::MP3_BATTLE));
    // A tap on a switch is a button click: now silent.
    const size_t clicks = plays(R::MP3_CLICK);
    // Two taps turn the music off and on again, so the saved pair ends as it was.
    ASSERT_TRUE(h->tapOn("btn1"));
    ASSERT_TRUE(h->tapOn("btn1"));
    EXPECT_EQ(plays(R::MP3_CLICK), clicks);
    EXPECT_EQ(saved(), (std::pair<std::string, std::string>{"1", "0"}));

    ASSERT_TRUE(h->tapOn("btn2"));
    EXPECT_TRUE(UserData::warMusic);
    EXPECT_EQ(saved(), (std::pair<std::string, std::string>{"1", "1"}));
    ASSERT_TRUE(h->tapOn("btn1"));
    // Two taps since the last count but one click more: btn2 was tapped while the effects were
    // still off.
    EXPECT_EQ(plays(R::MP3_CLICK), clicks + 1);
}

TEST_F(SystemSetTest, TheSwitchesHoldAtTheNextStart) {
    start();
    openOptions();
    ASSERT_TRUE(h->tapOn("btn1"));
    ASSERT_TRUE(h->tapOn("btn2"));
    // Must be read before the reset, as the path depends on the harness.
    const std::string kept = fileText();
    h.reset();
    // The flags are static and outlive the first game. Set to true, they can turn false only if
    // the next start reads the file.
    UserData::bgMusic = true;
    UserData::warMusic = true;

    // Held back from starting, so that the settings file is in place before the game looks for it.
    GameHarness next(GameHarness::Options().withoutStart());
    std::filesystem::create_directories(next.fileFolder() / "private" / "quendal");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // start().
    std::ofstream(next.fileFolder() / "private" / "quendal" / "config", std::ios::binary) << kept;
    next.start();
    EXPECT_FALSE(UserData::bgMusic);
    EXPECT_FALSE(UserData::warMusic);
}

TEST_F(SystemSetTest, TheWebBuildSwitchesWithoutASettingsFile) {
    start(GameHarness::Options().set("Platform", "web"));
    openOptions();
    ASSERT_TRUE(h->tapOn("btn1"));
    EXPECT_FALSE(UserData::bgMusic);
    // The flag changes all the same; just the file is missing, at the path the other tests read.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(SystemSetTest, BackLeadsToTheMoreMenu) {
    start();
    openOptions();
    ASSERT_TRUE(h->tapOn(std::string(R::UI_BUTTION_BACK)));
    // At once: the old window takes no more taps.
    EXPECT_EQ(MainData::wStatus(), R::WINDOW_STATUS_HELP);
    h->runSeconds(0.2);
}
