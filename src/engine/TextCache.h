#pragma once
#include "engine/TextLayout.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

// Rendered text by (text, format, box): labels that show the same text in the same look share one
// texture, so rebuilding a window of unchanged labels renders (and uploads) nothing new. Entries
// that no label holds are dropped oldest first once the cache passes its pixel budget.
class TextCache {
public:
    // Text larger than the renderer's largest texture comes in several tiles.
    struct Tile {
        std::shared_ptr<Texture> texture;
        float x = 0, y = 0;  // where the texture sits in the box
    };
    struct Entry {
        std::vector<Tile> tiles;  // none when the text has no ink
        std::uint64_t pixels() const;
    };
    struct Stats {
        std::uint64_t renders = 0;  // texts rasterised (each one texture made and uploaded once)
        std::uint64_t hits = 0;
    };

    TextCache() = default;
    // The one cache text fields use.
    static TextCache& instance();

    std::shared_ptr<const Entry> get(const std::string& text, const TextFormat& format, float boxWidth,
                                     float boxHeight, const std::function<Entry()>& render);

    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    void clear();
    void setPixelBudget(std::uint64_t pixels) { budget_ = pixels; }
    std::size_t size() const { return map_.size(); }

private:
    struct Key {
        std::string text;
        TextFormat format;
        float width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Slot {
        std::shared_ptr<const Entry> entry;
        std::uint64_t pixels;
        std::list<Key>::iterator lru;
    };

    void trim();

    std::unordered_map<Key, Slot, KeyHash> map_;
    std::list<Key> lru_;  // most recent first
    std::uint64_t pixels_ = 0;
    std::uint64_t budget_ = 16ull << 20;  // 64 MB of RGBA
    Stats stats_;
};

}  // namespace engine
