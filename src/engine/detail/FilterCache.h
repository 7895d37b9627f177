#pragma once
// Internal: CPU-filtered copies of texture regions, keyed by (texture, region, filter, filter version).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/Texture.h"

namespace engine {
class ColorMatrixFilter;
class GlowFilter;
}

namespace engine::detail {

class FilterCache {
public:
    static FilterCache& instance();

    // Copies of a texture's region, made from its pixels when first uploaded (so never under the null
    // renderer) and, once uploaded, let go of on the CPU side as a file's pixels are. Null when the
    // texture has no pixels to give.
    // The region filtered by the matrix.
    const Texture* filtered(const Texture& texture, const ColorMatrixFilter& filter);
    // The region white with its alpha.
    const Texture* silhouette(const Texture& texture);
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
    // Stores a copy of outW x outH made from the region x, y, w, h of the texture's data.
    const Texture* storeMade(const Key& key, const Texture& texture, int x, int y, int w, int h, int outW, int outH,
                             std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> fromRegion);
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine::detail
