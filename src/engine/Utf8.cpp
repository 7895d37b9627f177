/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of malformed input instead
 * of failing. decodeUtf8 moves the caller's index past what it consumed, by at least one byte, so
 * loops such as the one in utf8Length end.
 */
#include "engine/Utf8.h"

namespace engine {

// Requires i < s.size(). The lead byte tells how many bytes follow, and each adds six bits: E2 82
// AC gives 0x2, then 0x82, then 0x20AC.
std::uint32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size()) {
            // A sequence cut off by the end of the text gives one U+FFFD and uses up the rest.
            i = s.size();
            return 0xFFFD;
        }
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Stops on the offending byte so it is decoded next: E2 41 gives U+FFFD, then "A".
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    // Zero, surrogates and values above the Unicode range are written as U+FFFD, which takes three
    // bytes.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // 0xE9 becomes C3 A9: the top bits 3 go in the lead byte, the low six bits 0x29 in the
        // second.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Counts code points, not bytes or visible characters; each U+FFFD from malformed input counts as
// one.
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) decodeUtf8(s, i);
    return n;
}

}  // namespace engine
