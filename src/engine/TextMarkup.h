#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text in one look. Line breaks are kept as "\n" inside the text.
struct TextSpan {
    std::string text;
    std::uint32_t colour = 0;  // 0xRRGGBB
    int size = 12;             // pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Reads the small markup the game's texts carry: <font color='#rrggbb' size='n'|'+n'|'-n'>,
// <b>, <i>, <u>, <br>, <p> (a paragraph ends a line) and the entities &lt; &gt; &amp; &quot;
// &apos; &#n; &#xn;. Other tags (<a>, <span>, <li>, <textformat>...) are dropped with their
// attributes, never shown; a "<" that opens no tag stays as text. "\r\n" and "\r" become "\n".
std::vector<TextSpan> parseTextMarkup(std::string_view text, const TextSpan& base);

// The text without tags, entities decoded.
std::string stripTextMarkup(std::string_view text);

}  // namespace engine
