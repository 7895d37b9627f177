#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Sound.h"

namespace engine {
class Application;
}

// The sound store of the game: every sound is loaded into it once at start, then played by name.
// Game code plays through the sound gate of Misc, which applies the player's switches first.
class SoundManager {
public:
    SoundManager() = delete;

    // The store that holds the sounds: the SDL mixer unless one was installed (a null store in
    // tests). Installing replaces the store; the sounds must then be loaded again.
    static engine::Sound& assets();
    static void install(std::shared_ptr<engine::Sound> store);
    // Polls the store (loading steps, music repeats) on every frame of the application.
    static void attach(engine::Application& app);
    static void poll();

    // Queues every embedded sound under its name and starts loading; onComplete, when given, runs
    // once when all are stored.
    static void loadMp3(std::function<void()> onComplete = {});

    // Plays a stored sound from startMs milliseconds in; loops 0 plays it once. Nothing when the
    // store holds no sound of that name.
    static std::optional<engine::SoundChannel> playSound(std::string_view name, int startMs = 0, int loops = 0);
    static void stop(engine::SoundChannel channel);
    static void setVolume(engine::SoundChannel channel, double volume);
    static bool playing(engine::SoundChannel channel);
    static void stopAll();

    // Drops the store (tests).
    static void reset();
};
