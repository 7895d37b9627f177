#include "engine/detail/FilterCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"

namespace engine::detail {

namespace {
constexpr std::uint64_t kKeepFrames = 300;

// Copies a region of the data's pixels; empty when unavailable.
std::vector<std::uint8_t> copyRegion(TextureData& data, int x, int y, int w, int h) {
    const auto& px = data.pixels();
    std::vector<std::uint8_t> out;
    if (px.empty() || w <= 0 || h <= 0) return out;
    out.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = px.data() + (static_cast<size_t>(y + row) * data.width() + x) * 4;
        std::copy(src, src + static_cast<size_t>(w) * 4, out.begin() + static_cast<size_t>(row) * w * 4);
    }
    return out;
}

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

const Texture* FilterCache::filtered(const Texture& texture, const ColorMatrixFilter& filter) {
    int x, y, w, h;
    regionInts(texture, x, y, w, h);
    TextureData& data = *texture.data();
    Key key{data.id(), data.contentVersion(), x, y, w, h, filter.id(), filter.version(), 0};
    if (const Texture* t = find(key)) return t;
    auto px = copyRegion(data, x, y, w, h);
    if (px.empty()) return nullptr;
    for (size_t i = 0; i < px.size(); i += 4) filter.applyToPixel(&px[i]);
    return store(key, Texture::fromPixels(w, h, std::move(px)));
}

const Texture* FilterCache::silhouette(TextureData& data) {
    Key key{data.id(), data.contentVersion(), 0, 0, data.width(), data.height(), 0, 0, 1};
    if (const Texture* t = find(key)) return t;
    auto px = copyRegion(data, 0, 0, data.width(), data.height());
    if (px.empty()) return nullptr;
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    return store(key, Texture::fromPixels(data.width(), data.height(), std::move(px)));
}

const Texture* FilterCache::glow(const Texture& texture, const GlowFilter& filter) {
    int x, y, w, h;
    regionInts(texture, x, y, w, h);
    TextureData& data = *texture.data();
    Key key{data.id(), data.contentVersion(), x, y, w, h, filter.id(), filter.version(), 2};
    if (const Texture* t = find(key)) return t;
    auto px = copyRegion(data, x, y, w, h);
    if (px.empty()) return nullptr;
    int pad = filter.padding();
    int ow = w + 2 * pad, oh = h + 2 * pad;
    std::vector<float> a(static_cast<size_t>(ow) * oh, 0.0f);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            a[static_cast<size_t>(row + pad) * ow + col + pad] = px[(static_cast<size_t>(row) * w + col) * 4 + 3] / 255.0f;
    int r = std::max(1, static_cast<int>(std::lround(filter.blur() / 2)));
    for (int pass = 0; pass < 2; ++pass) {
        boxBlur(a, ow, oh, r, true);
        boxBlur(a, ow, oh, r, false);
    }
    std::vector<std::uint8_t> out(static_cast<size_t>(ow) * oh * 4);
    for (size_t i = 0; i < a.size(); ++i) {
        float v = std::clamp(a[i] * filter.strength(), 0.0f, 1.0f) * std::clamp(filter.alpha(), 0.0f, 1.0f);
        out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = 255;
        out[i * 4 + 3] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
    return store(key, Texture::fromPixels(ow, oh, std::move(out)));
}

void FilterCache::frameDone() {
    ++frame_;
    // A filter animated every frame in the CPU path makes a copy per frame: keep those few.
    bool crowded = entries_.size() > 512;
    if (frame_ % 60 != 0 && !crowded) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > (crowded ? 1 : kKeepFrames)) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::detail
