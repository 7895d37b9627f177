#pragma once
#include <span>
#include <string>
#include <string_view>

// The sounds that ship with the game, in their fixed order; a sound is stored under its name.
// Built at compile time into the generated folder, one file per sound.
struct Mp3Assets {
    Mp3Assets() = delete;

    // Every sound name, effects and music alike.
    static std::span<const std::string_view> names();
    // The four background tracks, streamed rather than decoded into memory.
    static bool isMusic(std::string_view name);
    // The file of a sound.
    static std::string path(std::string_view name);
};
