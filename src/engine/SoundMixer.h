#pragma once
#include "engine/Sound.h"

#include <memory>

namespace engine {

// The store on SDL_mixer. Without an audio device it runs silent: loading still completes and
// every play gives no channel.
class SoundMixer final : public Sound {
public:
    SoundMixer();
    ~SoundMixer() override;
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // An audio device was opened.
    bool available() const;

    void add(const std::string& name, const std::string& path, SoundKind kind = SoundKind::Effect) override;
    bool has(const std::string& name) const override;
    void load(std::function<void(double)> onProgress, std::function<void()> onComplete) override;
    double progress() const override;
    void poll() override;
    std::optional<SoundChannel> play(const std::string& name, int startMs = 0, int loops = 0,
                                     double volume = 1.0) override;
    void stop(SoundChannel channel) override;
    void setVolume(SoundChannel channel, double volume) override;
    bool playing(SoundChannel channel) const override;
    void stopAll() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
