#include "engine/TextCache.h"
#include "engine/Texture.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(TextCache, DropsOldestUnheldEntriesPastTheBudget) {
    TextCache cache;
    cache.setPixelBudget(250);  // room for two 10 x 10 texts
    auto render = [] {
        TextCache::Entry e;
        e.tiles.push_back({Texture::fromPixels(10, 10, std::vector<std::uint8_t>(400, 255))});
        return e;
    };
    TextFormat f;
    auto held = cache.get("a", f, 50, 20, render);
    cache.get("b", f, 50, 20, render);
    cache.get("c", f, 50, 20, render);
    cache.get("d", f, 50, 20, render);
    EXPECT_EQ(cache.stats().renders, 4u);
    EXPECT_LE(cache.size(), 3u);

    // "a" is still shown by a label, so it stays and costs no new render.
    EXPECT_EQ(cache.get("a", f, 50, 20, render), held);
    EXPECT_EQ(cache.stats().renders, 4u);
    // "b" was dropped: asking again renders it anew.
    cache.get("b", f, 50, 20, render);
    EXPECT_EQ(cache.stats().renders, 5u);

    // Any difference in the look or the box is another entry.
    TextFormat red = f;
    red.colour = 0xff0000;
    cache.get("a", red, 50, 20, render);
    cache.get("a", f, 51, 20, render);
    EXPECT_EQ(cache.stats().renders, 7u);
}
