#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// A playing sound. Handles outlive their sound harmlessly: once it has ended, stopping it or
// setting its volume does nothing, even if the mixer reused its channel for another sound.
struct SoundChannel {
    int index = -1;  // mixer channel, or kMusic
    std::uint32_t generation = 0;
    static constexpr int kMusic = -2;
    bool operator==(const SoundChannel&) const = default;
};

enum class SoundKind {
    Effect,  // decoded into memory once loaded
    Music,   // streamed from its file while it plays; one music plays at a time
};

// The sound store: sounds registered by name, loaded in steps with a progress report, played by
// name. An unknown name plays nothing and gives no channel; so does a store without audio device.
class Sound {
public:
    virtual ~Sound() = default;

    // Registers (or replaces) a sound file under a name. Formats: OGG, WAV, MP3, FLAC, OPUS.
    virtual void add(const std::string& name, const std::string& path, SoundKind kind = SoundKind::Effect) = 0;
    virtual bool has(const std::string& name) const = 0;

    // Loads every sound registered and not yet loaded, a few per poll(). `onProgress` receives
    // 0..1 after each step; `onComplete` is called once, from poll(), when all are done (files that
    // fail to load are skipped with a log line).
    virtual void load(std::function<void(double)> onProgress, std::function<void()> onComplete) = 0;
    virtual double progress() const = 0;

    // Advances loading and music repeats; call once a frame.
    virtual void poll() = 0;

    // Starts the sound `startMs` milliseconds in. `loops` is how many times it plays: 0 and 1 both
    // play once, a negative count repeats until stopped; every repeat starts at the offset again.
    // `volume` is 0..1. A sound registered but not loaded yet is loaded now.
    virtual std::optional<SoundChannel> play(const std::string& name, int startMs = 0, int loops = 0,
                                             double volume = 1.0) = 0;
    virtual void stop(SoundChannel channel) = 0;
    virtual void setVolume(SoundChannel channel, double volume) = 0;
    virtual bool playing(SoundChannel channel) const = 0;
    virtual void stopAll() = 0;
};

}  // namespace engine
