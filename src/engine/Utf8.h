#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The code point at s[i], advancing i past it. A malformed or cut-off sequence reads as U+FFFD and
// skips only what belongs to it, so decoding never stops early.
std::uint32_t decodeUtf8(std::string_view s, std::size_t& i);
// Appends the UTF-8 of a code point; surrogates, 0 and values beyond U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, std::uint32_t cp);
// Number of code points.
std::size_t utf8Length(std::string_view s);
// A byte that continues a sequence (never the first byte of a code point).
inline bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace engine
