/*
 * Holds the one sound store and passes the game's calls to it. assets() creates the SDL mixer when
 * the slot is empty, so even stop() or playing() can bring it into being; poll() alone looks at
 * the slot directly and does nothing without a store.
 */
#include "manager/SoundManager.h"

#include <string>

#include "engine/Application.h"
#include "engine/SoundMixer.h"
#include "manager/Mp3Assets.h"

namespace {

std::shared_ptr<engine::Sound>& store() {
    static std::shared_ptr<engine::Sound> s;
    return s;
}

}  // namespace

engine::Sound& SoundManager::assets() {
    auto& s = store();
    if (!s) s = std::make_shared<engine::SoundMixer>();
    return *s;
}

// Installing null empties the slot, as reset() does, and the next assets() call makes a mixer.
void SoundManager::install(std::shared_ptr<engine::Sound> sound) { store() = std::move(sound); }

void SoundManager::attach(engine::Application& app) {
    // The hook looks the store up on each poll, so a store installed later is polled without
    // attaching again.
    app.addPollHook([] { SoundManager::poll(); });
}

void SoundManager::poll() {
    if (store()) store()->poll();
}

void SoundManager::loadMp3(std::function<void()> onComplete) {
    engine::Sound& sound = assets();
    for (std::string_view name : Mp3Assets::names()) {
        const std::string n(name);
        sound.add(n, Mp3Assets::path(name),
                  Mp3Assets::isMusic(name) ? engine::SoundKind::Music : engine::SoundKind::Effect);
    }
    // Loading starts after every name has been added. The wrapper is needed because calling an
    // empty std::function throws.
    sound.load({}, [done = std::move(onComplete)] {
        if (done) done();
    });
}

std::optional<engine::SoundChannel> SoundManager::playSound(std::string_view name, int startMs, int loops) {
    engine::Sound& sound = assets();
    const std::string n(name);
    if (!sound.has(n)) return std::nullopt;
    return sound.play(n, startMs, loops);
}

void SoundManager::stop(engine::SoundChannel channel) { assets().stop(channel); }
void SoundManager::setVolume(engine::SoundChannel channel, double volume) { assets().setVolume(channel, volume); }
bool SoundManager::playing(engine::SoundChannel channel) { return assets().playing(channel); }
void SoundManager::stopAll() { assets().stopAll(); }

void SoundManager::reset() { store().reset(); }
