/*
 * Draws a 640 x 960 gradient over the whole test stage, reads the frame back and compares the four
 * corners and the centre with the colours that went in, three passes with a new stage each.
 */
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Texture.h"
#include "support/TestStage.h"

using testing_support::TestStage;

// A picture exactly the size of the stage (the game's background) must render like any other.
TEST(FullStageImage, RendersInScreenshots) {
    for (int pass = 0; pass < 3; ++pass) {
        TestStage t;
        std::vector<std::uint8_t> px(640 * 960 * 4);
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 640; ++x) {
                auto* p = &px[(y * 640 + x) * 4];
                // Red grows with x and green with y, so a flipped, shifted or wrongly scaled
                // picture misses at the corners; at (320, 480) both come to 127.
                p[0] = static_cast<std::uint8_t>(x * 255 / 639);
                p[1] = static_cast<std::uint8_t>(y * 255 / 959);
                p[2] = 40;
                p[3] = 255;
            }
        t.stage().addChild(engine::Image::create(engine::Texture::fromPixels(640, 960, px)));
        std::vector<std::uint8_t> out;
        int w = 0, h = 0;
        ASSERT_TRUE(t.renderPixels(out, w, h));
        ASSERT_EQ(w, 640);
        ASSERT_EQ(h, 960);
        for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 959}, {639, 959}, {320, 480}}) {
            auto c = testing_support::pixelAt(out, w, x, y);
            EXPECT_NEAR(c.r, x * 255 / 639, 3) << x << "," << y;
            EXPECT_NEAR(c.g, y * 255 / 959, 3) << x << "," << y;
            EXPECT_NEAR(c.b, 40, 3);
        }
    }
}
