/*
 * Drives loading, playing by name, volume and stopping through the static SoundManager, first over
 * a silent SoundNull and then over the real mixer with the built sound files. The fixture installs
 * the SoundNull before the test body and keeps its own pointer to it, so a test can call the
 * manager and then look at what reached the store below. The manager's state is static and
 * outlives a test, which is why it is reset afterwards. Loading finishes inside poll(), so a test
 * has to poll before it plays a name or expects the callback.
 */
#include "manager/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/SoundNull.h"
#include "manager/Mp3Assets.h"
#include "manager/R.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        null = std::make_shared<engine::SoundNull>();
        SoundManager::install(null);
    }
    void TearDown() override { SoundManager::reset(); }

    std::shared_ptr<engine::SoundNull> null;
};

}  // namespace

TEST_F(SoundManagerTest, LoadsTheWholeSetThenCallsBackOnce) {
    int completed = 0;
    SoundManager::loadMp3([&] { ++completed; });
    EXPECT_EQ(completed, 0);  // loading completes on a later poll
    SoundManager::poll();
    // The second poll would catch a callback that fires again: the count must stay at 1.
    SoundManager::poll();
    EXPECT_EQ(completed, 1);
    for (std::string_view name : Mp3Assets::names()) EXPECT_TRUE(null->has(std::string(name))) << name;
    EXPECT_EQ(Mp3Assets::names().size(), 104u);
}

TEST_F(SoundManagerTest, LoadWithoutCallbackCallsNothing) {
    SoundManager::loadMp3();
    SoundManager::poll();
    EXPECT_TRUE(null->has("click"));
}

TEST_F(SoundManagerTest, PlaysByNameAndNamesWithoutSoundStaySilent) {
    SoundManager::loadMp3();
    SoundManager::poll();
    EXPECT_FALSE(SoundManager::playSound("death_tiger"));
    int silent = 0;
    for (const R::ArtName& s : R::soundNames()) {
        const auto ch = SoundManager::playSound(s.name);
        // A channel must come back exactly when the name is marked as having a sound; a silent
        // name gives an empty optional, not an error.
        EXPECT_EQ(ch.has_value(), s.hasArt) << s.name;
        if (!s.hasArt) ++silent;
        if (ch) SoundManager::stop(*ch);
    }
    EXPECT_EQ(silent, 25);

    const auto music = SoundManager::playSound(R::MP3_MAIN, 0, 999);
    ASSERT_TRUE(music);
    SoundManager::setVolume(*music, 0.3);
    EXPECT_EQ(null->volume(*music), 0.3);
    EXPECT_TRUE(SoundManager::playing(*music));
    // The music was the latest sound started, so it is the last entry of plays(); the third
    // argument must arrive there unchanged as the loop count.
    EXPECT_EQ(null->plays().back().loops, 999);
    SoundManager::stop(*music);
    EXPECT_FALSE(SoundManager::playing(*music));
}

TEST_F(SoundManagerTest, EverySoundNameWithArtIsInTheSet) {
    std::set<std::string_view> set(Mp3Assets::names().begin(), Mp3Assets::names().end());
    EXPECT_EQ(set.size(), 104u);  // no name twice
    // This works in both directions: a name with a sound must be in the set, and a name without
    // one must not be.
    for (const R::ArtName& s : R::soundNames()) EXPECT_EQ(set.count(s.name) == 1, s.hasArt) << s.name;
    for (std::string_view n : {"rewards", "lottery", "buy"}) EXPECT_EQ(set.count(n), 1u) << n;
}

// The built sounds on the SDL mixer with the dummy audio driver of the test environment.
TEST(SoundManagerMixer, BuiltSoundsPlayByNameOnTheDummyDriver) {
    SoundManager::reset();  // the mixer store, made on first use
    bool loaded = false;
    SoundManager::loadMp3([&] { loaded = true; });
    // The mixer may need several polls to load. The bound of 1000 turns a load that never ends
    // into a failure instead of a hang.
    for (int i = 0; i < 1000 && !loaded; ++i) SoundManager::poll();
    ASSERT_TRUE(loaded);
    for (std::string_view name : Mp3Assets::names())
        EXPECT_TRUE(std::filesystem::exists(Mp3Assets::path(name))) << name;

    const auto click = SoundManager::playSound(R::MP3_CLICK);
    // No channel for a name that has a sound is taken as a missing audio device. The reset has to
    // come first, because GTEST_SKIP returns from the test and no fixture cleans up here.
    if (!click) {
        SoundManager::reset();
        GTEST_SKIP() << "no audio device";
    }
    EXPECT_FALSE(SoundManager::playSound(R::MP3_DEATH_TIGER));
    const auto music = SoundManager::playSound(R::MP3_MAIN, 0, 999);
    ASSERT_TRUE(music);
    SoundManager::setVolume(*music, 0.3);
    // Polling must not end music that still has loops to play.
    for (int i = 0; i < 10; ++i) SoundManager::poll();
    EXPECT_TRUE(SoundManager::playing(*music));
    SoundManager::stop(*music);
    EXPECT_FALSE(SoundManager::playing(*music));
    const auto hit = SoundManager::playSound(R::MP3_HIT_SWORD, 50, 2);
    EXPECT_TRUE(hit);
    SoundManager::stopAll();
    SoundManager::reset();
}
