#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assetgen/Manifest.h"

namespace assetgen {

// Short synthesised sounds: a voice per kind of event, pitched by the sound's name so that no two
// sounds are quite alike; music is a few seconds of tune that loops without a seam.
class SoundSynth {
public:
    static constexpr int kRate = 22050;

    static std::vector<std::int16_t> render(const SoundEntry& entry);
    static bool hasVoice(const std::string& voice);
    // Mono 16-bit PCM WAV.
    static bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples);
};

}  // namespace assetgen
