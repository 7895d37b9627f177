#pragma once
// Internal: CPU-filtered copies of texture regions, keyed by (texture, region, filter, filter version).
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/Texture.h"

namespace engine {
class ColorMatrixFilter;
class GlowFilter;
}

namespace engine::detail {

class FilterCache {
public:
    static FilterCache& instance();

    // The region filtered by the matrix; null when the pixels are not available.
    const Texture* filtered(const Texture& texture, const ColorMatrixFilter& filter);
    // White with the data's alpha, the whole data (so silhouettes of one atlas batch together).
    const Texture* silhouette(TextureData& data);
    // The region's blurred outline, padded by filter.padding() on each side, white with the glow's alpha.
    const Texture* glow(const Texture& texture, const GlowFilter& filter);

    // Drops entries no frame has used for a while (stale versions, gone filters).
    void frameDone();
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    // data id, content version, region x, y, w, h, filter id, filter version, kind
    using Key = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, std::uint64_t, std::uint64_t, int>;
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::uint64_t lastUsed = 0;
    };
    const Texture* find(const Key& key);
    const Texture* store(const Key& key, std::shared_ptr<Texture> texture);
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::detail
