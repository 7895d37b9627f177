/*
 * Finds rendered text by its string, format and box size, and renders it through the caller's
 * function on a miss. A hash map finds the entry while a list of the same keys keeps the order of
 * use. Each map slot holds the iterator of its list node, so the two must change together. After a
 * miss the pixel total grows and the oldest unheld entries are dropped until it fits the budget.
 */
#include "engine/TextCache.h"

#include "engine/Texture.h"

namespace engine {

namespace {

void mix(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

}  // namespace

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    mix(h, std::hash<std::string>()(k.format.fontName));
    mix(h, std::hash<int>()(k.format.size));
    mix(h, std::hash<std::uint32_t>()(k.format.colour));
    // Packs the flags and alignments into separate bits: bold with autoScale and an hAlign of
    // value 2 gives 1 + 4 + 16 = 21.
    mix(h, (k.format.bold ? 1u : 0u) | (k.format.italic ? 2u : 0u) | (k.format.autoScale ? 4u : 0u) |
               (static_cast<unsigned>(k.format.hAlign) << 3) | (static_cast<unsigned>(k.format.vAlign) << 5));
    mix(h, std::hash<float>()(k.width));
    mix(h, std::hash<float>()(k.height));
    return h;
}

std::uint64_t TextCache::Entry::pixels() const {
    std::uint64_t n = 0;
    for (const Tile& t : tiles)
        if (t.texture) n += static_cast<std::uint64_t>(t.texture->width()) * static_cast<std::uint64_t>(t.texture->height());
    return n;
}

TextCache& TextCache::instance() {
    static TextCache cache;
    return cache;
}

std::shared_ptr<const TextCache::Entry> TextCache::get(const std::string& text, const TextFormat& format,
                                                       float boxWidth, float boxHeight,
                                                       const std::function<Entry()>& render) {
    Key key{text, format, boxWidth, boxHeight};
    const auto it = map_.find(key);
    if (it != map_.end()) {
        ++stats_.hits;
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.entry;
    }
    ++stats_.renders;
    // Rendering precedes any change to map or list, so a render that throws leaves both as they
    // were.
    auto entry = std::make_shared<const Entry>(render());
    const std::uint64_t pixels = entry->pixels();
    lru_.push_front(key);
    map_.emplace(std::move(key), Slot{entry, pixels, lru_.begin()});
    pixels_ += pixels;
    // The local pointer is a second reference, so the new entry survives this trim even when it
    // alone exceeds the budget.
    trim();
    return entry;
}

void TextCache::trim() {
    // Walk from the oldest; entries still shown by a label stay (dropping them would save nothing).
    for (auto it = std::prev(lru_.end(), lru_.empty() ? 0 : 1); pixels_ > budget_ && !lru_.empty();) {
        auto slot = map_.find(*it);
        const bool last = it == lru_.begin();
        // Picked before the erase below, which invalidates the current iterator.
        auto prev = last ? it : std::prev(it);
        if (slot != map_.end() && slot->second.entry.use_count() == 1) {
            pixels_ -= slot->second.pixels;
            map_.erase(slot);
            lru_.erase(it);
        }
        if (last) break;
        it = prev;
    }
}

void TextCache::clear() {
    map_.clear();
    lru_.clear();
    pixels_ = 0;
}

}  // namespace engine
