/*
 * Checks how text is broken into lines, scaled, aligned and turned into pixels, with no stage or
 * cache involved. Markup text, a format and a box go into TextLayout::make, and the result holds
 * the lines, their styled pieces and whether everything fitted. renderTextLayout then draws that
 * result into an RGBA bitmap that carries its own offset within the box. Most expected positions
 * rest on CJK characters being as wide as the font size, so they can be worked out by hand.
 */
#include "engine/TextLayout.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TextFormat format(int size, HAlign h = HAlign::Left, VAlign v = VAlign::Top, bool autoScale = false) {
    TextFormat f;
    f.size = size;
    f.hAlign = h;
    f.vAlign = v;
    f.autoScale = autoScale;
    return f;
}

// A box whose inner width holds `chars` CJK characters of `size` pixels (they are square).
float boxFor(int chars, int size) { return chars * size + 2 * TextLayout::kGutter + 0.5f; }

}  // namespace

TEST(TextLayout, WrapsBetweenCjkCharactersKeepingLatinWordsWhole) {
    const auto f = format(20);
    struct Case {
        const char* text;
        int chars;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"一二三四五六七", 3, {"一二三", "四五六", "七"}},
        // No line starts with closing punctuation: the character before it moves down too.
        {"一二三。四五", 3, {"一二", "三。四", "五"}},
        {"一二三，、四", 3, {"一二", "三，、", "四"}},
        // Nor ends with opening punctuation.
        {"一二《三四》", 3, {"一二", "《三", "四》"}},
    };
    for (const auto& c : cases) {
        // Three characters of 20 need 60 pixels of inner width. The height of 500 is ample, so
        // only the width decides the breaks.
        const TextLayout l = TextLayout::make(c.text, f, boxFor(c.chars, 20), 500);
        EXPECT_EQ(l.lineTexts(), c.lines) << c.text;
    }
}

TEST(TextLayout, MixedLatinAndChinese) {
    const auto f = format(20);
    const float box = boxFor(8, 20);
    const TextLayout l = TextLayout::make("获得 Excalibur 一把和金币 1200 枚", f, box, 500);
    for (const std::string& line : l.lineTexts()) {
        // Both searches must agree: a line that holds the start of the word has to hold all of it,
        // and other lines hold neither.
        EXPECT_EQ(line.find("Excal") != std::string::npos, line.find("Excalibur") != std::string::npos) << line;
        EXPECT_EQ(line.find("12") != std::string::npos, line.find("1200") != std::string::npos) << line;
        // Spaces at a break are dropped from both sides of it, so none is left to shift an aligned
        // line.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    EXPECT_GT(l.lines().size(), 1u);
    EXPECT_LE(l.textWidth(), box - 2 * TextLayout::kGutter);
    EXPECT_TRUE(l.fits());

    // A word longer than the line is cut rather than overflowing.
    const TextLayout longWord = TextLayout::make("Supercalifragilistic", f, boxFor(3, 20), 500);
    EXPECT_GT(longWord.lines().size(), 1u);
    // The pieces stay within the width and there is height to spare, yet cutting a word already
    // counts as not fitting. Automatic scaling relies on this to shrink a long word instead of
    // cutting it.
    EXPECT_FALSE(longWord.fits());
    EXPECT_LE(longWord.textWidth(), boxFor(3, 20));
}

TEST(TextLayout, ExplicitBreaksAndMarkup) {
    const auto f = format(16);
    const TextLayout l = TextLayout::make("第一行\n第二行<br/>第三行\r\n\n末", f, 400, 400);
    // A carriage return with its line feed is one break; the second line feed then makes the empty
    // fourth line.
    EXPECT_EQ(l.lineTexts(), (std::vector<std::string>{"第一行", "第二行", "第三行", "", "末"}));
    // The empty line takes the full height of a line, so the five are equally tall.
    EXPECT_EQ(l.textHeight(), l.lines()[0].height * 5);

    const TextLayout m = TextLayout::make("获得<font color='#ff0000'>金币</font>x<b>2</b>", f, 400, 400);
    ASSERT_EQ(m.lines().size(), 1u);
    const auto pieces = m.pieces(m.lines()[0]);
    // A new piece starts where the style changes: 获得, 金币, x and 2. The closing tag returns to the
    // base style, so x is a piece of its own.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(m.pieceText(pieces[1]), "金币");
    EXPECT_EQ(pieces[1].style.colour, 0xff0000u);
    EXPECT_TRUE(pieces[3].style.bold);
    EXPECT_EQ(m.lineTexts()[0], "获得金币x2");
}

TEST(TextLayout, AutoScaleShrinksUntilTheTextFits) {
    const float w = boxFor(5, 20), h = 30;
    const char* text = "一二三四五六七八九十 Latin words";
    const TextLayout fixed = TextLayout::make(text, format(20), w, h);
    EXPECT_FALSE(fixed.fits());
    EXPECT_EQ(fixed.fontSize(), 20);

    const TextLayout scaled = TextLayout::make(text, format(20, HAlign::Center, VAlign::Center, true), w, h);
    EXPECT_TRUE(scaled.fits());
    EXPECT_LT(scaled.fontSize(), 20);
    EXPECT_LE(scaled.textHeight(), h - 2 * TextLayout::kGutter);
    EXPECT_LE(scaled.textWidth(), w - 2 * TextLayout::kGutter);
    // One size larger would not have fitted.
    const TextLayout larger = TextLayout::make(text, format(scaled.fontSize() + 1), w, h);
    EXPECT_FALSE(larger.fits());

    // Text that fits keeps its size; a long word shrinks instead of being cut.
    EXPECT_EQ(TextLayout::make("短", format(20, HAlign::Center, VAlign::Center, true), w, h).fontSize(), 20);
    // With 400 pixels of height only the width can force the shrink.
    const TextLayout word = TextLayout::make("Incomprehensibilities", format(20, HAlign::Left, VAlign::Top, true), w, 400);
    EXPECT_TRUE(word.fits());
    EXPECT_EQ(word.lines().size(), 1u);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
    const float w = 200, h = 100;
    const TextLayout left = TextLayout::make("标题", format(20, HAlign::Left, VAlign::Top), w, h);
    const TextLayout centre = TextLayout::make("标题", format(20, HAlign::Center, VAlign::Center), w, h);
    const TextLayout right = TextLayout::make("标题", format(20, HAlign::Right, VAlign::Bottom), w, h);
    // All three layouts have the same text and size, so the measures of one serve for the others.
    const float lw = left.lines()[0].width, lh = left.textHeight();
    EXPECT_FLOAT_EQ(left.lines()[0].x, TextLayout::kGutter);
    EXPECT_FLOAT_EQ(left.lines()[0].y, TextLayout::kGutter);
    // With a line of 40 in a box of 200 this gives 80. The gutters are equal on both sides and
    // cancel out when centring.
    EXPECT_FLOAT_EQ(centre.lines()[0].x, (w - lw) / 2);
    EXPECT_FLOAT_EQ(centre.lines()[0].y, (h - lh) / 2);
    EXPECT_FLOAT_EQ(right.lines()[0].x, w - TextLayout::kGutter - lw);
    EXPECT_FLOAT_EQ(right.lines()[0].y, h - TextLayout::kGutter - lh);
    // Two characters of 20 pixels.
    EXPECT_FLOAT_EQ(lw, 40);
}

TEST(TextLayout, RendersInkInTheRunColours) {
    const TextLayout l = TextLayout::make("<font color='#ff0000'>红</font><font color='#0000ff'>蓝</font>",
                                          format(24, HAlign::Left, VAlign::Top), 100, 40);
    const TextBitmap bmp = renderTextLayout(l, 100, 40);
    ASSERT_GT(bmp.width, 0);
    // Four bytes a pixel, rows packed without padding, which the index computed below depends on.
    ASSERT_EQ(bmp.rgba.size(), static_cast<size_t>(bmp.width * bmp.height * 4));
    int red = 0, blue = 0;
    for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
            const std::uint8_t* p = &bmp.rgba[(y * bmp.width + x) * 4];
            // Skips faint edge pixels, whose colour says little about the run they belong to.
            if (p[3] < 200) continue;
            // The bitmap need not start at the left of the box, so its offset is added before
            // comparing with layout positions.
            const float boxX = bmp.x + x;
            if (p[0] > 200 && p[2] < 50) {
                ++red;
                // The red character spans 2 to 26, the gutter and then 24 pixels of glyph. One
                // pixel of tolerance is left for smoothing, here and for the blue one that starts
                // at 26.
                EXPECT_LT(boxX, 2 + 24 + 1);
            }
            if (p[2] > 200 && p[0] < 50) {
                ++blue;
                EXPECT_GE(boxX, 2 + 24 - 1);
            }
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    // Empty text yields a bitmap without pixels, so a caller has to expect an empty buffer.
    EXPECT_TRUE(renderTextLayout(TextLayout::make("", format(12), 10, 10), 10, 10).rgba.empty());
}

// A tab is white space that indents: it moves the pen and draws nothing (the font has no glyph for it,
// and handing it over drew a missing-glyph box in the run's colour).
TEST(TextLayout, ATabIndentsAndLeavesNoInk) {
    const auto f = format(24, HAlign::Left, VAlign::Top);
    const float tab = TextLayout::glyphAdvance('\t', f);
    EXPECT_GE(tab, 2 * TextLayout::glyphAdvance(' ', f)) << "wide enough to read as an indent";
    const char* texts[] = {"<font color='#00ff00'>\t</font><font color='#0000ff'>蓝</font>",
                           "红<font color='#00ff00'>\t\t</font><font color='#0000ff'>蓝</font>",
                           "<font color='#00ff00'>\t</font>\n<font color='#00ff00'>\t</font><font color='#0000ff'>蓝</font>"};
    // Where the blue character must begin: after one tab; after a 24 pixel character and two tabs;
    // and after one tab again, because the line break returns the pen to the left.
    const float blueFrom[] = {2 + tab, 2 + 24 + 2 * tab, 2 + tab};
    for (int c = 0; c < 3; ++c) {
        const TextLayout l = TextLayout::make(texts[c], f, 300, 80);
        const TextBitmap bmp = renderTextLayout(l, 300, 80);
        int green = 0, blue = 0;
        for (int y = 0; y < bmp.height; ++y) {
            for (int x = 0; x < bmp.width; ++x) {
                const std::uint8_t* p = &bmp.rgba[(y * bmp.width + x) * 4];
                // Lower than in the colour test above, so that even a thin or smoothed box drawn
                // for the tab would be counted as green.
                if (p[3] < 100) continue;
                if (p[1] > 150 && p[0] < 100 && p[2] < 100) ++green;
                if (p[2] > 200 && p[0] < 50) {
                    ++blue;
                    EXPECT_GE(bmp.x + x, blueFrom[c] - 1) << texts[c];
                }
            }
        }
        EXPECT_EQ(green, 0) << texts[c];
        EXPECT_GT(blue, 20) << texts[c];
    }
}

// An answer of a megabyte without a break, shown in a dialog's box: the layout keeps the text once and a
// few bytes a line, not a copy of the text for every line it wraps into.
TEST(TextLayout, AMegabyteWithoutBreaksIsHeldOnce) {
    struct Case {
        const char* name;
        std::string text;
        bool autoScale;
    };
    std::string cjk;
    while (cjk.size() < (1u << 20)) cjk += "齐天大圣";
    std::string marked;
    while (marked.size() < (1u << 20)) marked += "<b>金</b><font color='#ff0000'>币</font>";
    const Case cases[] = {
        {"latin", std::string(1u << 20, 'a'), false},
        {"chinese", cjk, false},
        {"markup", marked, false},
        {"latin, shrunk to fit", std::string(1u << 20, 'x'), true},
    };
    for (const auto& c : cases) {
        const TextLayout l = TextLayout::make(c.text, format(20, HAlign::Center, VAlign::Center, c.autoScale), 400, 210);
        ASSERT_GT(l.lines().size(), 1000u) << c.name;
        // Less than the input when there is markup, since tags become styles and are not kept in
        // the text.
        EXPECT_LE(l.text().size(), c.text.size()) << c.name;
        std::size_t pieces = 0;
        for (const auto& line : l.lines()) pieces += line.pieceCount;
        // The text once, one record for each line and each piece, and 4096 bytes to spare for the
        // rest. A copy of the text in every line would pass this at once.
        EXPECT_LT(l.bytesHeld(), l.text().capacity() + l.lines().size() * sizeof(TextLayout::Line) +
                                     pieces * sizeof(TextLayout::Piece) + 4096)
            << c.name;
        // Linear in the text: a few times its size, where a copy per line would be thousands of times.
        EXPECT_LT(l.bytesHeld(), 8 * c.text.size()) << c.name;
        std::string joined;
        for (const auto& line : l.lineTexts()) joined += line;
        // Holds because these texts have no spaces or line breaks, which would be left out of the
        // lines.
        EXPECT_EQ(joined, l.text()) << c.name << ": every character is on a line";
        EXPECT_FALSE(l.fits()) << c.name;
        if (c.autoScale) {
            // Shrinking ends at size 4 even though the text still does not fit, so scaling alone
            // does not promise a fit.
            EXPECT_EQ(l.fontSize(), 4) << c.name;
        }
    }
}

// Only what is in the clip is drawn, and the bitmap never passes it.
TEST(TextLayout, RendersOnlyTheClippedPart) {
    const std::string text(1u << 20, 'a');
    const TextLayout l = TextLayout::make(text, format(20), 400, 210);
    const TextBitmap whole = renderTextLayout(l, 400, 210);
    EXPECT_LE(whole.width, 400);
    EXPECT_LE(whole.height, 210);
    // Lies wholly within the inked area, so the bitmap is expected to match the clip exactly in
    // place and size.
    const TextBitmap part = renderTextLayout(l, Rect{100, 50, 64, 64});
    EXPECT_EQ(part.x, 100);
    EXPECT_EQ(part.y, 50);
    EXPECT_EQ(part.width, 64);
    EXPECT_EQ(part.height, 64);
    int inked = 0;
    // Starts at 3 to read the alpha byte of each pixel; each comparison adds 0 or 1.
    for (std::size_t i = 3; i < part.rgba.size(); i += 4) inked += part.rgba[i] > 128;
    EXPECT_GT(inked, 100);
    // The same pixels as the whole box has there.
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            // Goes through box coordinates, as each bitmap has its own offset: column 0 of the
            // part is box column 100, which is column 100 - whole.x of the whole.
            const int wx = part.x + x - whole.x, wy = part.y + y - whole.y;
            // Stops at the first difference, so a misplaced clip gives one message and not
            // thousands.
            ASSERT_EQ(part.rgba[(y * part.width + x) * 4 + 3], whole.rgba[(wy * whole.width + wx) * 4 + 3]) << x << "," << y;
        }
    }
}
