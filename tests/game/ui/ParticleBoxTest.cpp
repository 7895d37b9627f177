/*
 * Checks the box that draws a portrait over a frame picked by quality, either in a common small
 * size of 92 points or at the atlas picture's own size. The frame textures are made once, kept in
 * the static arrays textures and bigTextures, and shared by the boxes, so a change of atlas shows
 * only after reset(). Most tests use solid blocks of colour as frames, which makes a wrong choice
 * visible in one pixel. The last test loads the built art instead and compares portrait and frame
 * pixel by pixel.
 */
#include "ui/ParticleBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GlowFilter.h"
#include "engine/TextureAtlas.h"
#include "manager/Assets.h"
#include "manager/R.h"
#include "support/UiTestEnv.h"
#include "ui/Misc.h"

namespace {

// Each quality's frame a solid block of its own colour and size, so a frame shows which it is.
const std::uint32_t kColours[6] = {0xEEEEEE, 0x22CC44, 0x3355EE, 0x9944BB, 0xEE8822, 0xEECC11};

class ParticleBoxTest : public testing_support::UiTestEnv {
protected:
    void SetUp() override {
        UiTestEnv::SetUp();
        // Quality n uses entry n - 1 of kColours and of the texture arrays. Gold has a size of its
        // own and is not square, so a big frame that ignored its atlas size, or a small one that
        // was not brought to 92 x 92, would stand out.
        installAtlas("ui_2", {{"bg_headbigwhite", 178, 178, kColours[0]},
                              {"bg_headbiggreen", 178, 178, kColours[1]},
                              {"bg_headbigblue", 178, 178, kColours[2]},
                              {"bg_headbigpurple", 178, 178, kColours[3]},
                              {"bg_headbigorange", 178, 178, kColours[4]},
                              {"bg_headbiggold", 150, 140, kColours[5]}});
        installAtlas("HeroAtlasTexture", {{"SonGoku", 60, 70}});
    }
    static std::uint32_t rgbOf(const engine::Texture& t, int x, int y) {
        auto& data = *t.data();
        const auto& px = data.pixels();
        // The texture is a window into a wider picture, so the region's corner is added first and
        // rows are stepped by the full width. With four bytes a pixel, point (2, 1) of a region at
        // (10, 0) in a picture 100 wide starts at byte (100 + 12) * 4 = 448.
        const size_t at = (static_cast<size_t>(t.region().y + y) * data.width() + t.region().x + x) * 4;
        return (px[at] << 16) | (px[at + 1] << 8) | px[at + 2];
    }
    // The alpha of a picture's pixel at (x, y) of its full size; 0 outside it.
    static int alphaOf(const engine::Texture& t, int x, int y) {
        // A trimmed picture records its cut margin as a negative frame position. With a frame x of
        // -8, the point at 10 of the full picture is at 2 in the stored region, and a point at 5
        // falls in the margin and counts as transparent.
        const int offX = t.frame() ? static_cast<int>(-t.frame()->x) : 0;
        const int offY = t.frame() ? static_cast<int>(-t.frame()->y) : 0;
        const int rx = x - offX, ry = y - offY;
        if (rx < 0 || ry < 0 || rx >= static_cast<int>(t.region().width) || ry >= static_cast<int>(t.region().height))
            return 0;
        auto& data = *t.data();
        const auto px = data.pixels();
        const auto column = static_cast<size_t>(t.region().x) + rx, row = static_cast<size_t>(t.region().y) + ry;
        // Alpha is the fourth byte of the pixel.
        return px[(row * data.width() + column) * 4 + 3];
    }
};

}  // namespace

TEST_F(ParticleBoxTest, EachQualityGetsItsFrameSmallFromSharedCopiesOrAtTheAtlasSize) {
    for (int quality = 1; quality <= 6; ++quality) {
        SCOPED_TRACE(quality);
        auto small = ParticleBox::create(Misc::getImage("SonGoku", "HeroAtlasTexture"), quality);
        auto big = ParticleBox::create(Misc::getImage("SonGoku", "HeroAtlasTexture"), quality, ParticleBox::TYPE_BIG);
        // Comparing the pointers shows that the box uses the shared texture itself and not an
        // equal copy.
        EXPECT_EQ(small->frame()->texture(), ParticleBox::textures[quality - 1]);
        EXPECT_EQ(big->frame()->texture(), ParticleBox::bigTextures[quality - 1]);
        EXPECT_FLOAT_EQ(small->frame()->width(), 92);
        EXPECT_FLOAT_EQ(small->frame()->height(), 92);
        // The small copy is the atlas picture scaled: the same colour.
        EXPECT_EQ(rgbOf(*small->frame()->texture(), 46, 46), kColours[quality - 1]);
    }
    auto big = ParticleBox::create(nullptr, 6, ParticleBox::TYPE_BIG);
    EXPECT_FLOAT_EQ(big->frame()->width(), 150);
    EXPECT_FLOAT_EQ(big->frame()->height(), 140);
}

// A quality outside 1..6 draws the white frame.
TEST_F(ParticleBoxTest, AQualityOutsideOneToSixDrawsTheWhiteFrame) {
    // The values next to the range matter most: used unchecked, 0 would index the textures at -1
    // and 7 would index them at 6, past the last at 5.
    for (int quality : {0, -3, 7, 100}) {
        EXPECT_EQ(ParticleBox::create(nullptr, quality)->frame()->texture(), ParticleBox::textures[0]) << quality;
        EXPECT_EQ(ParticleBox::create(nullptr, quality, ParticleBox::TYPE_BIG)->frame()->texture(),
                  ParticleBox::bigTextures[0]);
    }
}

TEST_F(ParticleBoxTest, ThePortraitStandsCentredNineOrSeventeenPointsAboveTheFramesBottom) {
    auto small = ParticleBox::create(Misc::getImage("SonGoku", "HeroAtlasTexture"), 2);
    // The small portrait, 60 x 70, stands at x 16 and y 13, so its foot is at 83 of 92. In the
    // gold frame it stands at x 45 and y 53, with its foot at 123 of 140.
    EXPECT_FLOAT_EQ(small->portrait()->x(), (92 - 60) / 2.0f);
    EXPECT_FLOAT_EQ(small->portrait()->y() + 70, 92 - 9);
    auto big = ParticleBox::create(Misc::getImage("SonGoku", "HeroAtlasTexture"), 6, ParticleBox::TYPE_BIG);
    EXPECT_FLOAT_EQ(big->portrait()->x(), (150 - 60) / 2.0f);
    EXPECT_FLOAT_EQ(big->portrait()->y() + 70, 140 - 17);
    // Drawn over the frame.
    EXPECT_EQ(big->getChildIndex(big->frame().get()), 0);
    EXPECT_EQ(big->getChildIndex(big->portrait().get()), 1);
}

TEST_F(ParticleBoxTest, TheFrameKeepsThePortraitsNameOfTheMomentItWasMade) {
    auto portrait = Misc::getImage("SonGoku", "HeroAtlasTexture", true);
    auto box = ParticleBox::create(portrait, 3);
    // Name and touchability pass to the frame once, at creation. Renaming the portrait later does
    // not reach the frame, so code that looks for the box by name must use the earlier one.
    portrait->setName("head7");
    EXPECT_EQ(box->frame()->name(), "SonGoku");
    EXPECT_TRUE(box->frame()->touchable());

    // Without a portrait the box is just its frame, which then has no name and takes no touches.
    auto bare = ParticleBox::create(nullptr, 3);
    EXPECT_EQ(bare->frame()->name(), "");
    EXPECT_FALSE(bare->frame()->touchable());
    EXPECT_EQ(bare->numChildren(), 1);
}

TEST_F(ParticleBoxTest, TheFramesAreMadeOnceAndShared) {
    auto a = ParticleBox::create(nullptr, 4);
    ASSERT_TRUE(ParticleBox::hasInit);
    // Quality 4 is purple, at index 3. The pointer is kept so that a texture built again from the
    // new 60 x 60 block would be noticed.
    const auto copy = ParticleBox::textures[3];
    // A later atlas change is not seen: the textures live for the process.
    installAtlas("ui_2", {{"bg_headbigpurple", 60, 60, 0x000000}});
    auto b = ParticleBox::create(nullptr, 4);
    EXPECT_EQ(b->frame()->texture(), copy);
    EXPECT_EQ(a->frame()->texture(), b->frame()->texture());
}

TEST_F(ParticleBoxTest, TheYellowGlowComesAndGoes) {
    auto box = ParticleBox::create(nullptr, 5);
    EXPECT_EQ(box->frame()->filter(), nullptr);
    box->createGlow();
    // The glow is a filter on the frame, so it is looked for there and not on the box.
    auto glow = std::dynamic_pointer_cast<engine::GlowFilter>(box->frame()->filter());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->colour(), 0xFFFF00u);
    EXPECT_FLOAT_EQ(glow->strength(), 5);
    EXPECT_FLOAT_EQ(glow->blur(), 5);
    box->removeGlow();
    EXPECT_EQ(box->frame()->filter(), nullptr);
}

// What shows of a big portrait in its big frame lies in the frame's opening: nothing above or beside
// the frame, and nothing over its border, in the game's own pictures of units and goods.
TEST_F(ParticleBoxTest, ABigPortraitShowsInsideItsFramesOpening) {
    ASSERT_TRUE(useBuiltArt());
    // Frames made from the solid blocks have no opening, and every portrait would count as lying
    // over the border. The reset makes the next box build its frames from the art just loaded.
    ParticleBox::reset();
    int checked = 0;
    for (const std::string_view atlasName : {R::ATLAS_CHARACTER_BIG, R::ATLAS_CHARACTER_BIG2}) {
        auto atlas = Assets::getAtlas(atlasName);
        ASSERT_TRUE(atlas) << atlasName;
        for (const std::string& name : atlas->getNames()) {
            auto picture = atlas->getTexture(name);
            // Units and goods only: the atlases also hold bars and grounds.
            if (picture->width() != 176 || picture->height() != 176) continue;
            for (int quality = 1; quality <= 6; ++quality) {
                auto box = ParticleBox::create(engine::Image::create(picture), quality, ParticleBox::TYPE_BIG);
                const auto& frame = *box->frame()->texture();
                const int fw = static_cast<int>(frame.width()), fh = static_cast<int>(frame.height());
                // The position may be negative. In a frame of 178 x 178 a 176 portrait stands at x
                // 1 and y 178 - 17 - 176 = -15, so its top 15 rows lie above the frame and pass
                // only if they are transparent.
                const int px = static_cast<int>(box->portrait()->x()), py = static_cast<int>(box->portrait()->y());
                int outside = 0, overBorder = 0;
                for (int y = 0; y < 176; ++y)
                    for (int x = 0; x < 176; ++x) {
                        // Nearly transparent pixels of the portrait are ignored, and the frame
                        // counts as border only from about half opacity, so soft edges on either
                        // side do not fail the test.
                        if (alphaOf(*picture, x, y) < 32) continue;
                        const int bx = px + x, by = py + y;
                        if (bx < 0 || by < 0 || bx >= fw || by >= fh) ++outside;
                        else if (alphaOf(frame, bx, by) >= 128) ++overBorder;
                    }
                EXPECT_EQ(outside, 0) << name << " in " << atlasName << ", quality " << quality;
                EXPECT_EQ(overBorder, 0) << name << " in " << atlasName << ", quality " << quality;
                // One failing quality is enough to report a picture; the rest would mostly repeat
                // the message.
                if (outside || overBorder) break;
            }
            ++checked;
        }
    }
    // Without a lower bound the test would pass with nothing checked, for instance if the size
    // filter above matched no picture.
    EXPECT_GT(checked, 180);
}
