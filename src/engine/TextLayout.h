#pragma once
#include "engine/TextMarkup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextFormat {
    std::string fontName = "Verdana";  // every name maps to the one CJK font
    int size = 12;                     // pixels
    std::uint32_t colour = 0;          // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    bool autoScale = false;  // shrink the font until the text fits its box
    bool operator==(const TextFormat&) const = default;
};

// Text (with markup) broken into lines inside a box. Lines wrap at spaces between Latin words and
// between any two CJK characters, never before closing punctuation nor after opening punctuation;
// a Latin word longer than a line is cut. Works without a renderer: measuring needs only the font.
class TextLayout {
public:
    // A 2-pixel gutter runs round the inside of the box, as in the text fields the layouts were made for.
    static constexpr float kGutter = 2;

    struct Piece {
        std::string text;
        TextSpan style;  // size already scaled by autoScale
        float x = 0;     // from the line's left
        float width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float x = 0, y = 0;  // top-left in the box
        float width = 0, height = 0, ascent = 0;
    };

    static TextLayout make(std::string_view text, const TextFormat& format, float boxWidth, float boxHeight);
    // How far one character of plain text moves the pen in that format (a tab as a space, 0 without a font).
    static float glyphAdvance(std::uint32_t codePoint, const TextFormat& format);

    const std::vector<Line>& lines() const { return lines_; }
    // Size of the laid-out text (without the gutter).
    float textWidth() const { return textWidth_; }
    float textHeight() const { return textHeight_; }
    // The font size used: the one asked for, or smaller after autoScale.
    int fontSize() const { return fontSize_; }
    // Everything fits the box without cutting a word.
    bool fits() const { return fits_; }
    // The plain text of each line, for tests and debugging.
    std::vector<std::string> lineTexts() const;

private:
    std::vector<Line> lines_;
    float textWidth_ = 0, textHeight_ = 0;
    int fontSize_ = 0;
    bool fits_ = true;
};

// Straight RGBA pixels of laid-out text, covering only the inked part of the box.
struct TextBitmap {
    int x = 0, y = 0;  // where the bitmap's top-left sits in the box
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

TextBitmap renderTextLayout(const TextLayout& layout, float boxWidth, float boxHeight);

}  // namespace engine
