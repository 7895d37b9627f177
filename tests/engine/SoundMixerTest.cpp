#include "engine/SoundMixer.h"
#include "engine/SoundNull.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 44100;
// 44100 / 20 = 2205 frames.
constexpr int kHalf = kRate / 20;  // 50 ms of frames
// Both levels are non-zero so that heard can drop silence, and far enough apart that rounding by
// one cannot confuse them.
constexpr std::int16_t kFirst = 4000, kSecond = 12000;

// Writes the bytes in the host's order. WAV fields are little-endian, so the fixtures rely on a
// little-endian machine.
void put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

// Mono 16-bit: `first` frames at one level, then `second` frames at another, so the output shows
// where playback started.
void writeTwoLevelWav(const fs::path& path, int first, int second) {
    std::ofstream out(path, std::ios::binary);
    // Two bytes per mono sample: the tone file has 2 * 2205 frames, which is 8820 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(first + second) * 2;
    out.write("RIFF", 4);
    // The size counts everything after this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: PCM, one channel, frames per second, bytes per second, bytes
    // per frame, bits per sample.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int i = 0; i < first + second; ++i) put16(out, static_cast<std::uint16_t>(i < first ? kFirst : kSecond));
}

// Sets an environment variable for the length of a scope and puts the former state back, removing
// the variable if it was not set before. The name pointer is kept, not copied, so it must outlive
// the object; the tests pass literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied into a string at once, because the setenv that follows may invalidate the pointer
        // from getenv.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class SoundMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        writeTwoLevelWav(dir / "tone.wav", kHalf, kHalf);
        // SDL_mixer 2.6 seeks WAV music in whole seconds only, so the music fixture splits at 1 s.
        writeTwoLevelWav(dir / "track.wav", kRate, kHalf);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Left-channel samples of everything the disk driver mixed, leaving out silence. The mono to
    // stereo conversion may round a sample by one.
    std::vector<std::int16_t> heard() const {
        std::ifstream in(dir / "out.raw", std::ios::binary);
        std::vector<std::int16_t> out;
        // One stereo frame, left sample first; a cut-off frame at the end fails the read and is
        // ignored.
        std::int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
            if (frame[0] != 0) out.push_back(frame[0]);
        }
        return out;
    }

    void waitUntilDone(Sound& sound, SoundChannel ch) {
        // The deadline turns a sound that never ends into a failed expectation instead of a
        // hanging test.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (sound.playing(ch) && std::chrono::steady_clock::now() < deadline) {
            sound.poll();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_FALSE(sound.playing(ch));
    }

    fs::path dir;
};

}  // namespace

TEST_F(SoundMixerTest, EffectWithOffsetAndLoopCountOnDiskDriver) {
    // The variables must be set before the mixer is built, since SDL reads them when it opens the
    // audio device. A delay of 0 lets the disk driver write without waiting in real time.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "out.raw").string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    {
        SoundMixer sound;
        ASSERT_TRUE(sound.available());
        sound.add("tone", (dir / "tone.wav").string());
        std::vector<double> progress;
        int completed = 0;
        sound.load([&](double p) { progress.push_back(p); }, [&] { ++completed; });
        // Loading moves forward in poll, so the test polls until the completion callback has run,
        // with a bound of ten rounds.
        for (int i = 0; i < 10 && completed == 0; ++i) sound.poll();
        ASSERT_EQ(completed, 1);
        EXPECT_EQ(progress.back(), 1.0);

        EXPECT_FALSE(sound.play("death_tiger"));  // unknown name: silent, no channel
        EXPECT_FALSE(sound.play("tone", 5000));   // starts past the end

        const auto ch = sound.play("tone", 50, 3);  // from the second half, three times
        ASSERT_TRUE(ch);
        waitUntilDone(sound, *ch);
        sound.stop(*ch);  // ended: harmless
    }
    // The inner scope has destroyed the mixer by now, so the device is closed and the output file
    // is complete before it is read.
    const auto samples = heard();
    // An offset of 50 ms skips the 2205 frames of the first level on each of the three passes,
    // leaving 3 * 2205 = 6615 samples, all at the second level. Were the offset used on the first
    // pass alone, the first level would show up too.
    EXPECT_EQ(samples.size(), static_cast<size_t>(3 * kHalf));
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s - kSecond) <= 1; }));
}

TEST_F(SoundMixerTest, MusicRepeatsFromTheOffset) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "out.raw").string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    {
        SoundMixer sound;
        ASSERT_TRUE(sound.available());
        sound.add("main", (dir / "track.wav").string(), SoundKind::Music);
        // 1000 ms is 44100 frames, exactly the first part of the track, so two passes give 2 *
        // 2205 = 4410 samples of the second level.
        const auto ch = sound.play("main", 1000, 2);  // loaded on demand
        ASSERT_TRUE(ch);
        EXPECT_EQ(ch->index, SoundChannel::kMusic);
        waitUntilDone(sound, *ch);
    }
    const auto samples = heard();
    EXPECT_EQ(samples.size(), static_cast<size_t>(2 * kHalf));
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s - kSecond) <= 1; }));
}

TEST_F(SoundMixerTest, EndlessLoopStopsAndVolumeApplies) {
    SoundMixer sound;  // dummy driver from the test environment
    if (!sound.available()) GTEST_SKIP() << "no audio driver";
    sound.add("tone", (dir / "tone.wav").string());
    // A loop count of -1 repeats without end, so the sound is still playing at the next check
    // however slow the machine is.
    const auto ch = sound.play("tone", 0, -1, 0.3);
    ASSERT_TRUE(ch);
    EXPECT_TRUE(sound.playing(*ch));
    sound.setVolume(*ch, 0.5);
    sound.stop(*ch);
    EXPECT_FALSE(sound.playing(*ch));
    // A later sound on the same mixer channel is not touched by the old handle.
    const auto next = sound.play("tone", 0, -1);
    ASSERT_TRUE(next);
    sound.stop(*ch);
    EXPECT_TRUE(sound.playing(*next));
    sound.stopAll();
    EXPECT_FALSE(sound.playing(*next));
}

TEST_F(SoundMixerTest, NoAudioDeviceRunsSilent) {
    // SDL cannot open a driver of this name, which stands for a machine without sound.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    SoundMixer sound;
    EXPECT_FALSE(sound.available());
    sound.add("tone", (dir / "tone.wav").string());
    sound.add("missing", (dir / "missing.ogg").string());
    bool completed = false;
    // Loading must still complete without a device and with a missing file, or a caller waiting
    // for it would never go on. The progress callback may be null.
    sound.load(nullptr, [&] { completed = true; });
    sound.poll();
    EXPECT_TRUE(completed);
    EXPECT_EQ(sound.progress(), 1.0);
    EXPECT_FALSE(sound.play("tone"));
}

TEST(SoundNull, RecordsPlaysAndLoadsOnPoll) {
    SoundNull sound;
    sound.add("click", "click.ogg");
    sound.add("main", "main.ogg", SoundKind::Music);
    bool completed = false;
    sound.load(nullptr, [&] { completed = true; });
    EXPECT_FALSE(completed);
    sound.poll();
    EXPECT_TRUE(completed);

    EXPECT_FALSE(sound.play("death_tiger"));
    const auto music = sound.play("main", 0, 999);
    ASSERT_TRUE(music);
    sound.setVolume(*music, 0.3);
    EXPECT_EQ(sound.volume(*music), 0.3);
    const auto other = sound.play("main");
    // Starting the second music has ended the first, so its handle no longer counts as playing.
    EXPECT_FALSE(sound.playing(*music));  // one music at a time
    EXPECT_TRUE(sound.playing(*other));
    // The refused play of the unknown name is not recorded; the two music plays are.
    ASSERT_EQ(sound.plays().size(), 2u);
    EXPECT_EQ(sound.plays()[0].loops, 999);
}
