/*
 * Stands in for the mixer without making sound: play() records its arguments and marks a new
 * generation as active, and that map alone decides what counts as playing. Loading finishes on the
 * first poll() after load(). Names need to be added, but not loaded, before they play.
 */
#include "engine/SoundNull.h"

#include <algorithm>

namespace engine {

void SoundNull::add(const std::string& name, const std::string&, SoundKind kind) { sounds_[name] = kind; }

void SoundNull::load(std::function<void(double)> onProgress, std::function<void()> onComplete) {
    onProgress_ = std::move(onProgress);
    onComplete_ = std::move(onComplete);
    loading_ = true;
    progress_ = 0;
}

void SoundNull::poll() {
    if (!loading_) return;
    loading_ = false;
    progress_ = 1.0;
    // Both callbacks are moved out first, so one of them may call load() again.
    auto progress = std::move(onProgress_);
    auto complete = std::move(onComplete_);
    if (progress) progress(1.0);
    if (complete) complete();
}

std::optional<SoundChannel> SoundNull::play(const std::string& name, int startMs, int loops, double volume) {
    const auto it = sounds_.find(name);
    if (it == sounds_.end()) return std::nullopt;
    // All effects share index 0; only the generation tells their channels apart.
    SoundChannel ch{it->second == SoundKind::Music ? SoundChannel::kMusic : 0, nextGeneration_++};
    if (ch.index == SoundChannel::kMusic) {
        // One music at a time, as with the real mixer.
        for (const Play& p : plays_) {
            if (p.channel.index == SoundChannel::kMusic) active_.erase(p.channel.generation);
        }
    }
    volume = std::clamp(volume, 0.0, 1.0);
    active_[ch.generation] = volume;
    plays_.push_back({name, startMs, loops, volume, ch});
    return ch;
}

void SoundNull::stop(SoundChannel channel) { active_.erase(channel.generation); }

// Changes the current volume only; the recorded Play keeps the one it started with.
void SoundNull::setVolume(SoundChannel channel, double volume) {
    const auto it = active_.find(channel.generation);
    if (it != active_.end()) it->second = std::clamp(volume, 0.0, 1.0);
}

bool SoundNull::playing(SoundChannel channel) const { return active_.count(channel.generation) != 0; }

// The records in plays_ stay; only the active state goes.
void SoundNull::stopAll() { active_.clear(); }

std::optional<double> SoundNull::volume(SoundChannel channel) const {
    const auto it = active_.find(channel.generation);
    if (it == active_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
