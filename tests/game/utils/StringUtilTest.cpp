#include "utils/StringUtil.h"

#include <gtest/gtest.h>

#include <map>

#include "utils/Rnd.h"

TEST(StringUtil, TrimOnlySpaces) {
    EXPECT_EQ(StringUtil::trim("  name  "), "name");
    EXPECT_EQ(StringUtil::trim("   "), "   ");
    EXPECT_EQ(StringUtil::trim(""), "");
    EXPECT_EQ(StringUtil::trim("\tname "), "\tname");
}

TEST(StringUtil, FormatFillsFirstOccurrenceOnly) {
    EXPECT_EQ(StringUtil::format("{0}-{0}-{1}", "a", "b"), "a-{0}-b");
    EXPECT_EQ(StringUtil::format("{0} {1}", 3), "3 {1}");
}

TEST(StringUtil, Strlen) {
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
    EXPECT_EQ(StringUtil::escapeString("a<b>&c"), "a&lt;b&gt;&c");
    EXPECT_EQ(StringUtil::replace("aaa", "aa", "b"), "ba");
}

TEST(StringUtil, Utf16RoundTrip) {
    const std::string s = "a中😀";
    auto u = StringUtil::toUtf16(s);
    EXPECT_EQ(u.size(), 4u);
    EXPECT_EQ(StringUtil::fromUtf16(u), s);
}

TEST(Rnd, IntegerBounds) {
    Rnd::seed(1);
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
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
