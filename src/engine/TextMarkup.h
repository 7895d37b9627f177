#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The look of a stretch of text.
struct TextStyle {
    std::uint32_t colour = 0;  // 0xRRGGBB
    int size = 12;             // pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one look. Line breaks are kept as "\n" inside the text.
struct TextSpan : TextStyle {
    std::string text;
};

// Marked-up text read once: the plain text, and the runs of it that share a look as byte ranges of
// that one text (so a long text is held once, however it is cut up later).
struct StyledText {
    struct Run {
        TextStyle style;
        std::size_t begin = 0, end = 0;
    };
    std::string text;
    std::vector<Run> runs;  // in order, covering the text, neighbours differ in look
};

// Reads the small markup the game's texts carry: <font color='#rrggbb' size='n'|'+n'|'-n'>,
// <b>, <i>, <u>, <br>, <p> (a paragraph ends a line) and the entities &lt; &gt; &amp; &quot;
// &apos; &#n; &#xn;. Other tags (<a>, <span>, <li>, <textformat>...) are dropped with their
// attributes, never shown; a "<" that opens no tag stays as text. "\r\n" and "\r" become "\n".
StyledText parseStyledText(std::string_view text, const TextStyle& base);
// The same as spans, each with its own copy of its text.
std::vector<TextSpan> parseTextMarkup(std::string_view text, const TextSpan& base);

// The text without tags, entities decoded.
std::string stripTextMarkup(std::string_view text);

// The text with each of the characters in `which` (any of "&", "<", ">") written as its entity, so
// that the markup reader shows them as they stand.
std::string escapeTextMarkup(std::string_view text, std::string_view which);

}  // namespace engine
