#include <gtest/gtest.h>

#include <vector>

#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/detail/FilterCache.h"
#include "support/TestStage.h"

using namespace engine;
using testing_support::pixelAt;
using testing_support::TestStage;

namespace {
std::shared_ptr<Texture> grey(std::uint8_t v, int size = 32) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = px[i + 1] = px[i + 2] = v;
        px[i + 3] = 255;
    }
    return Texture::fromPixels(size, size, std::move(px));
}

testing_support::Rgba renderAt(TestStage& ts, int x, int y) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(ts.renderPixels(px, w, h));
    return pixelAt(px, w, x, y);
}
}  // namespace

TEST(ColorMatrixFilter, SharedFilterReTintsEveryHolder) {
    TestStage ts;
    auto tex = grey(100);
    auto shared = std::make_shared<ColorMatrixFilter>();
    auto a = Image::create(tex);
    auto b = Image::create(tex);
    b->setPosition(100, 0);
    a->setFilter(shared);
    b->setFilter(shared);
    ts.stage().addChild(a);
    ts.stage().addChild(b);

    shared->setEntry(9, 51);    // green + 51
    shared->setEntry(14, 204);  // blue + 204
    auto pa = renderAt(ts, 10, 10), pb = renderAt(ts, 110, 10);
    EXPECT_EQ(pa.r, 100);
    EXPECT_NEAR(pa.g, 151, 1);
    EXPECT_NEAR(pa.b, 255, 1);
    EXPECT_EQ(pb.g, pa.g);

    // Re-tinting the one filter changes both pictures.
    shared->setEntry(9, 76);
    shared->setEntry(14, 153);
    pa = renderAt(ts, 10, 10);
    pb = renderAt(ts, 110, 10);
    EXPECT_NEAR(pa.g, 176, 1);
    EXPECT_NEAR(pa.b, 253, 1);
    EXPECT_NEAR(pb.g, 176, 1);
    EXPECT_NEAR(pb.b, 253, 1);

    // Tints that add light cost no CPU-filtered copies, just an additive silhouette run per atlas.
    ts.runFrames(1);
    const auto& runs = ts.app().lastBatch().runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].blend, BlendMode::Add);
    EXPECT_EQ(ts.app().lastBatch().vertices()[4].g, 76);
}

TEST(ColorMatrixFilter, PresetsAndCpuPathFollowTheVersion) {
    auto b = ColorMatrixFilter::brightness(-0.2f);
    EXPECT_NEAR(b->entry(4), -51, 1e-3);
    EXPECT_FALSE(b->drawsWithSilhouette());
    auto s = ColorMatrixFilter::saturation(-1);
    std::uint8_t px[4] = {255, 0, 0, 200};
    s->applyToPixel(px);
    EXPECT_EQ(px[0], px[1]);  // grey
    EXPECT_EQ(px[1], px[2]);
    EXPECT_NEAR(px[0], 76, 1);
    EXPECT_EQ(px[3], 200);
    EXPECT_TRUE(ColorMatrixFilter::brightness(1)->drawsWithSilhouette());

    TestStage ts;
    auto img = Image::create(grey(200));
    img->setFilter(b);
    ts.stage().addChild(img);
    EXPECT_NEAR(renderAt(ts, 5, 5).r, 149, 1);
    auto v = b->version();
    b->reset();
    b->adjustBrightness(-0.5f);
    EXPECT_GT(b->version(), v);
    EXPECT_NEAR(renderAt(ts, 5, 5).r, 73, 1);  // a new copy for the new version

    // A filter on a container reaches every picture below it; solid quads are tinted directly.
    auto box = Sprite::create();
    auto q = Quad::create(10, 10, 0xFF0000);
    q->setPosition(300, 300);
    box->addChild(q);
    box->setFilter(ColorMatrixFilter::saturation(-1));
    ts.stage().addChild(box);
    auto p = renderAt(ts, 305, 305);
    EXPECT_EQ(p.r, p.g);
    EXPECT_NEAR(p.r, 76, 1);
}

TEST(ColorMatrixFilter, BrightnessOneTurnsThePictureWhite) {
    TestStage ts;
    std::vector<std::uint8_t> px(8 * 8 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 40;
        px[i + 3] = 255;
    }
    auto img = Image::create(Texture::fromPixels(8, 8, std::move(px)));
    img->setFilter(ColorMatrixFilter::brightness(1));
    ts.stage().addChild(img);
    auto p = renderAt(ts, 4, 4);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(renderAt(ts, 20, 20).r, 0);  // outside the picture nothing is lit
}

TEST(GlowFilter, DrawsABlurredOutlineBehindThePicture) {
    TestStage ts;
    auto img = Image::create(grey(255, 20));
    img->setPosition(100, 100);
    auto glow = std::make_shared<GlowFilter>(0xFFFF00, 5, 5);
    img->setFilter(glow);
    ts.stage().addChild(img);
    auto inside = renderAt(ts, 110, 110);
    EXPECT_EQ(inside.b, 255);  // the picture itself on top
    auto halo = renderAt(ts, 98, 110);
    EXPECT_GT(halo.r, 100);  // yellow just outside its edge
    EXPECT_GT(halo.g, 100);
    EXPECT_LT(halo.b, 30);
    EXPECT_EQ(renderAt(ts, 60, 60).r, 0);  // far away: nothing
    ts.runFrames(1);
    EXPECT_EQ(ts.app().lastBatch().runs().size(), 2u);  // outline, then picture
}

TEST(FilterCache, KeyedByFilterVersion) {
    auto& cache = detail::FilterCache::instance();
    cache.clear();
    auto tex = grey(10);
    ColorMatrixFilter f = *ColorMatrixFilter::saturation(-1);
    const Texture* one = cache.filtered(*tex, f);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(cache.filtered(*tex, f), one);
    f.adjustSaturation(0.5f);
    const Texture* two = cache.filtered(*tex, f);
    EXPECT_NE(two, one);
    EXPECT_EQ(cache.size(), 2u);
    cache.clear();
}
