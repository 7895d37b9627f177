#pragma once
#include "engine/Geometry.h"
#include "engine/TextMarkup.h"

#include <cstddef>
#include <cstdint>
#include <span>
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
//
// The layout holds its plain text once; lines and their pieces are byte ranges of it, so what it
// keeps grows with the text and the number of lines, never with their product.
class TextLayout {
public:
    // A 2-pixel gutter runs round the inside of the box, as in the text fields the layouts were made for.
    static constexpr float kGutter = 2;

    // A stretch of one line in one look.
    struct Piece {
        std::size_t begin = 0, end = 0;  // bytes of text()
        TextStyle style;                 // size already scaled by autoScale
        float x = 0;                     // from the line's left
        float width = 0;
    };
    struct Line {
        std::size_t firstPiece = 0, pieceCount = 0;  // in the layout's pieces
        float x = 0, y = 0;                          // top-left in the box
        float width = 0, height = 0, ascent = 0;
    };

    static TextLayout make(std::string_view text, const TextFormat& format, float boxWidth, float boxHeight);
    // How far one character of plain text moves the pen in that format (a tab indents by four spaces;
    // 0 without a font).
    static float glyphAdvance(std::uint32_t codePoint, const TextFormat& format);

    // The plain text (markup read, entities decoded) that the pieces cut up.
    const std::string& text() const { return text_; }
    const std::vector<Line>& lines() const { return lines_; }
    std::span<const Piece> pieces(const Line& line) const {
        return std::span<const Piece>(pieces_).subspan(line.firstPiece, line.pieceCount);
    }
    std::string_view pieceText(const Piece& piece) const {
        return std::string_view(text_).substr(piece.begin, piece.end - piece.begin);
    }
    // Size of the laid-out text (without the gutter).
    float textWidth() const { return textWidth_; }
    float textHeight() const { return textHeight_; }
    // The font size used: the one asked for, or smaller after autoScale.
    int fontSize() const { return fontSize_; }
    // Everything fits the box without cutting a word.
    bool fits() const { return fits_; }
    // The plain text of each line, for tests and debugging.
    std::vector<std::string> lineTexts() const;
    // The memory the layout keeps (its text, lines and pieces), in bytes.
    std::size_t bytesHeld() const;

private:
    std::string text_;
    std::vector<Line> lines_;
    std::vector<Piece> pieces_;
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

// Where the lines stand, cut to the box (whole pixels); empty when nothing is inked.
Rect textInkBounds(const TextLayout& layout, float boxWidth, float boxHeight);
TextBitmap renderTextLayout(const TextLayout& layout, float boxWidth, float boxHeight);
// Only the part of the text inside `clip` (box coordinates, whole pixels); the bitmap never exceeds it,
// and lines or stretches of a line outside it are not rasterised at all.
TextBitmap renderTextLayout(const TextLayout& layout, const Rect& clip);
// The same cut into tiles of at most side x side pixels, row by row from the top-left, in one pass:
// each stretch of text is rasterised once, whatever number of tiles it crosses.
std::vector<TextBitmap> renderTextTiles(const TextLayout& layout, const Rect& clip, int side);

}  // namespace engine
