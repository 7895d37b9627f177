/*
 * Checks UTF-8 decoding, counting and encoding against known code points, with U+FFFD replacing
 * what is invalid.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

using engine::decodeUtf8;

TEST(Utf8, DecodesAndSurvivesMalformedInput) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> codePoints;
    };
    const Case cases[] = {
        {"a中😀", {'a', 0x4E2D, 0x1F600}},
        {"\xE4\xB8", {0xFFFD}},               // cut off at the end
        {"\xE4x", {0xFFFD, 'x'}},             // a broken sequence keeps the next character
        {"\xFF" "b", {0xFFFD, 'b'}},          // a byte that starts nothing
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> got;
        // Only decodeUtf8 moves i, so a call that consumed nothing on bad bytes would loop
        // forever.
        for (std::size_t i = 0; i < c.text.size();) got.push_back(decodeUtf8(c.text, i));
        EXPECT_EQ(got, c.codePoints) << c.text;
        EXPECT_EQ(engine::utf8Length(c.text), c.codePoints.size());
    }
    std::string out;
    // 0xD800 is a surrogate with no valid UTF-8 form, so it is appended as U+FFFD, bytes EF BF BD.
    for (std::uint32_t cp : {0x61u, 0x4E2Du, 0x1F600u, 0xD800u}) engine::appendUtf8(out, cp);
    EXPECT_EQ(out, "a中😀\xEF\xBF\xBD");
}
