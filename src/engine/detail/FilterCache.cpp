/*
 * Makes altered copies of texture regions on the CPU and keeps them for reuse. Each request rounds
 * the region to whole pixels, builds a key from the picture, the region and the filter, and
 * returns the stored copy if there is one. Otherwise it stores a texture whose pixels are computed
 * later, by a function that carries its own settings. The returned pointers belong to the cache:
 * frameDone may drop entries not asked for lately, so callers ask again each frame instead of
 * holding on to them.
 */
#include "engine/detail/FilterCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"

namespace engine::detail {

namespace {
constexpr std::uint64_t kKeepFrames = 300;

// Rounds outward so that partly covered pixels are included, then cuts at the edges of the data: x
// from 10.4 to 20.2 gives x = 10 and w = 21 - 10 = 11. A region outside the data can give w or h
// of zero or less, which storeMade refuses.
void regionInts(const Texture& t, int& x, int& y, int& w, int& h) {
    const Rect& r = t.region();
    x = std::max(0, static_cast<int>(std::floor(r.x)));
    y = std::max(0, static_cast<int>(std::floor(r.y)));
    w = std::min(t.data()->width() - x, static_cast<int>(std::ceil(r.right())) - x);
    h = std::min(t.data()->height() - y, static_cast<int>(std::ceil(r.bottom())) - y);
}

// One pass of a box blur of radius r along rows (stride 1) or columns.
void boxBlur(std::vector<float>& a, int w, int h, int r, bool horizontal) {
    if (r <= 0) return;
    std::vector<float> line(static_cast<size_t>(horizontal ? w : h));
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    float inv = 1.0f / float(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return horizontal ? a[static_cast<size_t>(l) * w + i] : a[static_cast<size_t>(i) * w + l];
        };
        float sum = 0;
        // The window centred on the first pixel; positions outside the line count as 0, so the
        // blur fades towards the borders.
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0.0f;
        for (int i = 0; i < n; ++i) {
            line[i] = sum * inv;
            int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= at(out);
            if (in < n) sum += at(in);
        }
        for (int i = 0; i < n; ++i) at(i) = line[i];
    }
}
}  // namespace

FilterCache& FilterCache::instance() {
    static FilterCache cache;
    return cache;
}

const Texture* FilterCache::find(const Key& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    // Marks the entry as used in this frame, which is what keeps it from being dropped by
    // frameDone.
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

const Texture* FilterCache::store(const Key& key, std::shared_ptr<Texture> texture) {
    if (!texture || texture->isEmpty()) return nullptr;
    auto& e = entries_[key];
    e.texture = std::move(texture);
    e.lastUsed = frame_;
    return e.texture.get();
}

// The stored function shares ownership of the source data, so the source lives on even if its
// texture goes before the copy is made. If the source then gives too few pixels, the result is an
// empty buffer.
const Texture* FilterCache::storeMade(const Key& key, const Texture& texture, int x, int y, int w, int h, int outW,
                                      int outH, std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> fromRegion) {
    const std::shared_ptr<TextureData>& source = texture.data();
    if (!source->canGivePixels() || w <= 0 || h <= 0) return nullptr;
    // Made when first uploaded (never under the null renderer), from the region's pixels only.
    auto made = TextureData::madeOnDemand(outW, outH, [source, x, y, w, h, fromRegion = std::move(fromRegion)] {
        auto px = source->copyRegion(x, y, w, h);
        if (px.size() < static_cast<size_t>(w) * h * 4) return std::vector<std::uint8_t>{};
        return fromRegion(std::move(px));
    });
    return store(key, std::make_shared<Texture>(std::move(made), Rect{0, 0, float(outW), float(outH)}));
}

const Texture* FilterCache::filtered(const Texture& texture, const ColorMatrixFilter& filter) {
    int x, y, w, h;
    regionInts(texture, x, y, w, h);
    TextureData& data = *texture.data();
    Key key{data.id(), data.contentVersion(), x, y, w, h, filter.id(), filter.version(), 0};
    if (const Texture* t = find(key)) return t;
    // The filter as it is now: a later version is another entry.
    auto matrix = std::make_shared<ColorMatrixFilter>();
    matrix->setMatrix(filter.matrix());
    return storeMade(key, texture, x, y, w, h, w, h, [matrix](std::vector<std::uint8_t> px) {
        for (size_t i = 0; i < px.size(); i += 4) matrix->applyToPixel(&px[i]);
        return px;
    });
}

const Texture* FilterCache::silhouette(const Texture& texture) {
    int x, y, w, h;
    regionInts(texture, x, y, w, h);
    TextureData& data = *texture.data();
    // There is no filter here, so both filter slots are 0; the last slot, the kind, keeps
    // silhouettes, glows and matrix copies of the same region apart.
    Key key{data.id(), data.contentVersion(), x, y, w, h, 0, 0, 1};
    if (const Texture* t = find(key)) return t;
    return storeMade(key, texture, x, y, w, h, w, h, [](std::vector<std::uint8_t> px) {
        for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
        return px;
    });
}

const Texture* FilterCache::glow(const Texture& texture, const GlowFilter& filter) {
    int x, y, w, h;
    regionInts(texture, x, y, w, h);
    TextureData& data = *texture.data();
    Key key{data.id(), data.contentVersion(), x, y, w, h, filter.id(), filter.version(), 2};
    if (const Texture* t = find(key)) return t;
    const int pad = filter.padding();
    const int ow = w + 2 * pad, oh = h + 2 * pad;
    // Half the blur, rounded, and at least 1: a blur of 5 gives 3, a blur of 0 gives 1.
    const int r = std::max(1, static_cast<int>(std::lround(filter.blur() / 2)));
    const float strength = filter.strength(), alpha = std::clamp(filter.alpha(), 0.0f, 1.0f);
    return storeMade(key, texture, x, y, w, h, ow, oh, [w, h, pad, ow, oh, r, strength, alpha](std::vector<std::uint8_t> px) {
        // The border of pad pixels starts at 0 and gives the blur room to spread beyond the
        // region: w = 20 with pad = 6 makes ow = 32.
        std::vector<float> a(static_cast<size_t>(ow) * oh, 0.0f);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                a[static_cast<size_t>(row + pad) * ow + col + pad] = px[(static_cast<size_t>(row) * w + col) * 4 + 3] / 255.0f;
        // One box pass leaves a flat, hard-edged spread; repeating it in both directions gives a
        // smoother falloff.
        for (int pass = 0; pass < 2; ++pass) {
            boxBlur(a, ow, oh, r, true);
            boxBlur(a, ow, oh, r, false);
        }
        std::vector<std::uint8_t> out(static_cast<size_t>(ow) * oh * 4);
        for (size_t i = 0; i < a.size(); ++i) {
            // Strength is clamped before alpha is applied, so a strong glow saturates at alpha and
            // not above it. A blurred value of 0.4 with strength 2 and alpha 0.5 gives 0.4, stored
            // as 102.
            float v = std::clamp(a[i] * strength, 0.0f, 1.0f) * alpha;
            out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = 255;
            out[i * 4 + 3] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
        }
        return out;
    });
}

void FilterCache::frameDone() {
    ++frame_;
    // A filter animated every frame in the CPU path makes a copy per frame: keep those few.
    bool crowded = entries_.size() > 512;
    if (frame_ % 60 != 0 && !crowded) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // frame_ has already moved on, so an entry used in the frame just ended has an age of 1
        // and survives even when crowded. Otherwise entries go once their age exceeds 300, checked
        // every 60 frames.
        if (frame_ - it->second.lastUsed > (crowded ? 1 : kKeepFrames)) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::detail
