/*
 * Lays styled text out in lines inside a box and rasterises the result into RGBA tiles. Markup is
 * parsed once into plain text and style runs, which are broken greedily into lines; with autoScale
 * the breaking is repeated at ever smaller sizes until the text fits or the smallest size is
 * reached. Lines and pieces are byte ranges of the plain text with positions, and drawing walks
 * them again, asking for fonts by the same styles. Measuring and drawing share one process-wide
 * cache of character advances, so the pen moves by the same amounts in both.
 */
#include "engine/TextLayout.h"

#include "engine/FontLibrary.h"
#include "engine/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

bool isCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

std::vector<std::uint32_t> sortedSet(std::u32string_view chars) {
    std::vector<std::uint32_t> out(chars.begin(), chars.end());
    std::sort(out.begin(), out.end());
    return out;
}

// No line may begin with these.
bool isClosing(std::uint32_t c) {
    // Built once, on the first call, and sorted because binary_search needs ascending order, which
    // the literal does not have.
    static const std::vector<std::uint32_t> set = sortedSet(
        U",.!?;:)]}%'\"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011\u3015\u3009"
        U"\u300B\u3017\u3019\u301B\uFF3D\uFF5D\uFF1E\u201D\u2019\u2026\u2025\u30FB\u3005\u30FC\uFF05\u2103"
        U"\u00B0\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3"
        U"\u30E3\u30E5\u30E7\uFF5E\u301C");
    return std::binary_search(set.begin(), set.end(), c);
}

// No line may end with these.
bool isOpening(std::uint32_t c) {
    static const std::vector<std::uint32_t> set = sortedSet(
        U"([{\u300C\u300E\u3010\u3014\u3008\u300A\u3016\u3018\u301A\uFF08\uFF3B\uFF5B\uFF1C\u201C\u2018\uFF04\uFFE5");
    return std::binary_search(set.begin(), set.end(), c);
}

// A no-break space is not in the list, so it stays glued to the Latin words beside it.
bool isSpace(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// The punctuation rules come first and beat the CJK rule. After blanks a break is allowed just
// before the next visible character: in "ab  cd" that is before c, not between the two spaces, so
// the blanks stay with the earlier line.
bool breakBefore(std::uint32_t prev, std::uint32_t cur) {
    if (isClosing(cur) || isOpening(prev)) return false;
    if (isSpace(prev)) return !isSpace(cur);
    return isCjk(prev) || isCjk(cur);
}

// Pen advances of one font, asked of the font once per character.
class Advances {
public:
    explicit Advances(TTF_Font* font) : font_(font) { ascii_.fill(-1); }
    float of(std::uint32_t cp) {
        if (cp < ascii_.size()) {
            float& a = ascii_[cp];
            // Measuring a tab comes back into of() for the space; the reference stays valid
            // because ascii_ never reallocates.
            if (a < 0) a = measure(cp);
            return a;
        }
        const auto it = other_.find(cp);
        if (it != other_.end()) return it->second;
        const float a = measure(cp);
        other_.emplace(cp, a);
        return a;
    }

private:
    float measure(std::uint32_t cp) {
        if (!font_ || cp == '\n') return 0;
        if (cp == '\t') return kTabSpaces * of(' ');
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
        return static_cast<float>(adv);
    }
    // A tab indents by this many spaces; the font has no picture for it.
    static constexpr float kTabSpaces = 4;
    TTF_Font* font_;
    std::array<float, 128> ascii_;
    std::unordered_map<std::uint32_t, float> other_;
};

// Entries are keyed by font pointer and kept to the end of the process, so a TTF_Font must stay
// open and unchanged once it has been here. Each sits behind a unique_ptr: RunAt keeps raw
// pointers to them, which must survive a rehash of the map.
Advances& advancesOf(TTF_Font* font) {
    static std::unordered_map<const TTF_Font*, std::unique_ptr<Advances>> cache;
    auto& slot = cache[font];
    if (!slot) slot = std::make_unique<Advances>(font);
    return *slot;
}

TTF_Font* fontOf(const TextStyle& s) { return FontLibrary::instance().font(s.size, s.bold, s.italic); }

// One look of the text at the size being tried.
struct RunAt {
    TextStyle style;
    // Byte range in the plain text. The runs must follow one another and cover the text to its
    // end, since the lookups step forward until a run's end lies past the current byte.
    std::size_t begin, end;
    TTF_Font* font;
    Advances* advances;
};

struct Attempt {
    std::vector<TextLayout::Line> lines;
    std::vector<TextLayout::Piece> pieces;
    float width = 0, height = 0;
    bool cutWord = false;
    bool abandoned = false;  // stopped once it could no longer fit
};

// Keeps references to the text and the runs, which must outlive it, and moves its result out, so
// each object runs once.
class LineBreaker {
public:
    LineBreaker(const std::string& text, const std::vector<RunAt>& runs, float maxWidth, int baseSize)
        : text_(text), runs_(runs), maxWidth_(maxWidth) {
        TTF_Font* baseFont = FontLibrary::instance().font(baseSize, false, false);
        emptyHeight_ = baseFont ? static_cast<float>(TTF_FontHeight(baseFont)) : static_cast<float>(baseSize);
        emptyAscent_ = baseFont ? static_cast<float>(TTF_FontAscent(baseFont)) : static_cast<float>(baseSize);
    }

    // Breaks the whole text into lines; with a height limit it stops as soon as the text is known not
    // to fit (taller than the limit, or a word cut), since the caller then tries a smaller size.
    Attempt run(float stopAboveHeight) {
        // Each outer turn builds one line from s and ends in a soft break, a newline or the end of
        // the text. With advances of 10 and maxWidth 45, "ab cd" reaches 40 at c, and d would make
        // 50; the last break lies before c, so "ab" and "cd" come out. "abcdef" has no break, is
        // cut after d and sets cutWord.
        const std::size_t n = text_.size();
        std::size_t s = 0, sRun = 0;
        for (;;) {
            float w = 0;
            std::size_t i = s, run = sRun;
            std::uint32_t prev = 0;
            std::size_t lastBreak = 0, lastBreakRun = 0;
            bool soft = false;
            std::size_t end = 0, endRun = 0;
            while (i < n) {
                while (runs_[run].end <= i) ++run;
                std::size_t next = i;
                const std::uint32_t cp = decodeUtf8(text_, next);
                if (cp == '\n') break;
                if (i > s && breakBefore(prev, cp)) {
                    lastBreak = i;
                    lastBreakRun = run;
                }
                const float cw = runs_[run].advances->of(cp);
                // The test i > s lets the first character in however narrow the box, or the loop
                // would never advance. Blanks may run past the edge, because emit trims them from
                // the line's end.
                if (w + cw > maxWidth_ && i > s && !isSpace(cp)) {
                    soft = true;
                    if (lastBreak > s) {
                        end = lastBreak;
                        endRun = lastBreakRun;
                    } else {
                        end = i;  // one word wider than the line: cut it
                        endRun = run;
                        out_.cutWord = true;
                    }
                    break;
                }
                w += cw;
                prev = cp;
                i = next;
            }
            if (soft) {
                emit(s, end, sRun);
                s = end;
                // The run index may lag behind s once the blanks are skipped but must never lead
                // it; the lookups catch up by stepping forward.
                sRun = endRun;
                // The blanks at a soft break end the line before.
                for (;;) {
                    if (s >= n) break;
                    std::size_t next = s;
                    if (!isSpace(decodeUtf8(text_, next))) break;
                    s = next;
                }
                if (s >= n) break;
                if (tooTall(stopAboveHeight)) break;
                continue;
            }
            // Empty text gets here with s and i at 0 and still yields one empty line.
            emit(s, i, sRun);
            if (i >= n) break;
            s = i + 1;  // after an explicit line break; a break at the very end leaves an empty line
            sRun = run;
            if (tooTall(stopAboveHeight)) break;
        }
        return std::move(out_);
    }

private:
    bool tooTall(float limit) {
        // A negative limit means the caller wants every line, fitting or not.
        if (limit < 0 || (out_.height <= limit && !out_.cutWord)) return false;
        out_.abandoned = true;
        return true;
    }

    // Trailing blanks hang outside the line: where the shown part of [s, e) ends.
    std::size_t trimmedEnd(std::size_t s, std::size_t e) const {
        // Going back byte by byte works in UTF-8: no byte of a longer character equals a space or
        // a tab.
        while (e > s) {
            const char c = text_[e - 1];
            if (c == ' ' || c == '\t') {
                --e;
            } else if (e - s >= 3 && text_.compare(e - 3, 3, "\xE3\x80\x80") == 0) {  // U+3000
                e -= 3;
            } else {
                break;
            }
        }
        return e;
    }

    // Adds the line [s, e), one piece for each run its shown part touches. The index passed as run
    // may be that of the run holding s or an earlier one.
    void emit(std::size_t s, std::size_t e, std::size_t run) {
        TextLayout::Line line;
        line.firstPiece = out_.pieces.size();
        const std::size_t end = trimmedEnd(s, e);
        float pen = 0;
        for (std::size_t i = s; i < end;) {
            while (runs_[run].end <= i) ++run;
            const RunAt& r = runs_[run];
            TextLayout::Piece p;
            p.begin = i;
            p.end = std::min(end, r.end);
            p.style = r.style;
            p.x = pen;
            while (i < p.end) p.width += r.advances->of(decodeUtf8(text_, i));
            p.end = i;  // a code point cut by the run's end stays whole
            pen += p.width;
            if (r.font) {
                // The tallest font sets the line's height and the largest ascent its baseline, so
                // fonts of height 20 and 14 share a line of 20.
                line.height = std::max(line.height, static_cast<float>(TTF_FontHeight(r.font)));
                line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(r.font)));
            }
            out_.pieces.push_back(p);
        }
        line.pieceCount = out_.pieces.size() - line.firstPiece;
        line.width = pen;
        if (line.pieceCount == 0) {
            line.height = emptyHeight_;
            line.ascent = emptyAscent_;
        }
        line.y = out_.height;
        out_.height += line.height;
        out_.width = std::max(out_.width, line.width);
        out_.lines.push_back(line);
    }

    const std::string& text_;
    const std::vector<RunAt>& runs_;
    float maxWidth_;
    float emptyHeight_ = 0, emptyAscent_ = 0;
    Attempt out_;
};

// Sizes set in the markup shrink in proportion to the base: a run of 18 over a base of 12, tried
// at 10, becomes 15. Rounding is kept from reaching 0.
std::vector<RunAt> runsAt(const StyledText& styled, int size, int baseSize) {
    std::vector<RunAt> out;
    out.reserve(styled.runs.size());
    for (const auto& r : styled.runs) {
        TextStyle style = r.style;
        if (size != baseSize)
            style.size = std::max(1, static_cast<int>(std::lround(style.size * static_cast<double>(size) / baseSize)));
        TTF_Font* font = fontOf(style);
        out.push_back({style, r.begin, r.end, font, &advancesOf(font)});
    }
    return out;
}

}  // namespace

// Parses once, then breaks the text at the asked size and, with autoScale, one pixel smaller each
// turn until it fits. Alignment comes last, since it needs the final line widths and total height.
TextLayout TextLayout::make(std::string_view text, const TextFormat& format, float boxWidth, float boxHeight) {
    TextStyle base;
    base.colour = format.colour & 0xFFFFFF;
    base.size = std::max(1, format.size);
    base.bold = format.bold;
    base.italic = format.italic;
    StyledText styled = parseStyledText(text, base);

    const float maxWidth = std::max(1.f, boxWidth - 2 * kGutter);
    const float maxHeight = std::max(1.f, boxHeight - 2 * kGutter);
    TextLayout result;
    int size = base.size;
    Attempt attempt;
    for (;;) {
        // Shrinking stops at 4 pixels, where text stops being readable anyway.
        const bool last = !format.autoScale || size <= 4;
        const std::vector<RunAt> runs = runsAt(styled, size, base.size);
        attempt = LineBreaker(styled.text, runs, maxWidth, size).run(last ? -1.f : maxHeight);
        // An attempt can end unabandoned and still be too big: the breaker does not test the
        // height after the final line, and a single glyph wider than the box is let through uncut.
        result.fits_ =
            !attempt.abandoned && !attempt.cutWord && attempt.width <= maxWidth && attempt.height <= maxHeight;
        if (last || result.fits_) break;
        --size;
    }
    // Moved only now, because every attempt reads it; pieces hold offsets, not pointers, so they
    // remain valid.
    result.text_ = std::move(styled.text);
    result.fontSize_ = size;
    result.textWidth_ = attempt.width;
    result.textHeight_ = attempt.height;
    result.lines_ = std::move(attempt.lines);
    result.pieces_ = std::move(attempt.pieces);
    result.lines_.shrink_to_fit();
    result.pieces_.shrink_to_fit();

    float top = kGutter;
    // In a box 30 high, text of 14 starts at 8 when centred and at 14 when set to the bottom. Text
    // of 40 would centre at -5 and is held at the gutter.
    if (format.vAlign == VAlign::Center) top = (boxHeight - result.textHeight_) / 2;
    else if (format.vAlign == VAlign::Bottom) top = boxHeight - kGutter - result.textHeight_;
    top = std::max(top, kGutter);  // text taller than the box is cut at the bottom, as in a text field
    for (Line& line : result.lines_) {
        if (format.hAlign == HAlign::Left) line.x = kGutter;
        else if (format.hAlign == HAlign::Center) line.x = (boxWidth - line.width) / 2;
        else line.x = boxWidth - kGutter - line.width;
        line.x = std::max(line.x, kGutter);
        line.y += top;
    }
    return result;
}

float TextLayout::glyphAdvance(std::uint32_t codePoint, const TextFormat& format) {
    if (codePoint == '\n') return 0;
    // Uses the same cache and size floor as make, so the answer agrees with the laid-out widths of
    // unscaled text.
    return advancesOf(FontLibrary::instance().font(std::max(1, format.size), format.bold, format.italic)).of(codePoint);
}

std::vector<std::string> TextLayout::lineTexts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& l : lines_) {
        std::string s;
        for (const Piece& p : pieces(l)) s += pieceText(p);
        out.push_back(std::move(s));
    }
    return out;
}

std::size_t TextLayout::bytesHeld() const {
    return sizeof(*this) + text_.capacity() + lines_.capacity() * sizeof(Line) + pieces_.capacity() * sizeof(Piece);
}

namespace {

// Ink may reach past a line's pen width (italic slant, overhanging glyphs).
float overhang(const TextLayout::Line& line) { return line.height / 4 + 1; }

// Code points rasterised together: short enough that a long line costs only what is drawn of it.
constexpr std::size_t kChunkBytes = 256;

}  // namespace

Rect textInkBounds(const TextLayout& layout, float boxWidth, float boxHeight) {
    if (layout.lines().empty() || layout.textWidth() <= 0) return {};
    float x0 = boxWidth, x1 = 0, y0 = boxHeight, y1 = 0;
    for (const auto& l : layout.lines()) {
        if (l.pieceCount == 0) continue;
        // Only the last piece can lean out past the line's right end.
        const bool italic = layout.pieces(l).back().style.italic;
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x + l.width + (italic ? l.height / 4 : 0));
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y + l.height);
    }
    const int bx0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int by0 = std::max(0, static_cast<int>(std::floor(y0)));
    // Rounds outward to whole pixels, with one spare column on the right: x 10.4 and width 30.2 in
    // a box 100 wide give 10 to 42.
    const int bx1 = std::min(static_cast<int>(std::ceil(boxWidth)), static_cast<int>(std::ceil(x1)) + 1);
    const int by1 = std::min(static_cast<int>(std::ceil(boxHeight)), static_cast<int>(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return {};
    return {static_cast<float>(bx0), static_cast<float>(by0), static_cast<float>(bx1 - bx0),
            static_cast<float>(by1 - by0)};
}

TextBitmap renderTextLayout(const TextLayout& layout, float boxWidth, float boxHeight) {
    return renderTextLayout(layout, textInkBounds(layout, boxWidth, boxHeight));
}

TextBitmap renderTextLayout(const TextLayout& layout, const Rect& clip) {
    std::vector<TextBitmap> tiles = renderTextTiles(layout, clip, std::numeric_limits<int>::max());
    return tiles.empty() ? TextBitmap{} : std::move(tiles.front());
}

// Makes all tiles first, transparent, then walks the lines and pieces in chunks. Of the nested
// helpers, draw turns a chunk into pixels, stamp spreads them over the tiles they cross, and blend
// mixes a single pixel.
std::vector<TextBitmap> renderTextTiles(const TextLayout& layout, const Rect& clip, int side) {
    std::vector<TextBitmap> tiles;
    if (clip.isEmpty() || side <= 0) return tiles;
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    const int width = static_cast<int>(std::ceil(clip.right())) - x0;
    const int height = static_cast<int>(std::ceil(clip.bottom())) - y0;
    if (width <= 0 || height <= 0) return tiles;
    // Rounds up without adding side to width, which would overflow for the largest side. Width 300
    // with side 128 gives 299 / 128 + 1 = 3 columns of 128, 128 and 44.
    const int cols = (width - 1) / side + 1, rows = (height - 1) / side + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            TextBitmap t;
            t.x = x0 + c * side;
            t.y = y0 + r * side;
            t.width = std::min(side, width - c * side);
            t.height = std::min(side, height - r * side);
            t.rgba.assign(static_cast<std::size_t>(t.width) * t.height * 4, 0);
            tiles.push_back(std::move(t));
        }
    }

    // Straight-alpha "over": glyphs of neighbouring pieces may touch.
    auto blend = [](std::uint8_t* d, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        if (a == 0) return;
        if (d[3] == 0 || a == 255) {
            d[0] = r, d[1] = g, d[2] = b, d[3] = a;
            return;
        }
        // Colour 200 at alpha 128 over an opaque 100: 200 * 0.502 + 100 * 0.498 gives 150, and the
        // alpha stays 255.
        const float sa = a / 255.f, da = d[3] / 255.f;
        const float oa = sa + da * (1 - sa);
        auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
            return static_cast<std::uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
        };
        d[0] = mix(r, d[0]), d[1] = mix(g, d[1]), d[2] = mix(b, d[2]);
        d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    };
    // Lays straight ARGB pixels, w x h with the given pitch, at (ox, oy) of the clip onto every tile
    // they reach.
    auto stamp = [&](const Uint32* pixels, int pitch, int w, int h, int ox, int oy) {
        const int cx0 = std::max(0, ox), cy0 = std::max(0, oy);
        const int cx1 = std::min(width, ox + w), cy1 = std::min(height, oy + h);
        if (cx1 <= cx0 || cy1 <= cy0) return;
        // With side 128, columns 120 to 139 fall on tiles 120 / 128 = 0 and 139 / 128 = 1.
        for (int r = cy0 / side; r <= (cy1 - 1) / side; ++r) {
            for (int c = cx0 / side; c <= (cx1 - 1) / side; ++c) {
                TextBitmap& t = tiles[static_cast<std::size_t>(r) * cols + c];
                const int tx = c * side, ty = r * side;
                for (int y = std::max(cy0, ty); y < std::min(cy1, ty + t.height); ++y) {
                    const Uint32* row = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(pixels) +
                                                                        static_cast<std::ptrdiff_t>(y - oy) * pitch);
                    std::uint8_t* out = &t.rgba[static_cast<std::size_t>(y - ty) * t.width * 4];
                    for (int x = std::max(cx0, tx); x < std::min(cx1, tx + t.width); ++x) {
                        const Uint32 p = row[x - ox];
                        blend(out + static_cast<std::size_t>(x - tx) * 4, static_cast<std::uint8_t>(p >> 16),
                              static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
                              static_cast<std::uint8_t>(p >> 24));
                    }
                }
            }
        }
    };

    auto draw = [&](TTF_Font* font, const TextStyle& style, const std::string& chunk, float chunkWidth, int ox, int oy) {
        const SDL_Color colour{static_cast<Uint8>(style.colour >> 16), static_cast<Uint8>(style.colour >> 8),
                               static_cast<Uint8>(style.colour), 255};
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, chunk.c_str(), colour);
        if (!rendered) return;
        SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? rendered
                                : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            stamp(static_cast<const Uint32*>(argb->pixels), argb->pitch, argb->w, argb->h, ox, oy);
            SDL_UnlockSurface(argb);
            if (style.underline) {
                // The underline is a single row just below the baseline, as long as the pen's
                // advance rather than the surface.
                const int w = static_cast<int>(std::lround(chunkWidth));
                const Uint32 line = 0xFF000000u | (style.colour & 0xFFFFFFu);
                const std::vector<Uint32> underline(static_cast<std::size_t>(std::max(0, w)), line);
                if (w > 0) stamp(underline.data(), w * 4, w, 1, ox, oy + TTF_FontAscent(font) + 1);
            }
            // Freed only when converted: otherwise argb is the same surface as rendered, which is
            // freed next.
            if (argb != rendered) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(rendered);
    };

    const std::string& text = layout.text();
    const float left = static_cast<float>(x0), right = static_cast<float>(x0 + width);
    const float top = static_cast<float>(y0), bottom = static_cast<float>(y0 + height);
    for (const auto& line : layout.lines()) {
        if (line.y >= bottom || line.y + line.height <= top) continue;
        if (line.x >= right + overhang(line) || line.x + line.width + overhang(line) <= left) continue;
        for (const auto& piece : layout.pieces(line)) {
            TTF_Font* font = fontOf(piece.style);
            if (!font || piece.end <= piece.begin) continue;
            Advances& advances = advancesOf(font);
            // Pieces share the line's baseline: with line.y 10, a line ascent of 18 and a font
            // ascent of 12, the surface's top is at 16 in the box.
            const int oy = static_cast<int>(std::lround(line.y + line.ascent - TTF_FontAscent(font))) - y0;
            float pen = line.x + piece.x;
            for (std::size_t i = piece.begin; i < piece.end;) {
                // A tab only moves the pen: handed to the font it would draw as a missing glyph.
                if (text[i] == '\t') {
                    pen += advances.of('\t');
                    ++i;
                    continue;
                }
                const std::size_t chunkStart = i;
                const float chunkX = pen;
                // The limit is tested before a character is decoded, so a chunk may pass 256 bytes
                // by a few but never splits a character.
                while (i < piece.end && i - chunkStart < kChunkBytes && text[i] != '\t')
                    pen += advances.of(decodeUtf8(text, i));
                i = std::min(i, piece.end);
                // The pen has already moved past the skipped chunk, so later ones keep their
                // place.
                if (pen + overhang(line) <= left) continue;
                // Chunks run left to right, so the rest of the piece lies beyond the clip too.
                if (chunkX >= right + overhang(line)) break;
                draw(font, piece.style, text.substr(chunkStart, i - chunkStart), pen - chunkX,
                     static_cast<int>(std::lround(chunkX)) - x0, oy);
            }
        }
    }
    return tiles;
}

}  // namespace engine
