/*
 * Plays named sounds through SDL_mixer: effects on a fixed set of channels and one streamed music.
 * Names are registered first, then loaded in small steps by poll() or on demand by play(). Each
 * started sound gets a fresh generation number, which stop, setVolume and playing compare so that
 * an old handle cannot touch a channel's next sound. poll() has to run regularly, since it drives
 * both loading and the repeats of music that starts at an offset.
 */
#include "engine/SoundMixer.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

namespace engine {

namespace {

constexpr int kChannels = 32;
// Loading work per poll, so a frame keeps its pace while the store fills.
constexpr auto kLoadBudget = std::chrono::milliseconds(8);

// Clamps to 0..1 and scales to SDL_mixer's 0..128, rounding to the nearest step: 0.3 gives 38.4,
// so 38.
int mixVolume(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }

}  // namespace

// Owns the chunks, the music and the offset views. Views point into the samples of a chunk in
// sounds, so they must be freed, and no channel may play them, before that chunk goes.
struct SoundMixer::Impl {
    struct Entry {
        std::string path;
        SoundKind kind = SoundKind::Effect;
        bool loaded = false;  // tried, whether or not it worked
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };

    bool audioInit = false;
    bool open = false;
    int frequency = 0;
    int frameBytes = 0;
    std::map<std::string, Entry> sounds;
    // Chunks that start part-way into a sound: views into the whole chunk's samples.
    std::map<std::pair<std::string, Uint32>, Mix_Chunk*> offsetChunks;
    // The generation last started on each channel. Numbering starts at 1, so 0 marks a channel not
    // used yet.
    std::uint32_t generations[kChannels] = {};
    std::uint32_t nextGeneration = 1;

    // Music: SDL_mixer replays music from its start, so repeats after an offset are ours.
    std::uint32_t musicGeneration = 0;
    double musicOffsetSeconds = 0;
    int musicRepeatsLeft = 0;  // -1 forever
    Mix_Music* currentMusic = nullptr;

    std::vector<std::string> queue;
    std::size_t queueDone = 0;
    bool loading = false;
    std::function<void(double)> onProgress;
    std::function<void()> onComplete;

    void loadEntry(const std::string& name, Entry& e) {
        // Set before trying, so a file that fails is not tried again on each play.
        e.loaded = true;
        if (!open) return;
        if (e.kind == SoundKind::Music) {
            e.music = Mix_LoadMUS(e.path.c_str());
            if (!e.music) log(LogLevel::Warn, "cannot load music " + name + ": " + Mix_GetError());
        } else {
            e.chunk = Mix_LoadWAV(e.path.c_str());
            if (!e.chunk) log(LogLevel::Warn, "cannot load sound " + name + ": " + Mix_GetError());
        }
    }

    void freeEntry(Entry& e) {
        if (e.music) {
            // Stop and forget the music first: poll() could otherwise restart it through a freed
            // pointer.
            if (currentMusic == e.music) {
                Mix_HaltMusic();
                currentMusic = nullptr;
            }
            Mix_FreeMusic(e.music);
        }
        if (e.chunk) {
            for (int i = 0; i < kChannels; ++i) {
                if (Mix_Playing(i) && Mix_GetChunk(i) == e.chunk) Mix_HaltChannel(i);
            }
            Mix_FreeChunk(e.chunk);
        }
        e = Entry{};
    }

    double progress() const { return queue.empty() ? 1.0 : static_cast<double>(queueDone) / queue.size(); }

    // Between the end of one pass and the restart in the next poll() nothing is playing, so
    // outstanding repeats count as active too.
    bool musicActive(std::uint32_t generation) const {
        return generation == musicGeneration && currentMusic && (Mix_PlayingMusic() || musicRepeatsLeft != 0);
    }
};

SoundMixer::SoundMixer() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(LogLevel::Warn, std::string("no audio, running silent: ") + SDL_GetError());
        return;
    }
    impl_->audioInit = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_OPUS);  // a missing decoder shows at load
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log(LogLevel::Warn, std::string("no audio device, running silent: ") + Mix_GetError());
        return;
    }
    impl_->open = true;
    Mix_AllocateChannels(kChannels);
    Uint16 format = 0;
    int channels = 0;
    // The device may open with another rate or channel count than asked for, so play() computes
    // offsets from the real values. Stereo 16-bit gives 2 * 16 / 8 = 4 bytes per frame.
    Mix_QuerySpec(&impl_->frequency, &format, &channels);
    impl_->frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}

// Undoes the constructor as far as it got: playback stops, views go before the chunks they point
// into, and audio closes after everything is freed.
SoundMixer::~SoundMixer() {
    if (impl_->open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [key, chunk] : impl_->offsetChunks) Mix_FreeChunk(chunk);  // views: samples stay with the whole chunk
    for (auto& [name, e] : impl_->sounds) impl_->freeEntry(e);
    if (impl_->open) Mix_CloseAudio();
    if (impl_->audioInit) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundMixer::available() const { return impl_->open; }

// Replacing a loaded name stops and frees the old sound, its views first. The entry is then
// unloaded again, so a later load() or play() reads the new file. For a name not loaded yet, only
// path and kind change.
void SoundMixer::add(const std::string& name, const std::string& path, SoundKind kind) {
    auto& e = impl_->sounds[name];
    if (e.loaded) {
        for (auto it = impl_->offsetChunks.begin(); it != impl_->offsetChunks.end();) {
            if (it->first.first == name) {
                for (int i = 0; i < kChannels; ++i) {
                    if (Mix_Playing(i) && Mix_GetChunk(i) == it->second) Mix_HaltChannel(i);
                }
                Mix_FreeChunk(it->second);
                it = impl_->offsetChunks.erase(it);
            } else {
                ++it;
            }
        }
        impl_->freeEntry(e);
    }
    e.path = path;
    e.kind = kind;
}

bool SoundMixer::has(const std::string& name) const { return impl_->sounds.count(name) != 0; }

// A second call while loading replaces the queue and both callbacks. With nothing to load, the
// next poll() still reports 1.0 and completes.
void SoundMixer::load(std::function<void(double)> onProgress, std::function<void()> onComplete) {
    auto& m = *impl_;
    m.queue.clear();
    m.queueDone = 0;
    for (const auto& [name, e] : m.sounds) {
        if (!e.loaded) m.queue.push_back(name);
    }
    m.onProgress = std::move(onProgress);
    m.onComplete = std::move(onComplete);
    m.loading = true;
}

double SoundMixer::progress() const { return impl_->progress(); }

void SoundMixer::poll() {
    auto& m = *impl_;
    if (m.loading) {
        const auto start = std::chrono::steady_clock::now();
        // The budget is checked after each file, so at least one is handled per poll even if it
        // takes longer than 8 ms. Entries that play() loaded in the meantime just count as done.
        while (m.queueDone < m.queue.size()) {
            const auto it = m.sounds.find(m.queue[m.queueDone]);
            if (it != m.sounds.end() && !it->second.loaded) m.loadEntry(it->first, it->second);
            ++m.queueDone;
            if (std::chrono::steady_clock::now() - start >= kLoadBudget) break;
        }
        if (m.onProgress) m.onProgress(m.progress());
        if (m.queueDone >= m.queue.size()) {
            m.loading = false;
            // State is settled before the call, so onComplete may itself start another load().
            auto done = std::move(m.onComplete);
            m.onProgress = nullptr;
            if (done) done();
        }
    }
    // Restarts offset music once its pass has ended. With 3 loops at 1500 ms, play() leaves 2
    // repeats: each restarts at 1.5 s, and the count goes 2, 1, 0. A count of -1 is never lowered;
    // a failed restart ends the repeats.
    if (m.open && m.currentMusic && m.musicRepeatsLeft != 0 && !Mix_PlayingMusic()) {
        if (m.musicRepeatsLeft > 0) --m.musicRepeatsLeft;
        if (Mix_FadeInMusicPos(m.currentMusic, 1, 0, m.musicOffsetSeconds) != 0) m.musicRepeatsLeft = 0;
    }
}

std::optional<SoundChannel> SoundMixer::play(const std::string& name, int startMs, int loops, double volume) {
    auto& m = *impl_;
    if (!m.open) return std::nullopt;
    const auto it = m.sounds.find(name);
    if (it == m.sounds.end()) return std::nullopt;
    Impl::Entry& e = it->second;
    if (!e.loaded) m.loadEntry(name, e);
    startMs = std::max(startMs, 0);
    const int plays = loops < 0 ? -1 : std::max(loops, 1);

    if (e.kind == SoundKind::Music) {
        if (!e.music) return std::nullopt;
        Mix_VolumeMusic(mixVolume(volume));
        const double offset = startMs / 1000.0;
        int rc = 0;
        if (startMs == 0) {
            rc = Mix_PlayMusic(e.music, plays);  // SDL_mixer counts plays the same way
            m.musicRepeatsLeft = 0;
        } else {
            rc = Mix_FadeInMusicPos(e.music, 1, 0, offset);
            m.musicRepeatsLeft = plays < 0 ? -1 : plays - 1;
        }
        if (rc != 0) {
            log(LogLevel::Warn, "cannot play music " + name + ": " + Mix_GetError());
            m.currentMusic = nullptr;
            return std::nullopt;
        }
        m.currentMusic = e.music;
        m.musicOffsetSeconds = offset;
        // A new generation makes the handle of the music played before stale.
        m.musicGeneration = m.nextGeneration++;
        return SoundChannel{SoundChannel::kMusic, m.musicGeneration};
    }

    if (!e.chunk) return std::nullopt;
    Mix_Chunk* chunk = e.chunk;
    if (startMs > 0) {
        // Whole sample frames only, or left and right swap.
        const Uint64 frames = static_cast<Uint64>(startMs) * static_cast<Uint64>(m.frequency) / 1000;
        // 251 ms at 44100 Hz is 11069 frames, rounded down, so 44276 bytes at 4 per frame.
        const Uint64 offBytes = frames * static_cast<Uint64>(m.frameBytes);
        if (offBytes >= e.chunk->alen) return std::nullopt;  // starts past the end: nothing to hear
        // One view per name and byte offset, reused by later plays with the same start.
        const auto key = std::make_pair(name, static_cast<Uint32>(offBytes));
        auto found = m.offsetChunks.find(key);
        if (found == m.offsetChunks.end()) {
            Mix_Chunk* view = Mix_QuickLoad_RAW(e.chunk->abuf + offBytes, e.chunk->alen - static_cast<Uint32>(offBytes));
            if (!view) return std::nullopt;
            found = m.offsetChunks.emplace(key, view).first;
        }
        chunk = found->second;
    }
    // Pick the free channel ourselves so its volume is set before the first sample mixes.
    int channel = -1;
    for (int i = 0; i < kChannels; ++i) {
        if (!Mix_Playing(i)) {
            channel = i;
            break;
        }
    }
    if (channel < 0) return std::nullopt;  // every channel busy: this one is dropped
    Mix_Volume(channel, mixVolume(volume));
    // The mixer counts extra repeats here, not plays: 3 plays pass 2, and -1 stays endless.
    if (Mix_PlayChannel(channel, chunk, plays < 0 ? -1 : plays - 1) < 0) {
        log(LogLevel::Warn, "cannot play sound " + name + ": " + Mix_GetError());
        return std::nullopt;
    }
    m.generations[channel] = m.nextGeneration++;
    return SoundChannel{channel, m.generations[channel]};
}

void SoundMixer::stop(SoundChannel ch) {
    auto& m = *impl_;
    if (!m.open) return;
    if (ch.index == SoundChannel::kMusic) {
        if (ch.generation == m.musicGeneration && m.currentMusic) {
            m.musicRepeatsLeft = 0;
            Mix_HaltMusic();
            m.currentMusic = nullptr;
        }
        return;
    }
    // The channel may hold a later sound by now; its generation then differs and nothing is
    // halted.
    if (ch.index >= 0 && ch.index < kChannels && m.generations[ch.index] == ch.generation) Mix_HaltChannel(ch.index);
}

void SoundMixer::setVolume(SoundChannel ch, double volume) {
    auto& m = *impl_;
    if (!m.open) return;
    if (ch.index == SoundChannel::kMusic) {
        if (m.musicActive(ch.generation)) Mix_VolumeMusic(mixVolume(volume));
        return;
    }
    if (playing(ch)) Mix_Volume(ch.index, mixVolume(volume));
}

bool SoundMixer::playing(SoundChannel ch) const {
    const auto& m = *impl_;
    if (!m.open) return false;
    if (ch.index == SoundChannel::kMusic) return m.musicActive(ch.generation);
    return ch.index >= 0 && ch.index < kChannels && m.generations[ch.index] == ch.generation && Mix_Playing(ch.index);
}

// Handles need no update: no channel plays any more and currentMusic is null, so playing() is
// false for all of them. Loading goes on.
void SoundMixer::stopAll() {
    auto& m = *impl_;
    if (!m.open) return;
    Mix_HaltChannel(-1);
    m.musicRepeatsLeft = 0;
    Mix_HaltMusic();
    m.currentMusic = nullptr;
}

}  // namespace engine
