/*
 * Checks the string helpers against literal inputs and results, and the random source over long
 * runs of draws. The string cases are pure calls that share no state, so they can run in any
 * order. The random cases reseed the shared generator first, so their draws repeat from run to
 * run, and they check ranges and rough counts instead of exact values.
 */
#include "utils/StringUtil.h"

#include <gtest/gtest.h>

#include <map>

#include "utils/Rnd.h"

TEST(StringUtil, TrimOnlySpaces) {
    EXPECT_EQ(StringUtil::trim("  name  "), "name");
    // A text of nothing but spaces comes back unchanged here, whereas trimWhiteSpace empties it.
    EXPECT_EQ(StringUtil::trim("   "), "   ");
    EXPECT_EQ(StringUtil::trim(""), "");
    EXPECT_EQ(StringUtil::trim("\tname "), "\tname");
}

TEST(StringUtil, TrimWhiteSpaceLeavesNothingOfABlankText) {
    EXPECT_EQ(StringUtil::trimWhiteSpace("  ab  "), "ab");
    EXPECT_EQ(StringUtil::trimWhiteSpace("\t a b\r\n"), "a b");
    EXPECT_EQ(StringUtil::trimWhiteSpace("   "), "");
    EXPECT_EQ(StringUtil::trimWhiteSpace("\n\n"), "");
    EXPECT_EQ(StringUtil::trimWhiteSpace(""), "");
}

TEST(StringUtil, PlainTextShowsMarkupAsTyped) {
    EXPECT_EQ(StringUtil::plainText("<b>悟空</b> & 八戒"), "&lt;b&gt;悟空&lt;/b&gt; &amp; 八戒");
    // The ampersand is escaped as well, so a text that already holds an entity is shown as its
    // typed characters and does not turn into a bracket.
    EXPECT_EQ(StringUtil::plainText("&lt;"), "&amp;lt;");
}

TEST(StringUtil, FormatFillsFirstOccurrenceOnly) {
    // Argument n replaces the first "{n}" alone, so the second "{0}" survives.
    EXPECT_EQ(StringUtil::format("{0}-{0}-{1}", "a", "b"), "a-{0}-b");
    EXPECT_EQ(StringUtil::format("{0} {1}", 3), "3 {1}");
}

TEST(StringUtil, Strlen) {
    // The two ASCII letters count 1 each and the two Chinese characters 2 each: 1 + 1 + 2 + 2 = 6.
    EXPECT_EQ(StringUtil::strlen("ab中文"), 6);
    EXPECT_EQ(StringUtil::strlen("é"), 1);  // U+00E9 is below 256
}

TEST(StringUtil, PrefixSuffixLetterEscape) {
    EXPECT_FALSE(StringUtil::endsWith("ab", "abc"));
    EXPECT_TRUE(StringUtil::endsWith("hello", "lo"));
    EXPECT_TRUE(StringUtil::startsWith("x", ""));
    EXPECT_TRUE(StringUtil::isLetter("Ab"));
    EXPECT_FALSE(StringUtil::isLetter("A1"));
    EXPECT_FALSE(StringUtil::isLetter(""));
    EXPECT_FALSE(StringUtil::isLetter("["));
    // Angle brackets are escaped but the ampersand is left alone, unlike in plainText.
    EXPECT_EQ(StringUtil::escapeString("a<b>&c"), "a&lt;b&gt;&c");
    // The scan runs left to right without overlap: the first two letters become "b" and the single
    // "a" left over no longer matches.
    EXPECT_EQ(StringUtil::replace("aaa", "aa", "b"), "ba");
}

TEST(StringUtil, Utf16RoundTrip) {
    const std::string s = "a中😀";
    auto u = StringUtil::toUtf16(s);
    // The emoji lies outside the basic plane and takes a surrogate pair: 1 + 1 + 2 = 4 units.
    EXPECT_EQ(u.size(), 4u);
    EXPECT_EQ(StringUtil::fromUtf16(u), s);
}

TEST(Rnd, IntegerBounds) {
    Rnd::seed(1);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is exclusive, so the values are -10 to 9, which is 20 different ones.
        int v = Rnd::integer(-10, 10);
        ASSERT_GE(v, -10);
        ASSERT_LE(v, 9);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 20u);
    for (auto& [v, n] : seen) EXPECT_GT(n, 700) << v;  // about 1000 each
    for (int i = 0; i < 1000; ++i) {
        int v = Rnd::integer(0, 3);
        ASSERT_TRUE(v >= 0 && v <= 2);
    }
}

TEST(StringUtil, TrimSidesAndFormatEdges) {
    EXPECT_EQ(StringUtil::trimLeft("  a b  "), "a b  ");
    EXPECT_EQ(StringUtil::trimRight("  a b  "), "  a b");
    EXPECT_EQ(StringUtil::trimRight("a\n"), "a\n");  // only spaces count
    // Placeholders without an argument stay as they are, wherever they stand.
    EXPECT_EQ(StringUtil::format("{1}{0}{2}", "x"), "{1}x{2}");
    EXPECT_EQ(StringUtil::format("{0}/{1}/{2}", true, 'c', 2.5), "true/c/2.5");
    EXPECT_EQ(StringUtil::replace("a.b.c", ".", ""), "abc");
    // An empty search text matches nothing, so the input comes back whole.
    EXPECT_EQ(StringUtil::replace("abc", "", "x"), "abc");
    EXPECT_EQ(StringUtil::replaceFirst("{v}人{v}", "{v}", "3"), "3人{v}");
    EXPECT_EQ(StringUtil::replaceFirst("abc", "", "x"), "abc");
    EXPECT_EQ(StringUtil::replaceFirst("abc", "z", "x"), "abc");
    EXPECT_TRUE(StringUtil::isString("text"));
    EXPECT_TRUE(StringUtil::isString(std::string("text")));
    EXPECT_FALSE(StringUtil::isString(7));
    EXPECT_EQ(StringUtil::toLocaleUpperCase("abc中"), "ABC中");
}

TEST(Rnd, FloatingStaysBelowMaxAndIndexesAList) {
    Rnd::seed(7);
    const std::vector<int> list = {4, 5, 6};
    for (int i = 0; i < 5000; ++i) {
        // Doubles are 2 apart at this size, so 1e16 is the one value that passes both checks.
        const double f = Rnd::floating(1e16, 1e16 + 2);  // where rounding could reach max
        ASSERT_LT(f, 1e16 + 2);
        ASSERT_GE(f, 1e16);
        // The exclusive bound lets a list's size be passed directly: size 3 gives indexes 0 to 2.
        const int idx = Rnd::integer(0, static_cast<double>(list.size()));
        ASSERT_GE(idx, 0);
        ASSERT_LT(idx, 3);
    }
    // The floor goes toward minus infinity, not toward 0.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Rnd::integer(-1, 0), -1);
}
