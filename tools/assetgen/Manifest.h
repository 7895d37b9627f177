#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// One picture of the manifest: its name, size, look and what the look needs.
struct PictureEntry {
    std::string name;
    int width = 0, height = 0;
    std::string look;
    std::string label;
    std::optional<std::uint32_t> colour;
    std::map<std::string, std::string> extra;  // look-specific attributes (dir, frame, variant)
    // The look is painted this far inside the picture (attribute inset = "top right bottom left"); the
    // band around it stays transparent.
    struct Inset {
        int top = 0, right = 0, bottom = 0, left = 0;
        bool operator==(const Inset&) const = default;
    } inset;
    // Pictures painted over this one, each at its place (x, y) inside it: the labels and slots of a
    // panel that shows what stands where.
    int x = 0, y = 0;
    std::vector<PictureEntry> parts;
};

struct AtlasEntry {
    std::string name, bitmap, xml;
    int width = 2048;
    std::vector<PictureEntry> pictures;
};

struct SoundEntry {
    std::string name;
    bool music = false;
    int ms = 200;
    std::string voice;
};

struct Manifest {
    std::vector<AtlasEntry> atlases;
    std::vector<PictureEntry> bitmaps;
    std::vector<SoundEntry> sounds;

    // Reads the manifest; on failure returns nothing and fills error.
    static std::optional<Manifest> load(const std::string& path, std::string& error);
    static std::optional<Manifest> parse(const std::string& text, std::string& error);
};

}  // namespace assetgen
