/*
 * Tests drawing from the display tree down to pixels. Most tests build a scene on a TestStage, run
 * logic frames, and then inspect the last batch: its vertices, its runs and the number of draw
 * calls. Others read pixels back, and one drives Stage, RenderSupport and SdlRenderer by hand to
 * show a RenderTexture. The movie clip test uses the same frame stepping to check timing on the
 * juggler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Quad.h"
#include "engine/QuadBatch.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "support/TestStage.h"

using namespace engine;
using testing_support::pixelAt;
using testing_support::TestStage;

namespace {
// Fills a 64x64 texture with one opaque colour, so a sampled pixel tells which texture was drawn.
std::shared_ptr<Texture> makeAtlas(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return Texture::fromPixels(64, 64, std::move(px));
}

// Each picture is a 16x16 region of the given atlas. Pictures cut from one atlas share its
// texture, which is what lets neighbours join in one run.
std::shared_ptr<Image> imageAt(const std::shared_ptr<Texture>& atlas, float x, float y) {
    auto img = Image::create(Texture::fromTexture(atlas, Rect{0, 0, 16, 16}));
    img->setPosition(x, y);
    return img;
}
}  // namespace

TEST(Render, OneDrawCallPerRunOfTextureBlendAndClip) {
    TestStage ts;
    auto& stage = ts.stage();
    auto a = makeAtlas(255, 0, 0), b = makeAtlas(0, 255, 0);
    for (int i = 0; i < 50; ++i) stage.addChild(imageAt(a, float(i), 0));
    ts.runFrames(1);
    EXPECT_EQ(ts.app().drawCalls(), 1);
    // 50 pictures with 4 vertices each.
    EXPECT_EQ(ts.app().lastBatch().vertices().size(), 200u);

    stage.addChild(imageAt(b, 0, 50));   // another atlas
    stage.addChild(imageAt(a, 0, 100));  // back to the first
    auto add = imageAt(a, 0, 150);
    add->setBlendMode(BlendMode::Add);
    stage.addChild(add);
    auto clipped = Sprite::create();
    clipped->setClipRect(Rect{0, 0, 10, 10});
    clipped->addChild(imageAt(a, 0, 0));
    stage.addChild(clipped);
    auto hidden = imageAt(b, 0, 0);
    hidden->setVisible(false);
    stage.addChild(hidden);
    auto transparent = imageAt(b, 0, 0);
    transparent->setAlpha(0);
    stage.addChild(transparent);
    ts.runFrames(1);
    // a x50 | b | a | a(add) | a(clipped); hidden and transparent pictures make no run.
    EXPECT_EQ(ts.app().drawCalls(), 5);
    const auto& runs = ts.app().lastBatch().runs();
    // Fatal on mismatch, because the lines below index runs 3 and 4.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[3].blend, BlendMode::Add);
    EXPECT_TRUE(runs[4].clip.enabled);
    EXPECT_EQ(runs[4].clip.w, 10);
}

TEST(Render, UvClampedAndLetterboxAppliedToVertices) {
    TestStage ts(1080, 1920);
    auto atlas = makeAtlas(1, 2, 3);
    auto img = Image::create(atlas);
    img->setPosition(10, 20);
    ts.stage().addChild(img);
    ts.runFrames(1);
    const auto& v = ts.app().lastBatch().vertices();
    ASSERT_EQ(v.size(), 4u);
    // The 640x960 stage is scaled by 1.6875 to fill the 1080 width and becomes 1620 high. The 300
    // pixels left of 1920 are split, giving a 150 pixel offset at the top. The picture's corner
    // (10, 20) therefore lands at (16.875, 183.75).
    const float s = 1080.0f / 640.0f;
    EXPECT_NEAR(v[0].x, 10 * s, 1e-3);
    EXPECT_NEAR(v[0].y, 150 + 20 * s, 1e-3);
    EXPECT_NEAR(v[3].x, (10 + 64) * s, 1e-3);
    for (const auto& q : v) {
        EXPECT_GE(q.u, 0);
        EXPECT_LE(q.u, 1);
        EXPECT_GE(q.v, 0);
        EXPECT_LE(q.v, 1);
    }
}

TEST(Render, ScreenshotOfASmallScene) {
    TestStage ts;
    auto& stage = ts.stage();
    stage.setColour(0x102030);
    auto red = makeAtlas(255, 0, 0);
    auto panel = Sprite::create();
    panel->setPosition(100, 100);
    panel->addChild(Quad::create(200, 120, 0xFFFFFF));
    auto tile = Image::create(red);
    tile->setPosition(20, 20);
    panel->addChild(tile);
    auto half = Quad::create(100, 100, 0x0000FF);
    // Positions are relative to the panel, so this square starts at (250, 140) on the stage. The
    // panel ends at x = 300, so the sample at (280, 160) below has white behind it: red is 255 *
    // 0.5, about 128, and blue stays 255.
    half->setPosition(150, 40);
    half->setAlpha(0.5f);
    panel->addChild(half);
    stage.addChild(panel);
    auto clip = Sprite::create();
    clip->setPosition(400, 400);
    // The clip is in the sprite's own coordinates and shows stage pixels 400 to 450. The quad
    // itself reaches 600, so the stage colour at (470, 470) can only be due to the clip.
    clip->setClipRect(Rect{0, 0, 50, 50});
    clip->addChild(Quad::create(200, 200, 0x00FF00));
    stage.addChild(clip);
    auto spun = Image::create(red);
    // With the pivot at the middle of the 64x64 tile, the position below places its centre and the
    // turn keeps that centre fixed.
    spun->setPivotX(32);
    spun->setPivotY(32);
    spun->setPosition(320, 700);
    // An eighth of a turn makes the tile a diamond with a half-diagonal of 32 * sqrt(2), about
    // 45.25. The point 40 above the centre is inside; the point 30 right and 30 up is not, as 30 +
    // 30 exceeds 45.25, though it would lie in the unturned square.
    spun->setRotation(0.785398f);
    stage.addChild(spun);

    ASSERT_TRUE(ts.screenshot("screenshots/engine_scene.png"));
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(ts.renderPixels(px, w, h));
    // The size must be right before pixelAt uses w as the row length.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 960);
    auto at = [&](int x, int y) { return pixelAt(px, w, x, y); };
    EXPECT_EQ(at(5, 5).r, 0x10);  // stage colour
    EXPECT_EQ(at(5, 5).b, 0x30);
    EXPECT_EQ(at(110, 110).g, 255);  // white panel
    EXPECT_EQ(at(150, 150).r, 255);  // red tile over it
    EXPECT_EQ(at(150, 150).g, 0);
    auto blend = at(280, 160);       // half blue over white
    EXPECT_NEAR(blend.r, 128, 3);
    EXPECT_NEAR(blend.b, 255, 3);
    EXPECT_EQ(at(420, 420).g, 255);  // inside the clip
    EXPECT_EQ(at(470, 470).g, 0x20);  // clipped away: stage colour
    EXPECT_EQ(at(320, 700).r, 255);  // the turned tile's centre
    EXPECT_EQ(at(320, 700 - 40).r, 255);  // a corner of the diamond reaches 45 px up
    EXPECT_EQ(at(320 + 30, 700 - 30).r, 0x10);  // the unturned corner is empty
}

TEST(Render, QuadBatchDrawsManyPicturesAsOneObject) {
    TestStage ts;
    auto atlas = makeAtlas(0, 0, 255);
    auto batch = QuadBatch::create();
    for (int i = 0; i < 10; ++i) {
        auto img = imageAt(atlas, float(i * 20), 0);
        batch->addImage(*img);
    }
    batch->addQuad(*Quad::create(5, 5));
    batch->setPosition(10, 10);
    ts.stage().addChild(batch);
    ts.runFrames(1);
    // The ten pictures share one atlas and form one run; the plain quad has no texture and needs a
    // second.
    EXPECT_EQ(ts.app().drawCalls(), 2);
    EXPECT_EQ(batch->numQuads(), 11);
    // The last picture starts at 9 * 20 = 180 and is 16 wide; the small quad at the origin adds
    // nothing.
    EXPECT_NEAR(batch->width(), 196, 1e-3);
    // The stage point (20, 20) is (10, 10) inside the batch, on its first picture. The hit is the
    // batch itself, since the pictures were copied in as quads and are not children.
    EXPECT_EQ(ts.stage().hitTest({20, 20}), batch.get());
}

TEST(MovieClip, AdvancesFramesOnTheJugglerAndCompletes) {
    TestStage ts;
    auto atlas = makeAtlas(1, 1, 1);
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(Texture::fromTexture(atlas, Rect{float(i * 10), 0, 10, 10}));
    auto clip = MovieClip::create(frames, 10);  // 6 logic frames per picture
    clip->setLoop(false);
    int completes = 0;
    clip->addEventListener(events::Complete, [&](Event&) { ++completes; });
    ts.stage().addChild(clip);
    // Being on the stage does not advance the clip; the juggler does, so it is added to both.
    ts.juggler().add(clip);
    ts.runFrames(5);
    EXPECT_EQ(clip->currentFrame(), 0);
    ts.runFrames(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), frames[1]);
    // This makes 18 frames in all, 3 pictures of 6 frames each. The clip completes at the end of
    // the last picture and, without looping, stays on it.
    ts.runFrames(12);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(clip->isComplete());
    ts.runFrames(30);
    EXPECT_EQ(completes, 1);
    // Disposing must also take the clip off the juggler, which would otherwise go on advancing it.
    clip->dispose();
    EXPECT_FALSE(ts.juggler().contains(clip.get()));
}

TEST(RenderTexture, DrawsIntoATextureShownByAnImage) {
    auto renderer = SdlRenderer::offscreen(64, 64);
    ASSERT_NE(renderer, nullptr);
    auto rt = RenderTexture::create(32, 32);
    auto q = Quad::create(16, 16, 0x00FF00);
    // The square covers 8 to 24 in both directions of the 32x32 texture, so of the sampled points
    // (16, 16) is inside it, (2, 2) is in the texture but bare, and (40, 40) is beyond the
    // texture.
    q->setPosition(8, 8);
    rt->clear();
    rt->draw(*q);
    EXPECT_EQ(rt->drawCount(), 1);

    Stage stage(64, 64);
    auto img = Image::create(rt);
    stage.addChild(img);
    RenderBatch batch;
    RenderSupport support(batch);
    // The identity matrix makes stage units equal to pixels, so the sample positions need no
    // scaling.
    support.renderTree(stage, Matrix{});
    renderer->drawFrame(batch);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->readPixels(px, w, h));
    EXPECT_EQ(pixelAt(px, w, 16, 16).g, 255);  // drawn into the texture
    EXPECT_EQ(pixelAt(px, w, 2, 2).g, 0);      // the rest of it stays transparent
    EXPECT_EQ(pixelAt(px, w, 40, 40).g, 0);    // outside the texture
}
