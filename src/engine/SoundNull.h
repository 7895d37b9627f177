#pragma once
#include "engine/Sound.h"

#include <map>
#include <vector>

namespace engine {

// A silent store for tests and headless runs: it keeps names, completes loading on the next poll
// and records every play. A channel "plays" until it is stopped.
class SoundNull final : public Sound {
public:
    struct Play {
        std::string name;
        int startMs = 0;
        int loops = 0;
        double volume = 1.0;
        SoundChannel channel;
    };

    void add(const std::string& name, const std::string& path, SoundKind kind = SoundKind::Effect) override;
    bool has(const std::string& name) const override { return sounds_.count(name) != 0; }
    void load(std::function<void(double)> onProgress, std::function<void()> onComplete) override;
    double progress() const override { return progress_; }
    void poll() override;
    std::optional<SoundChannel> play(const std::string& name, int startMs = 0, int loops = 0,
                                     double volume = 1.0) override;
    void stop(SoundChannel channel) override;
    void setVolume(SoundChannel channel, double volume) override;
    bool playing(SoundChannel channel) const override;
    void stopAll() override;

    const std::vector<Play>& plays() const { return plays_; }
    // Current volume of a playing channel, or nothing.
    std::optional<double> volume(SoundChannel channel) const;

private:
    std::map<std::string, SoundKind> sounds_;
    std::map<std::uint32_t, double> active_;  // generation -> volume
    std::vector<Play> plays_;
    std::uint32_t nextGeneration_ = 1;
    double progress_ = 1.0;
    bool loading_ = false;
    std::function<void(double)> onProgress_;
    std::function<void()> onComplete_;
};

}  // namespace engine
