#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/RenderSupport.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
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

// A 64 x 32 "atlas" saved as a file: colour (10, 20, 30) everywhere, the alpha given per pixel.
template <class Alpha>
std::shared_ptr<Texture> atlasFile(const std::string& name, Alpha alpha) {
    std::vector<std::uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = 10, p[1] = 20, p[2] = 30;
            p[3] = static_cast<std::uint8_t>(alpha(x, y));
        }
    const std::string file = testing::TempDir() + name;
    EXPECT_TRUE(savePng(file, 64, 32, px));
    return Texture::fromFile(file);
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

TEST(ColorMatrixFilter, AFlashSilhouetteIsItsRegionWhiteWithTheRegionsAlphaAndPinsNothing) {
    // The left half opaque grey, the right half a ramp of alpha by column; the picture is a part of
    // the right half.
    auto atlas = atlasFile("silhouette_atlas.png", [](int x, int y) { return x < 32 ? 255 : (x * 4 + y) & 0xff; });
    auto part = Texture::fromTexture(atlas, Rect{36, 4, 20, 12});

    TestStage ts;
    auto img = Image::create(part);
    img->setPosition(50, 50);
    auto flash = std::make_shared<ColorMatrixFilter>();
    flash->setEntry(4, 200);  // red light added: a silhouette run
    img->setFilter(flash);
    ts.stage().addChild(img);

    // Under the null renderer the silhouette is listed in the draw runs, but no pixel is made or read.
    ts.runFrames(1);
    const Texture* sil = detail::FilterCache::instance().silhouette(*part);
    ASSERT_NE(sil, nullptr);
    EXPECT_EQ(sil->data()->width(), 20);
    EXPECT_EQ(sil->data()->height(), 12);
    EXPECT_FALSE(sil->data()->hasPixels());
    EXPECT_FALSE(atlas->data()->hasPixels());
    bool silRun = false;
    for (const auto& run : ts.app().lastBatch().runs()) silRun |= run.texture == sil->data().get();
    EXPECT_TRUE(silRun);

    // Drawn for real with the windowed policy: the atlas's and the silhouette's CPU copies go after upload.
    TextureData::setDropPixelsAfterUpload(true);
    const auto p = renderAt(ts, 55, 55);
    TextureData::setDropPixelsAfterUpload(false);
    // At the atlas's (41, 9), alpha 173: 10 * 173 / 255 of the picture plus 200 * 173 / 255 of light.
    EXPECT_NEAR(p.r, 143, 4);
    EXPECT_NEAR(p.g, 14, 3);
    EXPECT_FALSE(atlas->data()->hasPixels());
    EXPECT_FALSE(sil->data()->hasPixels());

    // Made again on demand, its pixels are the region's alpha under white.
    const auto made = sil->data()->pixels();
    ASSERT_EQ(made.size(), 20u * 12 * 4);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const std::uint8_t* m = &made[(static_cast<size_t>(y) * 20 + x) * 4];
            const int ax = 36 + x, ay = 4 + y;
            ASSERT_EQ(m[0] + m[1] + m[2], 3 * 255) << x << "," << y;
            ASSERT_EQ(m[3], static_cast<std::uint8_t>(ax * 4 + ay)) << x << "," << y;
        }
}

TEST(ColorMatrixFilter, FlashSilhouettesOfTwoRegionsOfOneAtlasDrawnInOneFrameEachShowTheirOwnAlpha) {
    // An atlas whose alpha differs by quarter: two pictures from two quarters flash red in the same
    // frame, so both silhouettes are made from one reading of the atlas.
    auto atlas = atlasFile("silhouette_pair_atlas.png",
                           [](int x, int y) { return x < 32 ? (y < 16 ? 60 : 120) : (y < 16 ? 180 : 240); });
    struct Picture {
        Rect region;
        int alpha;
    };
    const Picture pictures[] = {{{2, 18, 20, 12}, 120}, {{36, 2, 20, 12}, 180}};

    TestStage ts;
    auto flash = std::make_shared<ColorMatrixFilter>();
    flash->setEntry(4, 200);
    float left = 50;
    for (const auto& picture : pictures) {
        auto img = Image::create(Texture::fromTexture(atlas, picture.region));
        img->setPosition(left, 50);
        img->setFilter(flash);
        ts.stage().addChild(img);
        left += 100;
    }

    TextureData::setDropPixelsAfterUpload(true);
    std::vector<std::uint8_t> shot;
    int w = 0, h = 0;
    const bool drawn = ts.renderPixels(shot, w, h);
    TextureData::setDropPixelsAfterUpload(false);
    ASSERT_TRUE(drawn);
    left = 55;
    for (const auto& picture : pictures) {
        const auto p = pixelAt(shot, w, static_cast<int>(left), 55);
        EXPECT_NEAR(p.r, (10 + 200) * picture.alpha / 255, 4) << picture.alpha;
        EXPECT_NEAR(p.g, 20 * picture.alpha / 255, 3) << picture.alpha;
        left += 100;
    }
    // The reading is given back once the frame is drawn.
    EXPECT_FALSE(atlas->data()->hasPixels());
}

TEST(ColorMatrixFilter, AGreyedPictureIsMadeAgainFromItsAtlasesGpuCopyOnceItsFileIsGone) {
    // The left half of the atlas red, drawn as it is; the right half blue, drawn greyed, as the home
    // scene draws a building not open yet beside open ones.
    std::vector<std::uint8_t> px(64 * 32 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        const bool left = (i / 4) % 64 < 32;
        px[i] = left ? 200 : 40, px[i + 1] = 40, px[i + 2] = left ? 40 : 200, px[i + 3] = 255;
    }
    const std::string file = testing::TempDir() + "greyed_atlas.png";
    ASSERT_TRUE(savePng(file, 64, 32, px));
    auto atlas = Texture::fromFile(file);
    Stage stage(80, 32);
    stage.addChild(Image::create(Texture::fromTexture(atlas, Rect{0, 0, 32, 32})));
    auto greyed = Image::create(Texture::fromTexture(atlas, Rect{32, 0, 32, 32}));
    const auto filter = ColorMatrixFilter::saturation(-1);
    greyed->setFilter(filter);
    greyed->setX(40);
    stage.addChild(greyed);
    std::uint8_t grey[4] = {40, 40, 200, 255};
    filter->applyToPixel(grey);

    auto renderer = SdlRenderer::offscreen(80, 32);
    ASSERT_NE(renderer, nullptr);
    const auto frame = [&] {
        RenderBatch batch;
        RenderSupport support(batch);
        support.renderTree(stage, Matrix{});
        renderer->drawFrame(batch);
        std::vector<std::uint8_t> shot;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(shot, w, h));
        return std::pair{pixelAt(shot, w, 10, 16), pixelAt(shot, w, 50, 16)};
    };
    TextureData::setDropPixelsAfterUpload(true);
    const auto first = frame();
    EXPECT_EQ(first.first.r, 200);
    EXPECT_NEAR(first.second.r, grey[0], 1);
    EXPECT_NEAR(first.second.b, grey[2], 1);
    EXPECT_FALSE(atlas->data()->hasPixels());

    // The copy forgotten, as the cache forgets one unused for a while, and the file no longer there:
    // the copy is made again from what the GPU holds.
    std::filesystem::remove(file);
    detail::FilterCache::instance().clear();
    const auto again = frame();
    TextureData::setDropPixelsAfterUpload(false);
    EXPECT_EQ(again.first.r, 200);
    EXPECT_NEAR(again.second.r, grey[0], 1);
    EXPECT_NEAR(again.second.g, grey[1], 1);
    EXPECT_NEAR(again.second.b, grey[2], 1);
    EXPECT_FALSE(atlas->data()->hasPixels());
}
