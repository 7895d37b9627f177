/*
 * Turns a sound entry into 16-bit samples by arithmetic alone and writes samples out as a WAV
 * file. render() makes a silent float buffer of the entry's length, wraps it in a Voice whose
 * pitch and noise seed come from the name, and lets the function found in voices() fill it.
 * Amplitudes inside the voices are only relative, because render() scales the loudest sample to a
 * fixed peak afterwards. The same entry gives the same samples on each run, as the noise too is
 * seeded from the name.
 */
#include "assetgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// Equal temperament: note 69 is 440 Hz and 12 steps double it, so 72 gives about 523 Hz.
float midiHz(float note) { return 440.f * std::pow(2.f, (note - 69) / 12.f); }

// FNV-1a, wrapping at 32 bits. The bytes are read as unsigned so that non-ASCII names hash alike
// whether char is signed or not.
std::uint32_t hashOf(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A linear congruential generator: the state wraps at 32 bits, and a given seed repeats its
// sequence.
struct Noise {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        // Drops the low bits, which repeat soonest in such a generator; the 24 left over map to -1
        // up to just below 1.
        return (s >> 8) / 8388608.f - 1.f;
    }
};

// Refers to the caller's buffer, so it must not outlive it. Each noise.next() moves the state on,
// so the order of draws shapes the sound.
struct Voice {
    std::vector<float>& out;
    float pitch;  // 0.8 .. 1.25, from the name
    Noise noise;
    size_t n() const { return out.size(); }
    float t(size_t i) const { return static_cast<float>(i) / SoundSynth::kRate; }
};

// A tone with a plucked envelope, added at a time.
void note(std::vector<float>& out, float startS, float lenS, float hz, float amp, int wave = 0) {
    const size_t a = static_cast<size_t>(startS * SoundSynth::kRate);
    const size_t len = static_cast<size_t>(lenS * SoundSynth::kRate);
    // A note running past the buffer is cut there, without its release.
    for (size_t i = 0; i < len && a + i < out.size(); ++i) {
        const float tt = static_cast<float>(i) / SoundSynth::kRate;
        const float ph = std::fmod(tt * hz, 1.f);
        float v = 0;
        switch (wave) {
            case 0: v = std::sin(2 * kPi * ph); break;                 // sine
            // Phase 0 gives 1, phase 0.5 gives -1; the attack ramp hides that the wave starts at
            // its peak.
            case 1: v = 4 * std::fabs(ph - 0.5f) - 1; break;           // triangle
            case 2: v = ph < 0.5f ? 0.6f : -0.6f; break;               // square, softened
            default: v = 2 * ph - 1; break;                            // saw
        }
        // Ramps of 5 ms in and 30 ms out keep the edges of a note from clicking.
        const float attack = std::min(1.f, tt / 0.005f);
        const float release = std::min(1.f, (lenS - tt) / 0.03f);
        // Scaled by the note's length, so long and short notes alike have fallen to e^-3, about
        // 5%, at their end.
        const float decay = std::exp(-tt * 3.f / lenS);
        out[a + i] += v * amp * attack * release * decay;
    }
}

void click(Voice& v) {
    for (size_t i = 0; i < v.n(); ++i) {
        const float e = std::exp(-v.t(i) * 90);
        v.out[i] = (0.5f * std::sin(2 * kPi * 1800 * v.pitch * v.t(i)) + 0.3f * v.noise.next()) * e;
    }
}

void coin(Voice& v) {
    const float len = v.n() / float(SoundSynth::kRate);
    note(v.out, 0, len * 0.45f, 1318 * v.pitch, 0.5f);
    // Starts at 35% while the first note sounds until 45%, so the two overlap; it ends with the
    // buffer.
    note(v.out, len * 0.35f, len * 0.65f, 1760 * v.pitch, 0.5f);
}

void fanfare(Voice& v) {
    const float len = v.n() / float(SoundSynth::kRate);
    const float notes[] = {72, 76, 79, 84};
    // Starts lie a fifth of the length apart. The first three last 0.22 and run slightly into the
    // next; the last starts at 0.6 and lasts 0.4, filling the sound exactly.
    for (int k = 0; k < 4; ++k) note(v.out, k * len / 5, len * (k == 3 ? 0.4f : 0.22f), midiHz(notes[k]) * v.pitch, 0.45f, 1);
}

void fail(Voice& v) {
    const float len = v.n() / float(SoundSynth::kRate);
    const float notes[] = {67, 64, 60};
    for (int k = 0; k < 3; ++k) note(v.out, k * len / 3, len / 3, midiHz(notes[k]) * v.pitch, 0.45f, 1);
}

// Overwrites the buffer, so notes to be mixed with it must be added afterwards. noiseMix runs from
// 0, pure tone, to 1, pure noise.
void sweep(Voice& v, float from, float to, float noiseMix, int wave) {
    const float len = v.n() / float(SoundSynth::kRate);
    float phase = 0;
    for (size_t i = 0; i < v.n(); ++i) {
        const float k = v.t(i) / len;
        const float hz = (from + (to - from) * k) * v.pitch;
        // The phase is summed sample by sample because the frequency changes; sin(hz * t) with a
        // moving hz would sweep too far.
        phase = std::fmod(phase + hz / SoundSynth::kRate, 1.f);
        const float tone = wave == 0 ? std::sin(2 * kPi * phase) : 2 * phase - 1;
        const float env = std::min(1.f, v.t(i) / 0.01f) * (1 - k);
        v.out[i] = (tone * (1 - noiseMix) + v.noise.next() * noiseMix) * env * 0.6f;
    }
}

void whoosh(Voice& v) {
    float lp = 0;
    const float len = v.n() / float(SoundSynth::kRate);
    for (size_t i = 0; i < v.n(); ++i) {
        const float k = v.t(i) / len;
        const float cutoff = 0.05f + 0.4f * std::sin(kPi * k) * v.pitch;
        // A one-pole low-pass: the output moves by a share of its distance to the new noise value.
        // At pitch 1 that share goes from 0.05 to 0.45 at the middle and back, so the noise
        // brightens and dulls again.
        lp += (v.noise.next() - lp) * std::min(cutoff, 0.9f);
        v.out[i] = lp * std::sin(kPi * k) * 0.9f;
    }
}

void hit(Voice& v) {
    for (size_t i = 0; i < v.n(); ++i) {
        const float tt = v.t(i);
        // The noise dies about twice as fast as the 110 Hz thump beneath it.
        v.out[i] = v.noise.next() * std::exp(-tt * 35) * 0.6f + std::sin(2 * kPi * 110 * v.pitch * tt) * std::exp(-tt * 18) * 0.5f;
    }
}

void magic(Voice& v) {
    // Must come before the notes, since sweep() assigns samples while note() adds to them.
    sweep(v, 400, 1600, 0.05f, 0);
    const float len = v.n() / float(SoundSynth::kRate);
    for (int k = 0; k < 5; ++k) note(v.out, len * k / 6, 0.06f, 2000 * v.pitch + 300 * k, 0.15f);
}

void beast(Voice& v) {
    float phase = 0;
    const float len = v.n() / float(SoundSynth::kRate);
    for (size_t i = 0; i < v.n(); ++i) {
        const float k = v.t(i) / len;
        const float hz = (90 + 50 * std::sin(kPi * k)) * v.pitch;
        phase = std::fmod(phase + hz / SoundSynth::kRate, 1.f);
        // Swings the loudness between 0.4 and 1, 22 times a second.
        const float trem = 0.7f + 0.3f * std::sin(2 * kPi * 22 * v.t(i));
        v.out[i] = ((2 * phase - 1) * 0.6f + v.noise.next() * 0.25f) * trem * std::sin(kPi * k) * 0.8f;
    }
}

void blip(Voice& v) {
    const float len = v.n() / float(SoundSynth::kRate);
    note(v.out, 0, len, 880 * v.pitch, 0.5f);
}

// Music: melody over a bass line, exactly the sound's length, every note ending inside it.
void tune(Voice& v, float bpm, const std::vector<int>& melody, const std::vector<int>& bass, int wave) {
    const float beat = 60.f / bpm;
    const float len = v.n() / float(SoundSynth::kRate);
    // Melody entries last half a beat and bass entries a whole one, so 16 melody entries span 8
    // bass notes: at 120 bpm, 4 seconds.
    const float step = beat / 2;
    for (size_t k = 0; k < melody.size(); ++k) {
        const float at = k * step;
        // Skips rests and notes that would not fit whole; the 1 ms of slack keeps float rounding
        // from dropping the last one.
        if (melody[k] <= 0 || at + step > len + 1e-3f) continue;
        note(v.out, at, step * 0.95f, midiHz(static_cast<float>(melody[k])), 0.28f, wave);
    }
    for (size_t k = 0; k < bass.size(); ++k) {
        const float at = k * beat;
        if (at + beat > len + 1e-3f) continue;
        note(v.out, at, beat * 0.9f, midiHz(static_cast<float>(bass[k])), 0.3f, 1);
    }
}

// The one table behind both hasVoice() and render(), built on first use. A new voice needs only an
// entry here.
const std::map<std::string, std::function<void(Voice&, const std::string&)>>& voices() {
    static const std::map<std::string, std::function<void(Voice&, const std::string&)>> m = {
        {"click", [](Voice& v, const std::string&) { click(v); }},
        {"coin", [](Voice& v, const std::string&) { coin(v); }},
        {"fanfare", [](Voice& v, const std::string&) { fanfare(v); }},
        {"fail", [](Voice& v, const std::string&) { fail(v); }},
        {"fall", [](Voice& v, const std::string&) { sweep(v, 600, 110, 0.2f, 1); }},
        {"whoosh", [](Voice& v, const std::string&) { whoosh(v); }},
        {"hit", [](Voice& v, const std::string&) { hit(v); }},
        {"magic", [](Voice& v, const std::string&) { magic(v); }},
        {"beast", [](Voice& v, const std::string&) { beast(v); }},
        {"blip", [](Voice& v, const std::string&) { blip(v); }},
        // Pentatonic tunes; 0 is a rest.
        {"home", [](Voice& v, const std::string&) {
             tune(v, 120, {72, 74, 76, 79, 76, 74, 72, 0, 69, 72, 74, 76, 74, 72, 69, 0}, {48, 55, 45, 52, 41, 48, 43, 50}, 1);
         }},
        {"title", [](Voice& v, const std::string&) {
             tune(v, 90, {76, 0, 79, 81, 79, 76, 74, 0, 72, 74, 76, 0}, {45, 52, 48, 55, 43, 50}, 0);
         }},
        {"march", [](Voice& v, const std::string&) {
             tune(v, 120, {67, 67, 72, 72, 74, 76, 74, 72, 69, 69, 72, 74, 72, 69, 67, 0}, {43, 50, 43, 50, 45, 52, 43, 50}, 2);
         }},
        {"battle", [](Voice& v, const std::string&) {
             tune(v, 150, {69, 72, 74, 76, 79, 76, 74, 72, 69, 67, 69, 72, 74, 72, 69, 0, 64, 67, 69, 0},
                  {45, 45, 52, 45, 48, 48, 43, 52, 45, 45}, 3);
         }},
    };
    return m;
}

}  // namespace

// Lets a caller check a name beforehand, as render() answers an unknown voice with silence rather
// than an error.
bool SoundSynth::hasVoice(const std::string& voice) { return voices().count(voice) != 0; }

std::vector<std::int16_t> SoundSynth::render(const SoundEntry& entry) {
    // Rounds down to whole samples: 100 ms gives 2205.
    std::vector<float> buf(static_cast<size_t>(entry.ms) * kRate / 1000, 0.f);
    const std::uint32_t h = hashOf(entry.name);
    // A hash ending in 500 gives 0.8 + 0.5 * 0.45 = 1.025. Music stays at 1.
    Voice v{buf, entry.music ? 1.f : 0.8f + (h % 1000) / 1000.f * 0.45f, Noise{h}};
    const auto it = voices().find(entry.voice);
    if (it != voices().end()) it->second(v, entry.name);
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    // Brings the loudest sample to 0.7, which becomes 22400 below; a silent buffer stays silent
    // instead of dividing by zero.
    const float gain = peak > 0 ? 0.7f / peak : 0;
    std::vector<std::int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) out[i] = static_cast<std::int16_t>(std::lround(std::clamp(buf[i] * gain, -1.f, 1.f) * 32000));
    return out;
}

bool SoundSynth::writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // WAV fields are little-endian; writing byte by byte makes the file the same on any host.
    auto u32 = [&](std::uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Counts what follows this field: 100 samples are 200 data bytes, giving 236.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per frame and bits per sample; all three must change together
    // with the sample format.
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    // Closing flushes what is still buffered, so a failure there also yields false.
    return std::fclose(f) == 0;
}

}  // namespace assetgen
