/*
 * Follows a picture from a pixel buffer or PNG file to sub-textures, atlases and drawn frames, and
 * checks which copy of its pixels is alive on the way. Small pictures in known colours are drawn
 * side by side into an offscreen renderer and read back from the frame. The tests on dropped
 * pixels depend on order: the drop policy is set before the upload, and hasPixels() is asked
 * before pixels(), which decodes the file. That policy is one static setting for the process, so a
 * guard object resets it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/RenderSupport.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "support/TestStage.h"

using namespace engine;
using testing_support::pixelAt;

namespace {
// Packed RGBA, four bytes a pixel with no padding between rows. The cast makes the multiplication
// run in size_t; a 3 x 2 picture gives 24 bytes.
std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return px;
}

// The process id keeps test programs running side by side out of each other's files. Calls within
// one process get the same path, and create_directories accepts a directory that is already there.
std::filesystem::path tempDir() {
    auto d = std::filesystem::temp_directory_path() / ("engine_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

void writePng(const std::filesystem::path& p, int w, int h) {
    ASSERT_TRUE(savePng(p.string(), w, h, solid(w, h, 10, 20, 30)));
}

// Draws the images at the top left of a software renderer and reads the frame back.
std::vector<std::uint8_t> drawn(SdlRenderer& renderer, const std::vector<std::shared_ptr<Texture>>& textures) {
    // The stage is as large as the 64 x 16 renderer and pictures sit 16 apart, so four 16-wide
    // ones fit: the second covers x 16 to 31, and a test samples it at 24.
    Stage stage(64, 16);
    float x = 0;
    for (const auto& t : textures) {
        auto img = Image::create(t);
        img->setX(x);
        x += 16;
        stage.addChild(img);
    }
    RenderBatch batch;
    RenderSupport support(batch);
    support.renderTree(stage, Matrix{});
    renderer.drawFrame(batch);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.readPixels(px, w, h));
    return px;
}

// Windowed runs drop what they uploaded; the policy is put back for the other tests.
struct DropAfterUpload {
    // Tied to a scope so that the reset also happens when a failed ASSERT leaves the test early.
    explicit DropAfterUpload(bool drop) { TextureData::setDropPixelsAfterUpload(drop); }
    ~DropAfterUpload() { TextureData::setDropPixelsAfterUpload(false); }
};
}  // namespace

TEST(Texture, SubTexturesFramesAndUv) {
    auto root = Texture::fromPixels(200, 100, solid(200, 100, 1, 2, 3));
    EXPECT_EQ(root->width(), 200);
    auto sub = Texture::fromTexture(root, Rect{50, 20, 100, 50});
    // UVs are fractions of the root: 50/200 = 0.25 and 20/100 = 0.2 at the top left, 150/200 =
    // 0.75 and 70/100 = 0.7 at the bottom right.
    EXPECT_FLOAT_EQ(sub->u0(), 0.25f);
    EXPECT_FLOAT_EQ(sub->v0(), 0.2f);
    EXPECT_FLOAT_EQ(sub->u1(), 0.75f);
    EXPECT_FLOAT_EQ(sub->v1(), 0.7f);
    // A region of a region is relative to it, and clipped to it.
    auto inner = Texture::fromTexture(sub, Rect{90, 0, 50, 10});
    // In root pixels, 50 + 90 = 140 across and 20 + 0 = 20 down. The parent is 100 wide, so from
    // 90 only 10 of the 50 columns remain.
    EXPECT_EQ(inner->region(), (Rect{140, 20, 10, 10}));
    // A trimmed picture keeps its full size.
    auto trimmed = Texture::fromTexture(root, Rect{0, 0, 10, 10}, Rect{-5, -3, 20, 16});
    EXPECT_EQ(trimmed->width(), 20);
    EXPECT_EQ(trimmed->height(), 16);
    EXPECT_EQ(Image::create(trimmed)->width(), 20);

    // A 4 x 4 picture needs 64 bytes; given 10, the result is an empty texture, not a null
    // pointer.
    EXPECT_TRUE(Texture::fromPixels(4, 4, std::vector<std::uint8_t>(10))->isEmpty());  // short buffer
    EXPECT_TRUE(Texture::fromTexture(root, Rect{500, 500, 10, 10})->isEmpty());
}

TEST(Texture, RootTexturePixelsCanBeReplaced) {
    auto t = Texture::fromPixels(2, 2, solid(2, 2, 255, 0, 0));
    auto version = t->data()->contentVersion();
    auto img = Image::create(t);
    EXPECT_TRUE(t->replacePixels(6, 3, solid(6, 3, 0, 255, 0)));
    EXPECT_GT(t->data()->contentVersion(), version);
    EXPECT_EQ(img->width(), 2);  // until it re-reads the size
    img->readjustSize();
    EXPECT_EQ(img->width(), 6);
    EXPECT_EQ(t->data()->pixels()[1], 255);
    auto sub = Texture::fromTexture(t, Rect{0, 0, 1, 1});
    EXPECT_FALSE(sub->replacePixels(1, 1, solid(1, 1, 0, 0, 0)));
    EXPECT_FALSE(Texture::empty()->replacePixels(1, 1, solid(1, 1, 0, 0, 0)));
}

TEST(Texture, MissingPictureIsTheEmptyTexture) {
    auto t = Texture::fromFile("/nonexistent/picture.png");
    // The very same object comes back, so a caller can detect a missing picture by comparing
    // pointers and still ask its size.
    EXPECT_EQ(t, Texture::empty());
    EXPECT_EQ(t->width(), 0);
    EXPECT_EQ(t->height(), 0);
}

TEST(Texture, APictureFileIsMeasuredAtOnceAndDecodedWhenFirstNeeded) {
    auto dir = tempDir();
    ASSERT_TRUE(savePng((dir / "p.png").string(), 3, 2, solid(3, 2, 200, 100, 50, 128)));
    auto t = Texture::fromFile((dir / "p.png").string());
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Asked before pixels(), since that call decodes the file and would make this true.
    EXPECT_FALSE(t->data()->hasPixels());
    const auto px = t->data()->pixels();
    ASSERT_EQ(px.size(), 3u * 2 * 4);
    // Colours come back as saved although alpha is 128: multiplied by alpha, the 200 would read
    // about 100. Byte 23 is the alpha of the last of the six pixels.
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[1], 100);
    EXPECT_EQ(px[2], 50);
    EXPECT_EQ(px[23], 128);
    EXPECT_TRUE(t->data()->hasPixels());
    std::filesystem::remove_all(dir);
}

TEST(Texture, UploadDropsAFilesPixelsUnlessSomethingReadsThemBack) {
    auto dir = tempDir();
    ASSERT_TRUE(savePng((dir / "a.png").string(), 16, 16, solid(16, 16, 255, 0, 0)));
    ASSERT_TRUE(savePng((dir / "b.png").string(), 16, 16, solid(16, 16, 0, 255, 0)));
    auto renderer = SdlRenderer::offscreen(64, 16);
    ASSERT_NE(renderer, nullptr);
    DropAfterUpload policy(true);

    auto dropped = Texture::fromFile((dir / "a.png").string());
    auto readBack = Texture::fromFile((dir / "b.png").string());
    // This read before the first draw is what makes the pixels stay after the upload; the first
    // picture is left unread.
    ASSERT_FALSE(readBack->data()->pixels().empty());  // as a filter reads them
    auto inMemory = Texture::fromPixels(16, 16, solid(16, 16, 0, 0, 255));
    auto px = drawn(*renderer, {dropped, readBack, inMemory});
    EXPECT_EQ(pixelAt(px, 64, 8, 8).r, 255);
    EXPECT_EQ(pixelAt(px, 64, 24, 8).g, 255);
    EXPECT_EQ(pixelAt(px, 64, 40, 8).b, 255);
    EXPECT_FALSE(dropped->data()->hasPixels());
    EXPECT_TRUE(readBack->data()->hasPixels());
    EXPECT_TRUE(inMemory->data()->hasPixels());  // nothing to read it again from

    // A new renderer needs a new upload: the file is decoded again, and dropped again.
    auto second = SdlRenderer::offscreen(64, 16);
    px = drawn(*second, {dropped});
    EXPECT_EQ(pixelAt(px, 64, 8, 8).r, 255);
    EXPECT_FALSE(dropped->data()->hasPixels());

    // Keeping them for a lost graphics device: nothing is dropped.
    TextureData::setDropPixelsAfterUpload(false);
    auto kept = Texture::fromFile((dir / "a.png").string());
    drawn(*second, {kept});
    EXPECT_TRUE(kept->data()->hasPixels());
    std::filesystem::remove_all(dir);
}

TEST(Texture, ARegionOfABigAtlasFileReadFromItsRowsIsTheRegionOfItsWholeDecode) {
    // 2100 x 2100 (17 MB decoded): read row by row; every pixel distinct enough to show an offset.
    constexpr int kSide = 2100;
    std::vector<std::uint8_t> px(static_cast<size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Blue holds the high bits that red and green lose, x in its low half and y in its
            // high half, so no two pixels agree. At x = 1500, y = 2090: red 220, green 42, blue 5
            // + 8 * 16 = 133, alpha 3590 mod 256 = 6.
            std::uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x >> 8 | y >> 8 << 4), p[3] = static_cast<std::uint8_t>(x + y);
        }
    const std::string file = testing::TempDir() + "big_atlas.png";
    ASSERT_TRUE(savePng(file, kSide, kSide, px));
    struct Case {
        int x, y, w, h;
    };
    // A corner, a region that runs off the bottom, one that runs off the right edge, and a single
    // pixel. From row 2090 only 10 of 30 rows exist, from column 2090 only 10 of 20 columns.
    for (const Case c : {Case{0, 0, 7, 5}, Case{1500, 2090, 40, 30}, Case{2090, 300, 20, 4}, Case{333, 1777, 1, 1}}) {
        auto data = Texture::fromFile(file)->data();
        const auto region = data->copyRegion(c.x, c.y, c.w, c.h);
        EXPECT_FALSE(data->hasPixels()) << "the whole picture is not decoded";
        const int w = std::min(c.w, kSide - c.x), h = std::min(c.h, kSide - c.y);
        ASSERT_EQ(region.size(), static_cast<size_t>(w) * h * 4) << c.x << "," << c.y;
        // Decoded only after the region was copied; the other way round the copy could come from
        // memory and the row reader would go untested.
        const auto whole = data->pixels();
        for (int row = 0; row < h; ++row)
            ASSERT_TRUE(std::equal(region.begin() + static_cast<std::ptrdiff_t>(row) * w * 4,
                                   region.begin() + static_cast<std::ptrdiff_t>(row + 1) * w * 4,
                                   whole.begin() + (static_cast<std::ptrdiff_t>(c.y + row) * kSide + c.x) * 4))
                << c.x << "," << c.y << " row " << row;
    }
}

TEST(Texture, ARegionOfAPictureWhosePixelsWentAfterUploadIsReadBackFromItsGpuCopy) {
    // Every pixel different, some transparent with a colour of their own.
    constexpr int kW = 48, kH = 16;
    std::vector<std::uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 5), p[1] = static_cast<std::uint8_t>(y * 13);
            p[2] = static_cast<std::uint8_t>(x + y * 3);
            // Where x + y divides by 5, alpha is 0 but the colour stays: x = 4, y = 1 gives 20,
            // 13, 7, 0. Multiplying by alpha on the way back would wipe such colours and show
            // here.
            p[3] = (x + y) % 5 == 0 ? 0 : static_cast<std::uint8_t>(x * 9 + y * 17);
        }
    auto dir = tempDir();
    const auto path = dir / "uploaded.png";
    ASSERT_TRUE(savePng(path.string(), kW, kH, px));
    auto renderer = SdlRenderer::offscreen(64, 16);
    ASSERT_NE(renderer, nullptr);
    DropAfterUpload policy(true);
    auto t = Texture::fromFile(path.string());
    drawn(*renderer, {t});
    // Fatal, because with pixels still in memory the copies below would not have to come from the
    // GPU.
    ASSERT_FALSE(t->data()->hasPixels());
    // Only the GPU copy holds them now.
    std::filesystem::remove(path);
    struct Case {
        int x, y, w, h;
    };
    for (const Case c : {Case{0, 0, kW, kH}, Case{5, 3, 7, 9}, Case{47, 15, 1, 1}, Case{40, 10, 20, 20}}) {
        const auto region = t->data()->copyRegion(c.x, c.y, c.w, c.h);
        const int w = std::min(c.w, kW - c.x), h = std::min(c.h, kH - c.y);
        ASSERT_EQ(region.size(), static_cast<size_t>(w) * h * 4) << c.x << "," << c.y;
        for (int row = 0; row < h; ++row)
            ASSERT_TRUE(std::equal(region.begin() + static_cast<std::ptrdiff_t>(row) * w * 4,
                                   region.begin() + static_cast<std::ptrdiff_t>(row + 1) * w * 4,
                                   px.begin() + (static_cast<std::ptrdiff_t>(c.y + row) * kW + c.x) * 4))
                << c.x << "," << c.y << " row " << row;
        // Reading back must not refill the memory copy, or the next case could be served from it.
        EXPECT_FALSE(t->data()->hasPixels());
    }
    // The copy of a renderer that is no longer the one drawing is not read: the file is asked, and it is gone.
    auto second = SdlRenderer::offscreen(64, 16);
    // Creating the second renderer is enough to retire the first, even though that one still
    // exists. A copy that fails is an empty buffer.
    EXPECT_TRUE(t->data()->copyRegion(0, 0, 4, 4).empty());
    std::filesystem::remove_all(dir);
}

TEST(Texture, APictureThatNoLongerDecodesIsNotDrawn) {
    auto dir = tempDir();
    const auto path = dir / "cut.png";
    ASSERT_TRUE(savePng(path.string(), 16, 16, solid(16, 16, 255, 255, 255)));
    // A PNG begins with an 8-byte signature and a 25-byte IHDR chunk that holds the size, 33 bytes
    // together, so 40 bytes keep the size readable.
    std::filesystem::resize_file(path, 40);  // the header stays, the pixels are gone
    auto t = Texture::fromFile(path.string());
    EXPECT_EQ(t->width(), 16);
    EXPECT_TRUE(t->data()->pixels().empty());
    auto renderer = SdlRenderer::offscreen(64, 16);
    ASSERT_NE(renderer, nullptr);
    auto px = drawn(*renderer, {t});
    EXPECT_EQ(pixelAt(px, 64, 8, 8).r, 0);  // the black of the cleared frame
    EXPECT_EQ(renderer->failedCalls(), 0);
    std::filesystem::remove_all(dir);
}

TEST(TextureAtlas, LookupByNameAndPrefixInNameOrderFromFiles) {
    auto dir = tempDir();
    writePng(dir / "atlas.png", 64, 32);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the atlas is loaded. The image path is a bare name, found beside the XML file.
    std::ofstream(dir / "atlas.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="atlas.png">
  <SubTexture name="run_10" x="0" y="0" width="8" height="8"/>
  <SubTexture name="run_02" x="8" y="0" width="8" height="8"/>
  <SubTexture name="run_01" x="16" y="0" width="8" height="8" frameX="-2" frameY="-1" frameWidth="12" frameHeight="10"/>
  <SubTexture name="idle" x="24" y="0" width="16" height="16"/>
  <SubTexture x="0" y="0" width="1" height="1"/>
</TextureAtlas>)";
    auto atlas = TextureCache::atlas((dir / "atlas.xml").string());
    EXPECT_EQ(atlas, TextureCache::atlas((dir / "atlas.xml").string()));  // one load per process
    // Five entries, but the one without a name is left out.
    EXPECT_EQ(atlas->size(), 4u);
    EXPECT_EQ(atlas->texture()->width(), 64);
    auto idle = atlas->getTexture("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->region(), (Rect{24, 0, 16, 16}));
    EXPECT_EQ(atlas->getTexture("nope"), nullptr);
    EXPECT_EQ(atlas->getNames("run_"), (std::vector<std::string>{"run_01", "run_02", "run_10"}));
    auto frames = atlas->getTextures("run_");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->width(), 12);  // the trimmed one, by its frame
    EXPECT_EQ(frames[0]->height(), 10);
    EXPECT_EQ(frames[1]->region().x, 8);

    auto missing = TextureCache::atlas((dir / "missing.xml").string());
    EXPECT_EQ(missing->size(), 0u);
    EXPECT_EQ(missing->getTexture("idle"), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(TextureAtlas, BrokenXmlGivesAnEmptyAtlas) {
    // The text breaks off inside an attribute. Construction must neither throw nor keep the
    // half-read entry.
    TextureAtlas a(Texture::fromPixels(4, 4, solid(4, 4, 0, 0, 0)), "<TextureAtlas><SubTexture name=");
    EXPECT_EQ(a.size(), 0u);
}
