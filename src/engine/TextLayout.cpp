#include "engine/TextLayout.h"

#include "engine/FontLibrary.h"
#include "engine/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

struct Glyph {
    std::uint32_t cp;
    std::size_t span;
    std::size_t byteStart, byteLength;
    float width;
};


bool isCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// No line may begin with these.
bool isClosing(std::uint32_t c) {
    static const std::u32string set =
        U",.!?;:)]}%'\"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011\u3015\u3009"
        U"\u300B\u3017\u3019\u301B\uFF3D\uFF5D\uFF1E\u201D\u2019\u2026\u2025\u30FB\u3005\u30FC\uFF05\u2103"
        U"\u00B0\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3"
        U"\u30E3\u30E5\u30E7\uFF5E\u301C";
    return set.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

// No line may end with these.
bool isOpening(std::uint32_t c) {
    static const std::u32string set =
        U"([{\u300C\u300E\u3010\u3014\u3008\u300A\u3016\u3018\u301A\uFF08\uFF3B\uFF5B\uFF1C\u201C\u2018\uFF04\uFFE5";
    return set.find(static_cast<char32_t>(c)) != std::u32string::npos;
}

bool isSpace(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool breakBefore(std::uint32_t prev, std::uint32_t cur) {
    if (isClosing(cur) || isOpening(prev)) return false;
    if (isSpace(prev)) return !isSpace(cur);
    return isCjk(prev) || isCjk(cur);
}

float advance(TTF_Font* font, std::uint32_t cp) {
    if (!font) return 0;
    static std::unordered_map<const TTF_Font*, std::unordered_map<std::uint32_t, float>> cache;
    auto& perFont = cache[font];
    const auto it = perFont.find(cp);
    if (it != perFont.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    const std::uint32_t shown = cp == '\t' ? ' ' : cp;
    if (TTF_GlyphMetrics32(font, shown, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    perFont.emplace(cp, static_cast<float>(adv));
    return static_cast<float>(adv);
}

TTF_Font* fontOf(const TextSpan& s) { return FontLibrary::instance().font(s.size, s.bold, s.italic); }

struct Attempt {
    std::vector<TextLayout::Line> lines;
    float width = 0, height = 0;
    bool cutWord = false;
};

Attempt layoutAt(const std::vector<TextSpan>& spans, float maxWidth, int baseSize) {
    Attempt out;
    std::vector<Glyph> glyphs;
    for (std::size_t si = 0; si < spans.size(); ++si) {
        TTF_Font* font = fontOf(spans[si]);
        const std::string& t = spans[si].text;
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t start = i;
            const std::uint32_t cp = decodeUtf8(t, i);
            glyphs.push_back({cp, si, start, i - start, cp == '\n' ? 0.f : advance(font, cp)});
        }
    }
    TTF_Font* baseFont = FontLibrary::instance().font(baseSize, false, false);
    const float emptyHeight = baseFont ? static_cast<float>(TTF_FontHeight(baseFont)) : static_cast<float>(baseSize);
    const float emptyAscent = baseFont ? static_cast<float>(TTF_FontAscent(baseFont)) : static_cast<float>(baseSize);

    auto emit = [&](std::size_t s, std::size_t e) {
        TextLayout::Line line;
        std::size_t end = e;
        while (end > s && isSpace(glyphs[end - 1].cp)) --end;  // trailing blanks hang outside
        float pen = 0;
        std::size_t pieceSpan = 0;
        for (std::size_t i = s; i < end; ++i) {
            const Glyph& g = glyphs[i];
            if (line.pieces.empty() || pieceSpan != g.span) {
                TextLayout::Piece p;
                p.style = spans[g.span];
                p.style.text.clear();
                p.x = pen;
                line.pieces.push_back(std::move(p));
                pieceSpan = g.span;
            }
            TextLayout::Piece& p = line.pieces.back();
            p.text.append(spans[g.span].text, g.byteStart, g.byteLength);
            p.width += g.width;
            pen += g.width;
        }
        line.width = pen;
        for (const auto& p : line.pieces) {
            if (TTF_Font* f = fontOf(p.style)) {
                line.height = std::max(line.height, static_cast<float>(TTF_FontHeight(f)));
                line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(f)));
            }
        }
        if (line.pieces.empty()) {
            line.height = emptyHeight;
            line.ascent = emptyAscent;
        }
        line.y = out.height;
        out.height += line.height;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    };

    const std::size_t n = glyphs.size();
    std::size_t s = 0;
    for (;;) {
        float w = 0;
        std::size_t i = s, lastBreak = 0;
        bool soft = false;
        std::size_t end = 0;
        while (i < n && glyphs[i].cp != '\n') {
            if (i > s && breakBefore(glyphs[i - 1].cp, glyphs[i].cp)) lastBreak = i;
            const float cw = glyphs[i].width;
            if (w + cw > maxWidth && i > s && !isSpace(glyphs[i].cp)) {
                soft = true;
                if (lastBreak > s) {
                    end = lastBreak;
                } else {
                    end = i;  // one word wider than the line: cut it
                    out.cutWord = true;
                }
                break;
            }
            w += cw;
            ++i;
        }
        if (soft) {
            emit(s, end);
            s = end;
            while (s < n && isSpace(glyphs[s].cp)) ++s;
            if (s >= n) break;
            continue;
        }
        emit(s, i);
        if (i >= n) break;
        s = i + 1;  // after an explicit line break; a break at the very end leaves an empty line
    }
    return out;
}

}  // namespace

TextLayout TextLayout::make(std::string_view text, const TextFormat& format, float boxWidth, float boxHeight) {
    TextSpan base;
    base.colour = format.colour & 0xFFFFFF;
    base.size = std::max(1, format.size);
    base.bold = format.bold;
    base.italic = format.italic;
    const std::vector<TextSpan> spans = parseTextMarkup(text, base);

    const float maxWidth = std::max(1.f, boxWidth - 2 * kGutter);
    const float maxHeight = std::max(1.f, boxHeight - 2 * kGutter);
    TextLayout result;
    int size = base.size;
    Attempt attempt;
    for (;;) {
        std::vector<TextSpan> scaled = spans;
        if (size != base.size) {
            for (TextSpan& s : scaled) {
                s.size = std::max(1, static_cast<int>(std::lround(s.size * static_cast<double>(size) / base.size)));
            }
        }
        attempt = layoutAt(scaled, maxWidth, size);
        result.fits_ = !attempt.cutWord && attempt.width <= maxWidth && attempt.height <= maxHeight;
        // Shrinking stops at 4 pixels, where text stops being readable anyway.
        if (!format.autoScale || result.fits_ || size <= 4) break;
        --size;
    }
    result.fontSize_ = size;
    result.textWidth_ = attempt.width;
    result.textHeight_ = attempt.height;
    result.lines_ = std::move(attempt.lines);

    float top = kGutter;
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
    return advance(FontLibrary::instance().font(std::max(1, format.size), format.bold, format.italic), codePoint);
}

std::vector<std::string> TextLayout::lineTexts() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        std::string s;
        for (const Piece& p : l.pieces) s += p.text;
        out.push_back(std::move(s));
    }
    return out;
}

TextBitmap renderTextLayout(const TextLayout& layout, float boxWidth, float boxHeight) {
    TextBitmap bmp;
    if (layout.lines().empty() || layout.textWidth() <= 0) return bmp;
    float x0 = boxWidth, x1 = 0, y0 = boxHeight, y1 = 0;
    for (const auto& l : layout.lines()) {
        if (l.pieces.empty()) continue;
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x + l.width + (l.pieces.back().style.italic ? l.height / 4 : 0));
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y + l.height);
    }
    const int bx0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int by0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int bx1 = std::min(static_cast<int>(std::ceil(boxWidth)), static_cast<int>(std::ceil(x1)) + 1);
    const int by1 = std::min(static_cast<int>(std::ceil(boxHeight)), static_cast<int>(std::ceil(y1)));
    if (bx1 <= bx0 || by1 <= by0) return bmp;
    bmp.x = bx0;
    bmp.y = by0;
    bmp.width = bx1 - bx0;
    bmp.height = by1 - by0;
    bmp.rgba.assign(static_cast<std::size_t>(bmp.width) * bmp.height * 4, 0);

    // Straight-alpha "over": glyphs of neighbouring pieces may touch.
    auto blend = [&](int px, int py, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        if (a == 0 || px < 0 || py < 0 || px >= bmp.width || py >= bmp.height) return;
        std::uint8_t* d = &bmp.rgba[(static_cast<std::size_t>(py) * bmp.width + px) * 4];
        if (d[3] == 0 || a == 255) {
            d[0] = r, d[1] = g, d[2] = b, d[3] = a;
            return;
        }
        const float sa = a / 255.f, da = d[3] / 255.f;
        const float oa = sa + da * (1 - sa);
        auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
            return static_cast<std::uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
        };
        d[0] = mix(r, d[0]), d[1] = mix(g, d[1]), d[2] = mix(b, d[2]);
        d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    };

    for (const auto& line : layout.lines()) {
        for (const auto& piece : line.pieces) {
            TTF_Font* font = FontLibrary::instance().font(piece.style.size, piece.style.bold, piece.style.italic);
            if (!font || piece.text.empty()) continue;
            const SDL_Color colour{static_cast<Uint8>(piece.style.colour >> 16), static_cast<Uint8>(piece.style.colour >> 8),
                                   static_cast<Uint8>(piece.style.colour), 255};
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, piece.text.c_str(), colour);
            if (!rendered) continue;
            SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? rendered
                                    : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                const int ox = static_cast<int>(std::lround(line.x + piece.x)) - bmp.x;
                const int oy = static_cast<int>(std::lround(line.y + line.ascent - TTF_FontAscent(font))) - bmp.y;
                SDL_LockSurface(argb);
                for (int yy = 0; yy < argb->h; ++yy) {
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + yy * argb->pitch);
                    for (int xx = 0; xx < argb->w; ++xx) {
                        const Uint32 p = row[xx];
                        blend(ox + xx, oy + yy, static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                              static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24));
                    }
                }
                if (piece.style.underline) {
                    const int uy = oy + TTF_FontAscent(font) + 1;
                    for (int xx = 0; xx < static_cast<int>(std::lround(piece.width)); ++xx) {
                        blend(ox + xx, uy, colour.r, colour.g, colour.b, 255);
                    }
                }
                SDL_UnlockSurface(argb);
                if (argb != rendered) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(rendered);
        }
    }
    return bmp;
}

}  // namespace engine
