/*
 * Checks the colour arithmetic, text markup and width estimates against literal results, and the
 * filter helpers on a small quad.
 */
#include "utils/UIUtil.h"

#include <gtest/gtest.h>

#include "engine/ColorMatrixFilter.h"
#include "engine/GlowFilter.h"
#include "engine/Quad.h"

TEST(UIUtil, ColourHelpers) {
    EXPECT_EQ(UIUtil::hexColorToDecimal("ff8800"), 0xFF8800u);
    EXPECT_EQ(UIUtil::hexColorToDecimal("#00FF01"), 0x00FF01u);
    EXPECT_EQ(UIUtil::hexColorToDecimal("xyz"), 0u);
    EXPECT_EQ(UIUtil::rgbToHex(255, 136, 0), 0xFF8800u);
    // Channels are clamped to 0..255 before packing: 300 becomes 255 and -1 becomes 0.
    EXPECT_EQ(UIUtil::rgbToHex(300, -1, 1), 0xFF0001u);
    // Inverted channels 255, 0, 0: mean 85.
    EXPECT_EQ(UIUtil::getInverseColor(0x00FFFF), 0x555555u);
    // A Chinese character counts as one, like a letter, and 10 is added unless the third argument
    // says otherwise.
    EXPECT_EQ(UIUtil::getTextWidth("ab中", 12), 3 * 12 + 10);
    EXPECT_EQ(UIUtil::getTextWidth("ab", 10, 0), 20);
}

TEST(UIUtil, SetTextColorMarkup) {
    // The colour is written without leading zeros, so 0x00ff00 appears as "ff00".
    EXPECT_EQ(UIUtil::setTextColor("金币", 0x00ff00), "<font color = '#ff00' size='13' face = '宋体' >金币</font>");
    // Size 0 drops the size attribute, and the true flag appends a line break.
    EXPECT_EQ(UIUtil::setTextColor("a", 0xABCDEF, 0, true, "Arial"), "<font color = '#abcdef' face = 'Arial' >a</font>\n");
    EXPECT_EQ(UIUtil::setTextColor("", 0xFF), "");
    EXPECT_EQ(UIUtil::setTextColor("undefined", 0xFF), "");
}

TEST(UIUtil, ReplaceFirstOfEachPatternAndFilters) {
    EXPECT_EQ(UIUtil::replace("{a} {b} {a}", {"{a}", "{b}"}, {"1", "2"}), "1 2 {a}");
    auto grey = UIUtil::grayFilter();
    EXPECT_FLOAT_EQ(grey->entry(0), 0.3086f);
    EXPECT_FLOAT_EQ(grey->entry(6), 0.6094f);
    EXPECT_FLOAT_EQ(grey->entry(12), 0.082f);
    auto q = engine::Quad::create(4, 4, 0xFFFFFF);
    UIUtil::addFilter(*q, grey);
    // Removing a filter the quad does not carry leaves the current one in place.
    UIUtil::removeFilter(*q, UIUtil::yellowGlow());
    EXPECT_EQ(q->filter(), grey);
    UIUtil::removeFilter(*q, grey);
    EXPECT_EQ(q->filter(), nullptr);
    EXPECT_EQ(UIUtil::textFormat(20).fontName, "宋体");
}
